#!/usr/bin/env python3
"""How long the game takes from exec to its first title frame in the real window (a private
X server), music on: the median of several starts, and what is left after the game's own
wait before the title (the first tick of Timer5, 60 ms after the window is made).

VELDRAN_BENCH_STARTUP=1 makes the game end once the first title frame is on the screen and
print that moment on the monotonic clock, the clock this script reads before it starts it.

usage: bench/startup.py [BUILD_DIR] [RUNS]   (defaults: build, 7)
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "lib"))
from xvfb import Xvfb  # noqa: E402

OWN_WAIT_MS = 60  # Timer5's interval: the title is drawn by its first tick


def first_frame_ms(exe, build, x):
    start = time.monotonic() * 1000
    out = subprocess.run([exe, "--data-dir", build], env=x.env(SDL_AUDIODRIVER="dummy", VELDRAN_BENCH_STARTUP="1"),
                         capture_output=True, text=True, timeout=60).stdout
    for line in out.splitlines():
        if line.startswith("first title frame "):
            return float(line.split()[-1]) - start
    return None


def startup_figures(build, runs=7):
    """(median, worst) milliseconds from exec to the first title frame, or None."""
    exe = os.path.join(build, "veldran")
    with Xvfb() as x:
        first_frame_ms(exe, build, x)  # the first start reads the files into the page cache
        times = [t for t in (first_frame_ms(exe, build, x) for _ in range(runs)) if t is not None]
    if not times:
        return None
    return statistics.median(times), max(times)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    result = startup_figures(build, runs)
    if not result:
        print("start-up: the game printed no first title frame")
        sys.exit(1)
    median, worst = result
    print("exec to the first title frame in the window: median %.0f ms, worst %.0f ms over %d starts; "
          "beyond the game's own %d ms wait: median %.0f ms" % (median, worst, runs, OWN_WAIT_MS, median - OWN_WAIT_MS))


if __name__ == "__main__":
    main()
