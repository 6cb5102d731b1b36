#!/usr/bin/env python3
"""Runs one scenario script through the headless runner and checks how it ended.

Header comments of the script steer the run:
  # args: -m -w          game arguments after the host options
  # seed: 7              --seed
  # exit: 1              the exit code expected (default 0)
  # stdout: TEXT         a text that must appear on stdout (may repeat)
  # stderr: TEXT         a text that must appear on stderr (may repeat)
"""
import subprocess
import sys


def main():
    exe, script, program_dir = sys.argv[1:4]
    args, seed, want_exit, want_out, want_err = [], None, 0, [], []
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
    cmd = [exe, "--headless", "--script", script, "--data-dir", program_dir]
    if seed is not None:
        cmd += ["--seed", seed]
    cmd += args
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    problems = []
    if result.returncode != want_exit:
        problems.append("exit code %d, expected %d" % (result.returncode, want_exit))
    problems += ["stdout lacks: " + t for t in want_out if t not in result.stdout]
    problems += ["stderr lacks: " + t for t in want_err if t not in result.stderr]
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
