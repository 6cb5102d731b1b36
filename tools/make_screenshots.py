#!/usr/bin/env python3
"""Plays every screen script of docs/screens/scripts/ through the headless runner and so
writes the README's screenshots: the Japanese ones into docs/screens/, those of another
language into docs/screens/<language>/.

    tools/make_screenshots.py [--build build] [--lang L] [--out DIR] [NAME ...]

The scripts wait on the game's state, not on its words, so each one plays in every language;
where one cannot, NAME.<language>.vscn beside it plays in that language instead.  Each runs
with a fresh copy of the program folder of the build, so saves never leak between scripts,
and with a fixed seed: the same build always gives the same pictures.  Its
`shot docs/screens/NAME.png` lines write into a scratch folder, from which the pictures go to
DIR (by default the language's folder above).  NAME limits the run to the scripts of those
names (without ".vscn").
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
    # The catalogues of the languages (locale/<code>/LC_MESSAGES/veldran.mo).
    if os.path.isdir(os.path.join(build, "locale")):
        shutil.copytree(os.path.join(build, "locale"), os.path.join(folder, "locale"))


def scripts_for(language):
    """The screen scripts to play in `language`, by name: NAME.vscn, or NAME.<language>.vscn
    where there is one."""
    chosen = {}
    for path in sorted(glob.glob(os.path.join(SCRIPTS, "*.vscn"))):
        parts = os.path.basename(path)[:-len(".vscn")].split(".")
        if len(parts) == 1:
            chosen.setdefault(parts[0], path)
        elif parts[1] == language:
            chosen[parts[0]] = path
    return chosen


def run_script(exe, build, script, language, out):
    """Runs one script; returns a list of problems (empty when every shot was written)."""
    shots = shots_of(script)
    if not shots:
        return ["writes no picture"]
    targets = [os.path.join(out, os.path.basename(s)) for s in shots]
    for t in targets:  # a failed run must not leave an old picture looking current
        if os.path.exists(t):
            os.remove(t)
    folder = tempfile.mkdtemp(prefix="veldran-screens-")
    program, scratch = os.path.join(folder, "program"), os.path.join(folder, "shots")
    try:
        os.makedirs(program)
        copy_program_folder(build, program)
        for s in shots:
            os.makedirs(os.path.join(scratch, os.path.dirname(s)), exist_ok=True)
        cmd = [exe, "--headless", "--script", script, "--data-dir", program, "--seed", SEED, "--lang", language]
        result = subprocess.run(cmd, cwd=scratch, capture_output=True, text=True, timeout=TIMEOUT_S)
        os.makedirs(out, exist_ok=True)
        for s, t in zip(shots, targets):
            if os.path.exists(os.path.join(scratch, s)):
                shutil.move(os.path.join(scratch, s), t)
    except subprocess.TimeoutExpired:
        return ["did not finish within %d s" % TIMEOUT_S]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    problems = []
    if result.returncode != 0:
        problems.append("exit code %d: %s" % (result.returncode, result.stderr.strip()))
    problems += ["no picture " + os.path.relpath(t, ROOT) for t in targets if not os.path.exists(t)]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build",
                        help="the build folder, from the repository root (default: build)")
    parser.add_argument("--lang", default="ja", help="the language to play them in (default: ja)")
    parser.add_argument("--out", help="where the pictures go (default: docs/screens/, or docs/screens/LANG/)")
    parser.add_argument("names", nargs="*", help="run only these scripts")
    options = parser.parse_args()
    out = os.path.abspath(options.out) if options.out else os.path.join(
        ROOT, "docs", "screens", *([] if options.lang == "ja" else [options.lang]))
    build = os.path.abspath(os.path.join(ROOT, options.build))
    exe = os.path.join(build, "veldran")
    if not os.access(exe, os.X_OK):
        sys.exit("no game at %s: build it first" % exe)
    if not glob.glob(os.path.join(build, "*.dat")):
        sys.exit("no data files (*.dat) in %s: build it first" % build)
    known = scripts_for(options.lang)
    scripts = [known[n] for n in sorted(known)]
    if options.names:
        unknown = [n for n in options.names if n not in known]
        if unknown:
            sys.exit("no such screen script: " + ", ".join(unknown))
        scripts = [known[n] for n in options.names]
    failed = 0
    for script in scripts:
        name = os.path.basename(script)
        problems = run_script(exe, build, script, options.lang, out)
        print(("FAILED %s: %s" % (name, "; ".join(problems))) if problems else "ok     " + name)
        failed += bool(problems)
    if failed:
        sys.exit("%d of %d screen scripts failed" % (failed, len(scripts)))


if __name__ == "__main__":
    main()
