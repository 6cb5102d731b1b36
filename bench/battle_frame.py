#!/usr/bin/env python3
"""Battle frame times (Render_Effects with the scene and a few dozen objects, and with a full
table of 2101) on the headless surface, and the power gauge's 15 ms pass interval (median and
spread).  Runs bench_battle_frame, which the build makes from bench/battle_frame.cpp.

usage: bench/battle_frame.py [BUILD_DIR] [--window]
  --window  time the gauge passes in the real window (needs a display) instead of the
            virtual clock; the frame times are headless figures and are skipped then
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    args = [a for a in sys.argv[1:] if a != "--window"]
    window = "--window" in sys.argv[1:]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    exe = os.path.join(build, "bench_battle_frame")  # built with the game
    if not os.path.exists(exe):
        sys.exit("battle_frame: %s is missing (build the game first)" % exe)
    subprocess.run([exe, build] + (["--window"] if window else []), check=True)


if __name__ == "__main__":
    main()
