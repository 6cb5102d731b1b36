#!/usr/bin/env python3
"""How long a build takes when nothing changed (the make step alone), and the build right
after a data file was touched: the median of several no-change builds, in seconds.

usage: bench/build_noop.py [BUILD_DIR] [RUNS]   (defaults: build, 5)
Touches data/strings.txt once (its text stays as it is), so the build after it regenerates
the content and relinks.
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def build(build_dir):
    start = time.monotonic()
    subprocess.run(["cmake", "--build", build_dir, "-j", "2"], check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    build(build_dir)
    os.utime(os.path.join(ROOT, "data", "strings.txt"))
    after_touch = build(build_dir)
    noop = [build(build_dir) for _ in range(runs)]
    print("build after touching a data file: %.2f s" % after_touch)
    print("build with nothing changed: median %.2f s, max %.2f s (%d runs)" % (statistics.median(noop), max(noop), runs))


if __name__ == "__main__":
    main()
