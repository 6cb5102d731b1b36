#!/usr/bin/env python3
"""The idle cost of the game in one run, this build beside a baseline (a build of an earlier
commit), one row per moment as docs/performance.md records them:

  - the real window (Xvfb, scale 2): the map with music and with "-m", the title, a battle
    waiting for a command with music and with "-m" (bench/idle_desktop.py: the game's CPU share
    of one core, its main and audio threads, the X server, wake-ups);
  - the browser (headless Chromium with the page tests' launch options): the map with music and
    with "?args=-m -w", the title (bench/idle_browser.js: all of Chromium, the page's process),
    and beside them the floor, a page that asks of the browser only what the moment cannot do
    without (bench/web_floor/);
  - start-up: exec to the first title frame, beyond the game's own 60 ms wait (bench/startup.py).

usage: bench/idle_table.py [--seconds S] [--runs N] [--starts N] BUILD BASELINE_BUILD
                           [SITE BASELINE_SITE]

The two builds run side by side (at the same time, each on its own X server or browser), so
the machine's other work weighs on both alike; start-ups alternate between them.  Each figure
is the median of the runs, the lowest and highest beside it.  Prints figures only.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lib"))
import idle_desktop  # noqa: E402
import startup  # noqa: E402
from xvfb import Xvfb  # noqa: E402

DESKTOP = [  # moment, row, target (% of a core)
    ("map_music", "map, music on", 1.0),
    ("map_quiet", "map, -m", 0.2),
    ("title", "title (its picture changes every 60 ms)", 1.0),
    ("battle_music", "battle waiting for a command, music on", 1.0),
    ("battle_quiet", "battle waiting for a command, -m", 0.3),
]
BROWSER = [
    ("map, music on", "browser, map, music on (all of Chromium)", 4.0),
    ("map, ?args=-m -w", "browser, map, ?args=-m -w", 1.5),
    ("title", "browser, title", 6.0),
]


def spread(values, fmt="%.2f"):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    return (fmt % statistics.median(values)) + " (" + (fmt % min(values)) + "-" + (fmt % max(values)) + ")"


def desktop_rows(builds, seconds, runs):
    out = []
    for key, label, target in DESKTOP:
        moment = next(m for m in idle_desktop.MOMENTS if m[0] == key)
        runs_of = [[] for _ in builds]
        for _ in range(runs):
            figures, failed = idle_desktop.run_moment(builds, moment, seconds)
            for i, f in enumerate(figures):
                runs_of[i].append(None if failed[i] else f)
                if failed[i]:
                    print("  %s: %s" % (label, failed[i]), file=sys.stderr)
        out.append((label, target, runs_of))
        sys.stderr.write("  measured: %s\n" % label)
    return out


def browser_rows(sites, seconds, runs):
    result = subprocess.run(["node", os.path.join(HERE, "idle_browser.js"), "--json", "--seconds", str(seconds),
                             "--runs", str(runs)] + sites, capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout.strip():
        print("  the browser rows failed: " + result.stderr.strip()[-500:], file=sys.stderr)
        return []
    data = json.loads(result.stdout.strip().splitlines()[-1])
    return [(label, target, data.get(key, [[] for _ in range(3)])) for key, label, target in BROWSER]


def startup_row(builds, starts):
    times = [[] for _ in builds]
    with Xvfb() as x:
        for b in builds:  # the first start of each reads its files into the page cache
            startup.first_frame_ms(os.path.join(b, "veldran"), b, x)
        for _ in range(starts):
            for i, b in enumerate(builds):
                t = startup.first_frame_ms(os.path.join(b, "veldran"), b, x)
                if t is not None:
                    times[i].append(t - startup.OWN_WAIT_MS)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--starts", type=int, default=15)
    parser.add_argument("folders", nargs="+")
    opt = parser.parse_args()
    builds = [os.path.abspath(f) for f in opt.folders[:2]]
    sites = [os.path.abspath(f) for f in opt.folders[2:4]]
    print("%s; load average %.1f at the start; CPU in %% of one core over %.0f s, %d runs (median, lowest-highest)" %
          (time.strftime("%Y-%m-%d %H:%M"), os.getloadavg()[0], opt.seconds, opt.runs))
    width = 44
    line = "%-*s %8s %24s %24s %24s"
    head = line % (width, "moment", "target", "baseline", "this build", "floor")
    print(head)
    print("-" * len(head))
    sys.stdout.flush()
    for label, target, runs_of in desktop_rows(builds, opt.seconds, opt.runs):
        cells = [spread([r["total"] if r else None for r in runs_of[i]]) for i in (1, 0)]
        print(line % (width, label, "<= %g" % target, cells[0], cells[1], ""))
        for key, name, fmt in (("main", "main thread %", "%.2f"), ("audio", "audio thread %", "%.2f"),
                               ("x", "X server %", "%.2f"), ("main_wakes", "main thread wake-ups /s", "%.0f"),
                               ("audio_wakes", "audio thread wake-ups /s", "%.0f")):
            cells = [spread([r[key] if r else None for r in runs_of[i]], fmt) for i in (1, 0)]
            print(line % (width, "  " + name, "", cells[0], cells[1], ""))
        sys.stdout.flush()
    if len(sites) == 2:
        for label, target, runs_of in browser_rows(sites, opt.seconds, opt.runs):
            for key, name, fmt, tgt in (("all", label + " %", "%.2f", "<= %g" % target),
                                        ("page", "  the page's process %", "%.2f", ""),
                                        ("wakes", "  the page's main thread wake-ups /s", "%.0f", "")):
                cells = [spread([r.get(key) for r in runs_of[i]], fmt) for i in (1, 0, 2)]
                print(line % (width, name, tgt, cells[0], cells[1], cells[2]))
        sys.stdout.flush()
    times = startup_row(builds, opt.starts)
    cells = [spread(times[i], "%.0f") for i in (1, 0)]
    print(line % (width, "start-up beyond the game's 60 ms wait (ms)", "<= 60", cells[0], cells[1], ""))


if __name__ == "__main__":
    main()
