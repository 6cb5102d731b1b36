#!/usr/bin/env python3
"""Fills the program folder: bgm0.mid..bgm9.mid, the two CSV tables, Teki.dat and Waza.dat."""
import argparse
import glob
import os
import shutil
import subprocess
import sys


def copy_if_changed(src, dst):
    if os.path.exists(dst):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(src, dst)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gen", required=True)
    parser.add_argument("--dest", required=True)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    for pattern in ("music/*.mid", "tables/*.csv"):
        for src in sorted(glob.glob(os.path.join(args.gen, pattern))):
            copy_if_changed(src, os.path.join(args.dest, os.path.basename(src)))
    tables = glob.glob(os.path.join(args.dest, "*.csv"))
    if len(tables) == 2:
        result = subprocess.run([args.tool, "--convert", args.dest])
        if result.returncode != 0:
            sys.exit("converting the data tables failed")


if __name__ == "__main__":
    main()
