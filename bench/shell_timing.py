#!/usr/bin/env python3
"""Figures of the shell's clock: the CPU share of an idle waiting game in the real window (under a
private X server), how closely `wait 40` keeps its time there, and how many virtual seconds the
headless host runs per real second.

usage: bench/shell_timing.py [BUILD_DIR]   (default: build)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "lib"))
from xvfb import Xvfb  # noqa: E402


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def keys(x, *names):
    for name in names:
        subprocess.run(["xdotool", "key", name], env=x.env(), timeout=10)
        time.sleep(0.8)


def peak_memory_mb(pid):
    """The process's peak resident memory so far (VmHWM), in MB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


def idle_cpu_share(exe, build, music, seconds=4.0):
    """The CPU share of the game waiting on the map (through the start menu's "つづきから" without
    a save), and of the title screen, whose bricks scroll; "peak_mb" is the peak memory after the
    map measurement (music plays there when it is on)."""
    args = [] if music else ["-m", "-w"]
    folder = tempfile.mkdtemp(prefix="veldran-bench-")
    for name in os.listdir(build):
        if name.endswith((".dat", ".mid", ".csv")):
            shutil.copy(os.path.join(build, name), folder)
    shares = {}
    with Xvfb() as x:
        game = subprocess.Popen([exe, "--data-dir", folder] + args, env=x.env(SDL_AUDIODRIVER="dummy"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1.5)
            subprocess.run(["xdotool", "search", "--name", "VELDRAN", "windowfocus", "--sync"], env=x.env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            if not music:
                keys(x, "Return")  # the echo of the command line
            time.sleep(1.5)
            shares["title"] = measure(game, seconds)
            keys(x, "Return")      # the wipe to the start menu
            time.sleep(1.5)
            keys(x, "Down", "Return")
            time.sleep(1.0)
            keys(x, "Return")      # "no save data": the game starts on the map
            time.sleep(2.0)
            shares["map"] = measure(game, seconds)
            shares["peak_mb"] = peak_memory_mb(game.pid)
        finally:
            game.terminate()
            game.wait(timeout=10)
    shutil.rmtree(folder, ignore_errors=True)
    return shares


def measure(game, seconds=4.0):
    start_cpu, start = cpu_seconds(game.pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(game.pid) - start_cpu) / (time.monotonic() - start) * 100


def wait_overshoot(exe, build):
    """Runs the game's wait routine in the real window: VELDRAN_BENCH_WAIT makes it time 200 waits."""
    with Xvfb() as x:
        out = subprocess.run([exe, "--data-dir", build], env=x.env(SDL_AUDIODRIVER="dummy", VELDRAN_BENCH_WAIT="200"),
                             capture_output=True, text=True, timeout=120).stdout
    samples = [float(v) for v in out.split() if v.replace(".", "", 1).isdigit()]
    if not samples:
        return None
    over = sorted(s - 40.0 for s in samples)
    return statistics.median(over), over[int(len(over) * 0.95) - 1]


def headless_speed(exe, build):
    with tempfile.NamedTemporaryFile("w", suffix=".vscn", delete=False) as f:
        f.write("wait 3600000\n")
        script = f.name
    start = time.monotonic()
    subprocess.run([exe, "--headless", "--script", script, "--data-dir", build], check=True,
                   stdout=subprocess.DEVNULL)
    real = time.monotonic() - start
    os.unlink(script)
    return 3600.0 / real


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    exe = os.path.join(build, "veldran")
    for music in (False, True):
        shares = idle_cpu_share(exe, build, music)
        label = "music playing" if music else "music and effects off"
        print("CPU share of a waiting game in the window, %s: map %.2f %%, title screen %.2f %% of one core"
              % (label, shares.get("map", -1), shares["title"]))
    result = wait_overshoot(exe, build)
    if result:
        print("wait 40 overshoot in the window (music loading and playing): median %.3f ms, 95th percentile %.3f ms" % result)
    print("headless: %.0f virtual seconds per real second (one idle hour)" % headless_speed(exe, build))


if __name__ == "__main__":
    main()
