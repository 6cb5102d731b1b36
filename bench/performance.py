#!/usr/bin/env python3
"""All performance figures of the game in one run, each beside its target:

  - the CPU share of a game waiting on the map in the real window (music off, and music on),
    and of the title screen;
  - the overshoot of `wait 40` in the real window (median, 95th percentile);
  - real time from exec to the first title frame, beyond the game's own 60 ms wait;
  - peak memory in the real window with music playing (waiting on the map, and switching
    through all ten pieces);
  - headless speed: an idle hour on the title and on the map, and autoplay seed 3, as
    multiples of real time.

usage: bench/performance.py [BUILD_DIR] [BASELINE_BUILD_DIR]   (default: build)

With a second program folder (say, a build of an earlier commit) every figure is measured for
both, one after the other in the same run, and printed side by side.  The real window runs on
a private X server (Xvfb); audio goes to SDL's dummy driver, which paces itself like a card.
Prints figures only; nothing is asserted.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lib"))
import shell_timing  # noqa: E402
import startup  # noqa: E402

CPU_SECONDS = 8.0
TO_MAP = ("until OpeningState == 1 timeout 5000\npress Enter\nuntil OpeningState == 3 timeout 2000\n"
          "press Down\npress Enter\nuntil MsgBox.Count >= 1 timeout 3000\npress Escape\n"
          "until Timer3.Enabled == -1 timeout 5000\n")
ALL_PIECES = "until StartupDone == -1 timeout 10000\n" + "".join(
    "call Bgm_Command %d 4\nwait 1500\n" % n for n in range(10))


def program_copy(build):
    """A scratch program folder (no save file), so every run starts the same way."""
    folder = tempfile.mkdtemp(prefix="veldran-perf-")
    for name in os.listdir(build):
        if name.endswith((".dat", ".mid", ".csv")):
            shutil.copy(os.path.join(build, name), folder)
    return folder


def switching_peak_mb(exe, build):
    """Peak memory while the window plays all ten pieces one after another."""
    folder = program_copy(build)
    script = os.path.join(folder, "pieces.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(ALL_PIECES)
    peak = -1.0
    with shell_timing.Xvfb() as x:
        game = subprocess.Popen([exe, "--window-script", script, "--data-dir", folder],
                                env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        while game.poll() is None:
            try:
                peak = max(peak, shell_timing.peak_memory_mb(game.pid))
            except OSError:
                break
            time.sleep(0.2)
    shutil.rmtree(folder, ignore_errors=True)
    return peak


def headless_hour(exe, build, prefix):
    """Virtual seconds per real second over one idle hour after `prefix` (a runner script)."""
    folder = program_copy(build)
    script = os.path.join(folder, "idle.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(prefix + "wait 3600000\n")
    best = None
    for _ in range(3):  # the best of three: other work on the machine only ever slows it down
        start = time.monotonic()
        subprocess.run([exe, "--headless", "--script", script, "--data-dir", folder], check=True,
                       stdout=subprocess.DEVNULL)
        real = time.monotonic() - start
        best = real if best is None else min(best, real)
    shutil.rmtree(folder, ignore_errors=True)
    return 3600.0 / best


def autoplay_speed(exe, build, seed="3"):
    start = time.monotonic()
    result = subprocess.run([exe, "--autoplay", "--seed", seed, "--data-dir", build],
                            capture_output=True, text=True, timeout=3600)
    real = time.monotonic() - start
    last = result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ""
    match = re.search(r"in ([0-9.]+) virtual hours", last)
    return float(match.group(1)) * 3600 / real if match else None


def figures(build):
    exe = os.path.join(build, "veldran")
    out = {}
    quiet = shell_timing.idle_cpu_share(exe, build, False, CPU_SECONDS)
    music = shell_timing.idle_cpu_share(exe, build, True, CPU_SECONDS)
    out["map_quiet"], out["title_quiet"] = quiet.get("map"), quiet.get("title")
    out["map_music"], out["title_music"] = music.get("map"), music.get("title")
    out["peak_map"] = music.get("peak_mb")
    out["peak_switching"] = switching_peak_mb(exe, build)
    out["wait"] = shell_timing.wait_overshoot(exe, build)
    out["startup"] = startup.startup_figures(build)
    out["headless_title"] = headless_hour(exe, build, "")
    out["headless_map"] = headless_hour(exe, build, TO_MAP)
    out["autoplay"] = autoplay_speed(exe, build)
    return out


ROWS = [
    ("CPU, waiting on the map, music off (% of a core)", "<= 2", lambda f: f["map_quiet"]),
    ("CPU, waiting on the map, music on (% of a core)", "low", lambda f: f["map_music"]),
    ("CPU, title screen, music off (% of a core)", "-", lambda f: f["title_quiet"]),
    ("CPU, title screen, music on (% of a core)", "-", lambda f: f["title_music"]),
    ("wait 40 overshoot, median (ms)", "<= 1", lambda f: f["wait"] and f["wait"][0]),
    ("wait 40 overshoot, 95th percentile (ms)", "<= 2", lambda f: f["wait"] and f["wait"][1]),
    ("exec to first title frame, median (ms)", "-", lambda f: f["startup"] and f["startup"][0]),
    ("  beyond the game's own 60 ms wait (ms)", "<= 300",
     lambda f: f["startup"] and f["startup"][0] - startup.OWN_WAIT_MS),
    ("peak memory, music on the map (MB)", "<= 80", lambda f: f["peak_map"]),
    ("peak memory, switching through 10 pieces (MB)", "<= 80", lambda f: f["peak_switching"]),
    ("headless, idle hour on the title (x real time)", ">= 1000", lambda f: f["headless_title"]),
    ("headless, idle hour on the map (x real time)", ">= 1000", lambda f: f["headless_map"]),
    ("headless, autoplay seed 3 (x real time)", ">= 200", lambda f: f["autoplay"]),
]


def show(value):
    if value is None or value < 0:
        return "n/a"
    return "%.0f" % value if value >= 100 else "%.2f" % value


def main():
    builds = [os.path.abspath(b) for b in (sys.argv[1:3] or ["build"])]
    print("machine: %s, %d cores, load average %.1f at the start" % (
        platform_name(), os.cpu_count() or 0, os.getloadavg()[0]))
    results = [figures(b) for b in builds]
    width = max(len(r[0]) for r in ROWS)
    head = "%-*s  %-8s" % (width, "figure", "target") + "".join("  %10s" % name for name in column_names(builds))
    print(head)
    for label, target, get in ROWS:
        print("%-*s  %-8s" % (width, label, target) + "".join("  %10s" % show(get(r)) for r in results))


def column_names(builds):
    return ["this build"] if len(builds) == 1 else ["this build", "baseline"]


def platform_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"


if __name__ == "__main__":
    main()
