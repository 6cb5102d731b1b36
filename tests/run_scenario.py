#!/usr/bin/env python3
"""Runs one scenario script through the headless runner and checks how it ended.

Header comments of the script steer the run:
  # args: -m -w          game arguments after the host options
  # seed: 7              --seed
  # exit: 1              the exit code expected (default 0)
  # stdout: TEXT         a text that must appear on stdout (may repeat)
  # stderr: TEXT         a text that must appear on stderr (may repeat)
  # program: veldran-tool  run this executable of the same folder instead of the game
  # settings: FILE       a settings file beside the script, copied into the run's folder and
                         named by --settings (new: a file that is not there yet)
  # written: TEXT        a text the settings file must hold after the run (may repeat)

The run's program folder holds the data files and the language catalogues; the desktop's
language variables are not passed on, so a settings file's "auto" is Japanese on every machine.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    exe, script, program_dir = (os.path.abspath(a) for a in sys.argv[1:4])
    args, seed, want_exit, want_out, want_err, program = [], None, 0, [], [], None
    settings, want_written = None, []
    with open(script, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("#"):
                continue
            key, _, value = line[1:].strip().partition(":")
            value = value.strip()
            if key == "args":
                args = value.split()
            elif key == "seed":
                seed = value
            elif key == "exit":
                want_exit = int(value)
            elif key == "stdout":
                want_out.append(value)
            elif key == "stderr":
                want_err.append(value)
            elif key == "program":
                program = value
            elif key == "settings":
                settings = value
            elif key == "written":
                want_written.append(value)
    if program:
        exe = os.path.join(os.path.dirname(exe), program)
    # Each script gets its own copy of the program folder, so saves never leak between tests.
    folder = tempfile.mkdtemp(prefix="veldran-scenario-")
    for pattern in ("*.dat", "*.mid", "*.csv"):
        for f in glob.glob(os.path.join(program_dir, pattern)):
            shutil.copy(f, folder)
    if os.path.isdir(os.path.join(program_dir, "locale")):
        shutil.copytree(os.path.join(program_dir, "locale"), os.path.join(folder, "locale"))
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    cmd = [exe, "--headless", "--script", script, "--data-dir", folder]
    if seed is not None:
        cmd += ["--seed", seed]
    settings_file = None
    if settings:
        settings_file = os.path.join(folder, "settings.ini" if settings == "new" else os.path.basename(settings))
        if settings != "new":
            shutil.copy(os.path.join(os.path.dirname(script), settings), settings_file)
        cmd += ["--settings", settings_file]
    cmd += args
    written = ""
    try:
        result = subprocess.run(cmd, capture_output=True, text=True, timeout=600, cwd=folder, env=env)
        if settings_file and os.path.exists(settings_file):
            with open(settings_file, encoding="utf-8", errors="replace") as f:
                written = f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    problems = []
    if result.returncode != want_exit:
        problems.append("exit code %d, expected %d" % (result.returncode, want_exit))
    problems += ["stdout lacks: " + t for t in want_out if t not in result.stdout]
    problems += ["stderr lacks: " + t for t in want_err if t not in result.stderr]
    problems += ["the settings file lacks: " + t for t in want_written if t not in written]
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
