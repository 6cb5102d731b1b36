#!/usr/bin/env python3
"""The game played by a game controller alone in the real window, under a private X server.

pad_window.vscn runs through the hidden --window-script option: the window plugs in one of
SDL's virtual game controllers and the script presses its buttons, so each press goes the way a
real controller's goes (SDL's controller events, the controller mapping, the game's keys).  It
starts a new game (A through the boxes and the title, the trigger and the d-pad through the
options panel, B to close it), turns the scene's pages with A and takes "2番" by the d-pad,
walks, opens and closes the status screen, the auto-map and the options, buys in the shop,
saves, declines a load, wins a battle, opens the settings by the Guide button and at last
ends the game by their "quit".

Whenever the script dumps a line the window stands still for a moment, and the test looks at
it: the focus mark on "2番" and then on "こうげき" (the battle menu opened while the d-pad was
still held to walk), dotted and sharp at scale 2.  Afterwards the save holds the walking speed
that the d-pad picked.
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script  # noqa: E402
from window_picture import Picture  # noqa: E402
from xvfb import Xvfb  # noqa: E402

SCALE = 2
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pad_window.vscn")
BLACK = 0x000000
c = Checks(verbose=True)


def focus_mark(pic, x0, x1, y):
    """The dotted focus mark's top row inside a button: black on every other logical pixel
    from x0 to x1, each dot a sharp SCALE x SCALE square."""
    return pic.dotted_row(x0, x1, y, BLACK) and all(pic.sharp(x, y) for x in range(x0, x1, 2))


def look(x, what):
    pic = Picture(x, SCALE)
    if what == "Command2(1).HasFocus":
        # The choice's buttons at (32, 104) and (192, 104), 121 x 25: the mark 4 pixels inside.
        c.check(focus_mark(pic, 196, 309, 108), "d-pad right moved the focus mark to 2番")
        c.check(not pic.dotted_row(36, 149, 108, BLACK), "and off 1番")
    elif what == "Command9(0).HasFocus":
        # The battle buttons stand at y 40 in the frame at (8, 184): こうげき at x 16, とくぎ at 96.
        c.check(focus_mark(pic, 20, 85, 228),
                "the battle menu opens with the focus mark on こうげき, the d-pad held meanwhile")
        c.check(not any(pic.dotted_row(x, x + 65, 228, BLACK) for x in (100, 188, 268)),
                "and on no other battle button")
    else:
        c.check(False, "a dumped line the test knows", what)


def play(x, exe, folder):
    looked = []

    def on_dump(line):
        time.sleep(0.4)
        look(x, line.split('"')[3])
        looked.append(line)

    code, errors = run_window_script(x, exe, SCRIPT, folder, SCALE, on_dump)
    c.check(code == 0, "the script played to its end", code)
    c.check(len(looked) == 2, "the window looked twice", len(looked))
    connected = "controller connected: VELDRAN test pad" in errors
    c.check(connected, "the test controller was plugged in and opened")
    if code != 0 or not connected:
        print(errors)
    save = os.path.join(folder, "savedata.svd")
    data = open(save, "rb").read() if os.path.exists(save) else b""
    walk = struct.unpack("<i", data[-4:])[0] if len(data) >= 4 else None
    c.check(walk == 15, "the save holds the walking speed the d-pad picked (おそめ: 15)", walk)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with program_copy(program_dir, "veldran-pad-") as folder, Xvfb() as x:
        play(x, exe, folder)
    sys.exit(c.finish())


if __name__ == "__main__":
    main()
