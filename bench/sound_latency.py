#!/usr/bin/env python3
"""Sound figures of the window host: latency from Bgm_Command(n, 4) to the first audible
sample, and the CPU share while music plays.

  python3 bench/sound_latency.py [EXE] [PROGRAM_DIR]      (defaults: build/veldran, build)

The game runs in its real window (a private Xvfb display, or SDL's dummy video driver)
through the hidden --window-script option.  Audio goes to SDL_AUDIODRIVER if that is set,
else to SDL's disk driver writing to /dev/null (it paces itself like a sound card).  With
VELDRAN_MEDIA_LOG=1 the media layer logs, for each play command, how long after it the
mixer produced the first sample above -54 dB ("first audible sample N ms"); the device
buffer (2048 frames, 46 ms) comes on top of that.  CPU share: the game's user+system time
over eight seconds of a piece playing, against the same eight seconds with "-m".
Prints figures only; nothing is asserted.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIECES = [5, 6, 1, 0, 8, 3, 4, 5, 6, 1]
CPU_SECONDS = 8.0
STARTUP = "until StartupDone == -1 timeout 10000\n"


def start_display():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, {"SDL_VIDEODRIVER": "dummy"}
    read, write = os.pipe()
    proc = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    return proc, {"DISPLAY": ":" + number}


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def launch(exe, program_dir, tmp, name, script, env_extra, args=()):
    path = os.path.join(tmp, name + ".vscn")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ)
    env.update(env_extra)
    env.setdefault("SDL_AUDIODRIVER", "disk")
    env.setdefault("SDL_DISKAUDIOFILE", "/dev/null")
    env["VELDRAN_MEDIA_LOG"] = "1"
    return subprocess.Popen([exe, "--window-script", path, "--data-dir", program_dir, "--scale", "1"] + list(args),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)


def latencies(exe, program_dir, tmp, env, name, script):
    proc = launch(exe, program_dir, tmp, name, script, env)
    _, err = proc.communicate(timeout=300)
    return [int(m) for m in re.findall(r"first audible sample (\d+) ms", err)], err


def cpu_share(exe, program_dir, tmp, env, name, args):
    """CPU share over CPU_SECONDS, measured from 1 s after the play command."""
    script = STARTUP + "wait 3000\ncall Bgm_Command 5 4\nwait %d\n" % int((CPU_SECONDS + 3) * 1000)
    if args:
        script = "until MsgBox.Text == \"%s\" timeout 5000\nclick MsgBox.OK\n" % " ".join(args) + script
    proc = launch(exe, program_dir, tmp, name, script, env, args)
    played = threading.Event()

    def read():
        for line in proc.stderr:
            if "play bgm5 from 0" in line or "> stop bgm" in line or "Bgm_Command" in line:
                played.set()
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    # With -m no media command is sent: fall back to the script's own timing.
    played.wait(timeout=8.0)
    time.sleep(1.0)
    c0, t0 = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(CPU_SECONDS)
    c1, t1 = cpu_seconds(proc.pid), time.monotonic()
    proc.wait(timeout=60)
    return (c1 - c0) / (t1 - t0)


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "veldran")
    program_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build")
    xvfb, env = start_display()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            cold, err = latencies(exe, program_dir, tmp, env, "cold", STARTUP + "call Bgm_Command 5 4\nwait 1500\n")
            font = re.search(r"music through FluidSynth with (\S+)", err)
            print("soundfont: %s" % (font.group(1) if font else "none (music silent)"))
            print("audio driver: %s" % os.environ.get("SDL_AUDIODRIVER", "disk (/dev/null)"))
            if cold:
                print("latency, first switch right after start-up (pieces still loading): %d ms" % cold[0])
            script = STARTUP + "wait 3000\n" + "".join("call Bgm_Command %d 4\nwait 1200\n" % n for n in PIECES)
            warm, _ = latencies(exe, program_dir, tmp, env, "warm", script)
            if warm:
                print("latency, Bgm_Command(n, 4) to first audible sample over %d switches: "
                      "min %d ms, median %d ms, max %d ms (+46 ms device buffer)"
                      % (len(warm), min(warm), statistics.median(warm), max(warm)))
            else:
                print("latency: no audible sample was logged (no soundfont or no audio device?)")
            music = cpu_share(exe, program_dir, tmp, env, "cpu_music", [])
            quiet = cpu_share(exe, program_dir, tmp, env, "cpu_quiet", ["-m"])
            print("CPU share of one core while piece 5 plays: %.1f %% (with -m: %.1f %%; music costs %.1f %%)"
                  % (music * 100, quiet * 100, (music - quiet) * 100))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait(timeout=10)


if __name__ == "__main__":
    main()
