#!/usr/bin/env python3
"""Real time to build the status screen (Status_Text: ten status lines and the skill list,
which reads Teki.dat and Waza.dat 51 times each).  Runs the headless game twice, once with
N builds of the screen and once without, and prints the difference per build, so start-up
costs drop out.  The headless clock is virtual: the waits inside cost no real time.

usage: bench/status_text.py [BUILD_DIR] [N]   (default: build, 200)
"""
import os
import subprocess
import sys
import tempfile
import time

SETUP = "set Timer5.Enabled 0\ncall Game_Setting_Init\nset Chara(0).Level 40\n"


def run(exe, build, lines):
    with tempfile.NamedTemporaryFile("w", suffix=".vscn", delete=False, encoding="utf-8") as f:
        f.write(SETUP + lines)
        script = f.name
    try:
        start = time.monotonic()
        subprocess.run([exe, "--headless", "--script", script, "--data-dir", build], check=True,
                       stdout=subprocess.DEVNULL)
        return time.monotonic() - start
    finally:
        os.unlink(script)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    exe = os.path.join(build, "veldran")
    base = min(run(exe, build, "") for _ in range(3))
    full = min(run(exe, build, "call Status_Text 0\n" * n) for _ in range(3))
    per_build_ms = max(full - base, 0.0) * 1000.0 / n
    print("Status_Text (level 40 heroine, 51 skill checks): %.3f ms per build (%d builds, target < 20 ms)"
          % (per_build_ms, n))


if __name__ == "__main__":
    main()
