#!/usr/bin/env python3
"""What the game costs while it waits for the player, in the real window: the CPU share of one
core (the scheduler's sum of each thread's time, /proc/PID/task/TID/sched) and the wake-ups a
second (context switches) of the game, of its main thread and of its audio thread (where the
music is decoded or synthesised), and of the X server,
at five moments: the map with music and with "-m", the title (its picture changes every
60 ms), and a battle waiting for a command with music and with "-m".

usage: bench/idle_desktop.py [--seconds S] [--runs N] [--moments a,b] BUILD [BASELINE_BUILD]

Each game runs on a private X server (Xvfb) at scale 2, its sound going to SDL's dummy driver
(which paces itself like a sound card).  It reaches each moment as a player does: keys come
from the X server (xdotool), and a window script (the hidden --window-script option) says when
the moment is reached and, for the battle, starts one.  With a second program folder the two
builds run at the same time, each on its own X server, measured over the same seconds, so the
machine's other work weighs on both alike.  Prints figures only; nothing is asserted.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lib"))
from xvfb import Xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")

# The window script of each moment: it waits for the keys the bench sends (each "dump" line
# asks for the next key), then says "ready" and idles.
TO_TITLE = "until OpeningState == 1 timeout 30000\nwait 1500\n"
TO_MAP = (TO_TITLE + "dump OpeningState\nuntil OpeningState == 3 timeout 10000\nwait 500\n"
          "dump OpeningState\nuntil MsgBox.Text != \"\" timeout 10000\nclick MsgBox.OK\n"
          "until Timer3.Enabled == -1 timeout 10000\nwait 2500\n")
TO_BATTLE = TO_MAP + "call Enter_Battle Nor\nuntil BattlePhase == 1 timeout 20000\nwait 2500\n"
IDLE = "dump Tick\nwait 3600000\n"
KEYS_OF_MAP = [["Return"], ["Down", "Return"]]  # the title's "press a key", then the start menu

MOMENTS = [
    # name, label, game arguments, script, keys
    ("map_music", "map, music on", [], TO_MAP, KEYS_OF_MAP),
    ("map_quiet", "map, -m", ["-m"], TO_MAP, KEYS_OF_MAP),
    ("title", "title", [], TO_TITLE, []),
    ("battle_music", "battle waiting for a command, music on", [], TO_BATTLE, KEYS_OF_MAP),
    ("battle_quiet", "battle waiting for a command, -m", ["-m"], TO_BATTLE, KEYS_OF_MAP),
]


def cpu_ms(task):
    """The thread's time on a processor so far in ms: the scheduler's exact sum where the kernel
    keeps it (/proc/.../sched), else user + system time in clock ticks."""
    try:
        with open(task + "/sched") as f:
            for line in f:
                if line.startswith("se.sum_exec_runtime"):
                    return float(line.split(":")[1])
    except OSError:
        pass
    with open(task + "/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / TICKS


def switches(task):
    n = 0
    with open(task + "/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                n += int(line.split()[1])
    return n


def thread_name(task):
    try:
        with open(os.path.join(task, "comm")) as f:
            return f.read().strip()
    except OSError:
        return "?"


def sample(pid):
    """CPU ms and context switches of each thread of the process: {tid: (name, ms, switches)}."""
    out = {}
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        task = os.path.join(base, tid)
        try:
            out[int(tid)] = (thread_name(task), cpu_ms(task), switches(task))
        except OSError:
            pass
    return out


def is_audio(name):
    return name.startswith("SDLAudio")


class Game:
    """One game on its own X server, brought to a moment."""

    def __init__(self, exe, build, moment, folder):
        self.name, _, self.args, script, self.keys = moment
        self.exe, self.build, self.folder = exe, build, folder
        self.script = os.path.join(folder, self.name + ".vscn")
        with open(self.script, "w", encoding="utf-8") as f:
            # The command line's echo comes first when there are arguments.
            echo = "until MsgBox.Text != \"\" timeout 10000\nclick MsgBox.OK\n" if self.args else ""
            f.write(echo + script + IDLE)
        self.x = Xvfb()
        self.proc = None
        self.ready = threading.Event()
        self.failed = None
        self.focused = False
        self.err = None

    def start(self):
        self.x.__enter__()
        self.err = open(os.path.join(self.folder, "stderr.txt"), "w")  # read when the moment fails
        env = self.x.env(SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen([self.exe, "--window-script", self.script, "--data-dir", self.folder, "--scale",
                                      "2"] + self.args, env=env, stdout=subprocess.PIPE, stderr=self.err,
                                     text=True)
        threading.Thread(target=self.follow, daemon=True).start()

    def follow(self):
        keys = list(self.keys)
        try:
            for line in self.proc.stdout:
                if not line.startswith('{"tick"'):
                    continue
                if keys:
                    self.press(keys.pop(0))
                else:
                    self.ready.set()
            self.failed = "the game ended before the moment was reached: " + self.stderr_tail()
        except Exception as e:  # noqa: BLE001 - a bench reports and goes on
            self.failed = str(e)
        self.ready.set()

    def stderr_tail(self):
        self.err.flush()
        with open(self.err.name) as f:
            return f.read()[-300:].strip()

    def press(self, names):
        env = self.x.env()
        if not self.focused:  # no window manager: the window gets the keyboard once, from us
            subprocess.run(["xdotool", "search", "--sync", "--name", "VELDRAN", "windowfocus", "--sync"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
            self.focused = True
        for name in names:
            time.sleep(0.4)
            subprocess.run(["xdotool", "key", name], env=env, timeout=10)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.x.__exit__(None, None, None)
        if self.err:
            self.err.close()


def measure(games, seconds):
    """Figures of each game over the same `seconds`."""
    before = [(sample(g.proc.pid), sample(g.x.proc.pid)) for g in games]
    start = time.monotonic()
    time.sleep(seconds)
    after = [(sample(g.proc.pid), sample(g.x.proc.pid)) for g in games]
    real = time.monotonic() - start
    results = []
    for g, (b, bx), (a, ax) in zip(games, before, after):
        f = {k: 0.0 for k in ("total", "main", "audio", "other", "wakes", "main_wakes", "audio_wakes", "x", "x_wakes")}
        for tid, (name, ms, sw) in a.items():
            ms0, sw0 = (b[tid][1], b[tid][2]) if tid in b else (0.0, 0)
            share = (ms - ms0) / 10.0 / real  # ms a second, in % of one core
            rate = (sw - sw0) / real
            f["total"] += share
            f["wakes"] += rate
            key = "main" if tid == g.proc.pid else "audio" if is_audio(name) else "other"
            f[key] += share
            if key != "other":
                f[key + "_wakes"] += rate
        for tid, (name, ms, sw) in ax.items():
            ms0, sw0 = (bx[tid][1], bx[tid][2]) if tid in bx else (0.0, 0)
            f["x"] += (ms - ms0) / 10.0 / real
            f["x_wakes"] += (sw - sw0) / real
        results.append(f)
    return results


def program_copy(build):
    folder = tempfile.mkdtemp(prefix="veldran-idle-")
    for name in os.listdir(build):
        if name.endswith((".dat", ".mid", ".csv", ".ogg")):
            shutil.copy(os.path.join(build, name), folder)
    return folder


def run_moment(builds, moment, seconds):
    folders = [program_copy(b) for b in builds]
    games = [Game(os.path.join(b, "veldran"), b, moment, f) for b, f in zip(builds, folders)]
    try:
        for g in games:
            g.start()
        for g in games:
            if not g.ready.wait(120):
                g.failed = g.failed or "the moment was not reached in 120 s"
        if any(g.failed for g in games):
            return [None if g.failed else {} for g in games], [g.failed for g in games]
        return measure(games, seconds), [None] * len(games)
    finally:
        for g in games:
            g.stop()
        for f in folders:
            shutil.rmtree(f, ignore_errors=True)


FIGURES = [
    ("total", "%", "the game"),
    ("main", "%", "  main thread"),
    ("audio", "%", "  audio thread"),
    ("x", "%", "  X server"),
    ("wakes", "/s", "wake-ups of the game"),
    ("main_wakes", "/s", "  of its main thread"),
    ("audio_wakes", "/s", "  of its audio thread"),
]


def spread(values, unit):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    fmt = "%.2f" if unit == "%" else "%.0f"
    lo, mid, hi = min(values), statistics.median(values), max(values)
    return (fmt % mid) + " (" + (fmt % lo) + "-" + (fmt % hi) + ")"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--moments", default=",".join(m[0] for m in MOMENTS))
    parser.add_argument("builds", nargs="+")
    opt = parser.parse_args()
    builds = [os.path.abspath(b) for b in opt.builds[:2]]
    names = ["this build", "baseline"][:len(builds)]
    wanted = opt.moments.split(",")
    print("CPU in %% of one core and wake-ups a second, median (lowest-highest) of %d runs of %.0f s; "
          "load average %.1f at the start" % (opt.runs, opt.seconds, os.getloadavg()[0]))
    for moment in MOMENTS:
        if moment[0] not in wanted:
            continue
        runs = [[] for _ in builds]
        for _ in range(opt.runs):
            figures, failed = run_moment(builds, moment, opt.seconds)
            for i, f in enumerate(figures):
                if failed[i]:
                    print("  %s, %s: %s" % (moment[1], names[i], failed[i]))
                runs[i].append(f)
        print("%s:" % moment[1])
        print("  %-24s" % "" + "".join("%24s" % n for n in names))
        for key, unit, label in FIGURES:
            print("  %-24s" % (label + " " + unit) +
                  "".join("%24s" % spread([r.get(key) if r else None for r in runs[i]], unit)
                          for i in range(len(builds))))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
