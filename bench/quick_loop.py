#!/usr/bin/env python3
"""How long the developers' quick loop (tests/quick.sh: the build, then the unit, scenario and
content tests) takes: with nothing changed, after one source of a subsystem was touched, and
after the most used of the shared state's headers (the status record's) was touched.  Prints
seconds, the build's and the tests' apart; the loop's own output is dropped.

usage: bench/quick_loop.py [ROUNDS]   (on two cores as CI has them: taskset -c 0,1 bench/quick_loop.py)
The sources are only touched; their text stays as it is.  build/ must have been built once.
"""
import os
import re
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
    """The loop's wall time, and its build's and tests' seconds as tests/quick.sh counts them."""
    start = time.monotonic()
    result = subprocess.run([os.path.join(ROOT, "tests", "quick.sh")], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    took = time.monotonic() - start
    if result.returncode != 0:
        sys.exit("tests/quick.sh failed:\n" + result.stdout[-2000:] + result.stderr[-2000:])
    parts = re.search(r"quick\.sh: build (\d+) s, tests (\d+) s", result.stdout)
    if not parts:
        sys.exit("tests/quick.sh did not say how long its parts took")
    return took, int(parts.group(1)), int(parts.group(2))


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    quick_loop()  # whatever was pending before
    for _ in range(rounds):
        for what, path in CASES:
            if path:
                os.utime(os.path.join(ROOT, path))
            print("quick loop, %s: %.1f s (build %d s, tests %d s)" % ((what,) + quick_loop()), flush=True)


if __name__ == "__main__":
    main()
