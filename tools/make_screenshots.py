#!/usr/bin/env python3
"""Plays every screen script of docs/screens/scripts/ through the headless runner and so
writes the README's screenshots into docs/screens/.

    tools/make_screenshots.py [--build build] [NAME ...]

Each script runs from the repository root (its `shot docs/screens/NAME.png` lines write
there) with a fresh copy of the program folder of the build, so saves never leak between
scripts, and with a fixed seed: the same build always gives the same pictures.
NAME limits the run to the scripts of those names (without ".vscn").
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "docs", "screens", "scripts")
SEED = "7"
PROGRAM_FILES = ("*.dat", "*.mid", "*.csv")
TIMEOUT_S = 600


def shots_of(script):
    """The picture files a script writes, as paths from the repository root."""
    with open(script, encoding="utf-8") as f:
        lines = [line.split() for line in f if line.strip().startswith("shot ")]
    return [words[1] for words in lines if len(words) > 1]


def copy_program_folder(build, folder):
    for pattern in PROGRAM_FILES:
        for f in glob.glob(os.path.join(build, pattern)):
            shutil.copy(f, folder)


def run_script(exe, build, script):
    """Runs one script; returns a list of problems (empty when every shot was written)."""
    shots = [os.path.join(ROOT, s) for s in shots_of(script)]
    if not shots:
        return ["writes no picture"]
    for s in shots:  # a failed run must not leave an old picture looking current
        if os.path.exists(s):
            os.remove(s)
    folder = tempfile.mkdtemp(prefix="veldran-screens-")
    try:
        copy_program_folder(build, folder)
        cmd = [exe, "--headless", "--script", script, "--data-dir", folder, "--seed", SEED]
        result = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, timeout=TIMEOUT_S)
    except subprocess.TimeoutExpired:
        return ["did not finish within %d s" % TIMEOUT_S]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    problems = []
    if result.returncode != 0:
        problems.append("exit code %d: %s" % (result.returncode, result.stderr.strip()))
    problems += ["no picture " + os.path.relpath(s, ROOT) for s in shots if not os.path.exists(s)]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build",
                        help="the build folder, from the repository root (default: build)")
    parser.add_argument("names", nargs="*", help="run only these scripts")
    options = parser.parse_args()
    build = os.path.abspath(os.path.join(ROOT, options.build))
    exe = os.path.join(build, "veldran")
    if not os.access(exe, os.X_OK):
        sys.exit("no game at %s: build it first" % exe)
    if not glob.glob(os.path.join(build, "*.dat")):
        sys.exit("no data files (*.dat) in %s: build it first" % build)
    scripts = sorted(glob.glob(os.path.join(SCRIPTS, "*.vscn")))
    if options.names:
        known = {os.path.splitext(os.path.basename(s))[0]: s for s in scripts}
        unknown = [n for n in options.names if n not in known]
        if unknown:
            sys.exit("no such screen script: " + ", ".join(unknown))
        scripts = [known[n] for n in options.names]
    failed = 0
    for script in scripts:
        name = os.path.basename(script)
        problems = run_script(exe, build, script)
        print(("FAILED %s: %s" % (name, "; ".join(problems))) if problems else "ok     " + name)
        failed += bool(problems)
    if failed:
        sys.exit("%d of %d screen scripts failed" % (failed, len(scripts)))


if __name__ == "__main__":
    main()
