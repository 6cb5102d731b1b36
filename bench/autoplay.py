#!/usr/bin/env python3
"""How fast the autoplayer plays: virtual hours of game per real minute, for one seed.

usage: bench/autoplay.py [BUILD_DIR] [SEED]   (defaults: build, 1)
"""
import os
import re
import subprocess
import sys
import time


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seed = sys.argv[2] if len(sys.argv) > 2 else "1"
    start = time.monotonic()
    result = subprocess.run([os.path.join(build, "veldran"), "--autoplay", "--seed", seed, "--data-dir", build],
                            capture_output=True, text=True, timeout=3600)
    real_minutes = (time.monotonic() - start) / 60
    last = result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ""
    match = re.search(r"in ([0-9.]+) virtual hours", last)
    print(last)
    if not match:
        print("the autoplayer did not finish (exit code %d)" % result.returncode)
        sys.exit(1)
    hours = float(match.group(1))
    print("%.2f virtual hours per real minute (%.1f virtual hours in %.2f real minutes)" % (hours / real_minutes, hours, real_minutes))


if __name__ == "__main__":
    main()
