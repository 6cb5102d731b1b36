#!/usr/bin/env python3
"""How long the developers' quick loop (tests/quick.sh: the build, then the unit, scenario and
content tests) takes: with nothing changed, after one source of a subsystem was touched, and
after the most used of the shared state's headers (the status record's) was touched.  Prints
seconds; the loop's own output is dropped.

usage: bench/quick_loop.py            (on two cores as CI has them: taskset -c 0,1 bench/quick_loop.py)
The sources are only touched; their text stays as it is.  build/ must have been built once.
"""
import os
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CASES = [
    ("nothing changed", None),
    ("one source touched (src/battle/attack.cpp)", "src/battle/attack.cpp"),
    ("the status record's header touched (src/core/status_record.h)", "src/core/status_record.h"),
]


def quick_loop():
    start = time.monotonic()
    result = subprocess.run([os.path.join(ROOT, "tests", "quick.sh")], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    took = time.monotonic() - start
    if result.returncode != 0:
        sys.exit("tests/quick.sh failed:\n" + result.stderr[-2000:])
    return took


def main():
    quick_loop()  # whatever was pending before
    for what, path in CASES:
        if path:
            os.utime(os.path.join(ROOT, path))
        print("quick loop, %s: %.1f s" % (what, quick_loop()))


if __name__ == "__main__":
    main()
