#!/usr/bin/env python3
"""An arrow key held on the real keyboard, under a private X server, walks her into the stairs
up: the guardian's scene opens while the key is still down and the X server's auto-repeat goes
on sending it, yet the scene's first page waits for a press of its own.

The script (through the hidden --window-script option) reaches the map by the test controller
the window plugs in, puts her beside the stairs of floor 1 and prints a line; xdotool then holds
Right for six seconds.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from xvfb import Xvfb  # noqa: E402

SCRIPT = """\
until MsgBox.Text contains "-m" timeout 10000
pad A
until OpeningState == 1 timeout 5000
pad A
until OpeningState == 3 timeout 5000
pad DPadDown
until MenuCursor == 1 timeout 2000
pad A
until MsgBox.Text contains "セーブデータが存在しません。" timeout 5000
pad A
until Timer3.Enabled == -1 timeout 5000
set GameProgress.PosX 84
set GameProgress.PosY 9
set GameProgress.EncounterLeft 100
call After_Step
dump GameProgress.PosX
until Message.Visible == -1 timeout 10000
wait 5000
expect PageWait == 1
expect Record.Number == 6
expect bunbun.Caption contains "兵隊長「待てい！"
"""
checks = []


def check(name, ok, detail=""):
    checks.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)))
    return ok


def play(x, exe, folder):
    script = os.path.join(folder, "held_key.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    err = open(os.path.join(folder, "stderr.txt"), "w+")
    game = subprocess.Popen([exe, "--window-script", script, "--scale", "1", "--data-dir", folder, "-m", "-w"],
                            env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.PIPE, stderr=err, text=True)
    def xdo(*args):
        return subprocess.run(["xdotool"] + list(args), env=x.env(), capture_output=True, text=True,
                              timeout=10).stdout
    code = None
    try:
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and game.poll() is None:
            found = xdo("search", "--name", "VELDRAN").split()
            if found:
                xdo("windowfocus", "--sync", found[0])
                break
            time.sleep(0.1)
        held = False
        for line in game.stdout:
            if line.startswith('{"tick"') and not held:
                xdo("keydown", "Right")
                time.sleep(6)
                xdo("keyup", "Right")
                held = True
        code = game.wait(timeout=60)
        check("Right was held beside the stairs", held)
        check("the guardian's first page still waited after five seconds of the held key", code == 0, code)
    finally:
        if game.poll() is None:
            game.kill()
        err.seek(0)
        errors = err.read()
        err.close()
    if code != 0:
        print(errors)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="veldran-held-")
    try:
        for pattern in ("*.dat", "*.mid", "*.csv"):
            for f in glob.glob(os.path.join(program_dir, pattern)):
                shutil.copy(f, folder)
        with Xvfb() as x:
            play(x, exe, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    failed = checks.count(False)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
