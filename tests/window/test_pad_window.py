#!/usr/bin/env python3
"""The game played by a game controller alone in the real window, under a private X server.

pad_window.vscn runs through the hidden --window-script option: the window plugs in one of
SDL's virtual game controllers and the script presses its buttons, so each press goes the way a
real controller's goes (SDL's controller events, the controller mapping, the game's keys).  It
starts a new game (A through the boxes and the title, the trigger and the d-pad through the
options panel, B to close it), turns the scene's pages with A and takes "2番" by the d-pad,
walks, opens and closes the status screen, the auto-map and the options, buys in the shop,
saves, declines a load, wins a battle and opens the settings by the Guide button.

Whenever the script dumps a line the window stands still for a moment, and the test looks at
it: the focus mark on "2番" and then on "こうげき" (the battle menu opened while the d-pad was
still held to walk), dotted and sharp at scale 2.  Afterwards the save holds the walking speed
that the d-pad picked.
"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from xvfb import Xvfb  # noqa: E402
from window_picture import Picture  # noqa: E402

SCALE = 2
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pad_window.vscn")
BLACK = 0x000000
checks = []


def check(name, ok, detail=""):
    checks.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)))
    return ok


def focus_mark(pic, x0, x1, y):
    """The dotted focus mark's top row inside a button: black on every other logical pixel
    from x0 to x1, each dot a sharp SCALE x SCALE square."""
    return pic.dotted_row(x0, x1, y, BLACK) and all(pic.sharp(x, y) for x in range(x0, x1, 2))


def look(x, what):
    pic = Picture(x, SCALE)
    if what == "Command2(1).HasFocus":
        # The choice's buttons at (32, 104) and (192, 104), 121 x 25: the mark 4 pixels inside.
        check("d-pad right moved the focus mark to 2番", focus_mark(pic, 196, 309, 108))
        check("and off 1番", not pic.dotted_row(36, 149, 108, BLACK))
    elif what == "Command9(0).HasFocus":
        # The battle buttons stand at y 40 in the frame at (8, 184): こうげき at x 16, とくぎ at 96.
        check("the battle menu opens with the focus mark on こうげき, the d-pad held meanwhile",
              focus_mark(pic, 20, 85, 228))
        check("and on no other battle button", not any(pic.dotted_row(x, x + 65, 228, BLACK) for x in (100, 188, 268)))
    else:
        check("a dumped line the test knows: " + what, False)


def play(x, exe, folder):
    err = open(os.path.join(folder, "stderr.txt"), "w+")
    game = subprocess.Popen([exe, "--window-script", SCRIPT, "--scale", str(SCALE), "--data-dir", folder, "-m", "-w"],
                            env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.PIPE, stderr=err, text=True)
    code = None
    try:
        # Controllers reach only the window that has the input focus.
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and game.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "VELDRAN"], env=x.env(), capture_output=True,
                                   text=True, timeout=10).stdout.split()
            if found:
                subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=x.env(), timeout=10)
                break
            time.sleep(0.1)
        looked = 0
        for line in game.stdout:  # each dump is followed by a pause of the script
            if line.startswith('{"tick"'):
                time.sleep(0.4)
                look(x, line.split('"')[3])
                looked += 1
        code = game.wait(timeout=120)
        check("the script played to its end", code == 0, code)
        check("the window looked twice", looked == 2, looked)
    finally:
        if game.poll() is None:
            game.kill()
        err.seek(0)
        errors = err.read()
        err.close()
    check("the test controller was plugged in and opened", "controller connected: VELDRAN test pad" in errors, errors)
    if code != 0:
        print(errors)
    save = os.path.join(folder, "savedata.svd")
    data = open(save, "rb").read() if os.path.exists(save) else b""
    walk = struct.unpack("<i", data[-4:])[0] if len(data) >= 4 else None
    check("the save holds the walking speed the d-pad picked (おそめ: 15)", walk == 15, walk)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="veldran-pad-")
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
