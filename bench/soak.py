#!/usr/bin/env python3
"""The soak test: the monkey plays several seeds for hours of virtual time side by side, and
each seed's result, real time and memory are printed (memory should stay flat: the resident
size after the first virtual hour and at the end are compared).

usage: bench/soak.py [BUILD_DIR] [--seeds N] [--hours H] [--jobs J] [--first-seed S] [--ignore-memory]
       (defaults: build, 10 seeds from 1, 4 virtual hours, as many jobs as seeds)
Exit code 1 when a seed failed or its memory grew.  --ignore-memory is for sanitizer builds,
whose allocator holds freed memory in quarantine, so their resident size says little.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import time

GROWTH_ALLOWED_MB = 4.0  # resident size may wander this much between hour 1 and the end


def play(exe, data_dir, seed, hours):
    start = time.monotonic()
    r = subprocess.run([exe, "--headless", "--monkey", "--seed", str(seed), "--hours", str(hours), "--data-dir", data_dir],
                       capture_output=True, text=True)
    real = time.monotonic() - start
    hourly = [float(m) for m in re.findall(r"monkey: hour \d+: .* RSS ([0-9.]+) MB", r.stdout)]
    summary = re.search(r"monkey: seed \d+: ([0-9.]+) virtual hours, (\d+) battles, (\d+) keys, (\d+) clicks, .*"
                        r"RSS ([0-9.]+) MB, peak RSS ([0-9.]+) MB", r.stdout)
    violation = re.search(r"VIOLATION.*", r.stdout)
    return {
        "seed": seed, "code": r.returncode, "real": real, "hourly": hourly,
        "summary": summary.groups() if summary else None,
        "violation": violation.group(0) if violation else None,
        "peak_mb": float(summary.group(6)) if summary else None,
        "stderr": r.stderr, "stdout": r.stdout,
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--hours", type=float, default=4)
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--ignore-memory", action="store_true")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    exe = os.path.join(build, "veldran")
    seeds = list(range(a.first_seed, a.first_seed + a.seeds))
    jobs = a.jobs or len(seeds)
    print("soak: %d seeds x %g virtual hours, %d at a time, %s" % (len(seeds), a.hours, jobs, exe))
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda s: play(exe, build, s, a.hours), seeds))
    bad = 0
    print("%5s  %-9s %8s %8s %8s %8s %9s %10s %10s  %s" % ("seed", "result", "battles", "keys", "clicks", "real s",
                                                         "peak MB", "RSS h1 MB", "RSS end MB", "memory"))
    totals = [0, 0, 0, 0.0]
    for r in results:
        s = r["summary"]
        ok = r["code"] == 0 and s is not None and r["violation"] is None
        h1 = r["hourly"][0] if r["hourly"] else None
        end = float(s[4]) if s else None
        flat = h1 is not None and end is not None and end - h1 <= GROWTH_ALLOWED_MB
        memory = "flat" if flat else ("grows" if h1 is not None and end is not None else "-")
        if a.ignore_memory:
            memory, flat = "(ignored)", True
        bad += 0 if ok and (flat or h1 is None) else 1
        if s:
            totals[0] += int(s[1]); totals[1] += int(s[2]); totals[2] += int(s[3]); totals[3] += float(s[0])
        fmt = lambda v: "%.1f" % v if v is not None else "-"
        print("%5d  %-9s %8s %8s %8s %8.1f %9s %10s %10s  %s" % (
            r["seed"], "ok" if ok else "FAIL(%s)" % r["code"], s[1] if s else "-", s[2] if s else "-",
            s[3] if s else "-", r["real"], fmt(r["peak_mb"]), fmt(h1), fmt(end), memory))
        if not ok:
            print("       " + (r["violation"] or (r["stdout"] + r["stderr"])[-1500:]).replace("\n", "\n       "))
    print("soak: %.1f virtual hours, %d battles, %d keys, %d clicks in %.1f real seconds; %s" % (
        totals[3], totals[0], totals[1], totals[2], time.monotonic() - started,
        "all seeds passed" if not bad else "%d seed(s) failed or grew" % bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
