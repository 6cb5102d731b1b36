#!/usr/bin/env python3
"""The real window shows the game's own picture enlarged pixel for pixel, at scales 2 and 3,
also after parts of it changed: the window sends on only the part of a frame that changed, and
what it shows must never keep a stale piece of an earlier frame.

A window script (the hidden --window-script option) stops the title's timer so the picture
stands still after a frame that changed all of it, writes the game's picture (`shot`) and
pauses while the test reads the screen of its private X server; then it shows and hides the
start-up notice (a rectangle in the middle) and changes its text, and the picture is compared
after each.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
import png  # noqa: E402
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script  # noqa: E402
from window_picture import LOGICAL, Picture  # noqa: E402
from xvfb import Xvfb  # noqa: E402

c = Checks(verbose=True)
PAUSE_MS = 2500  # while the test reads the screen

# Each moment: what the script does before it, and its name.
MOMENTS = [
    ("set Timer5.Enabled 0\n", "the title, drawn whole"),
    ("set Init_Dialog.Visible -1\n", "the start-up notice shown over it"),
    ("set Now_Loading.Caption \"テスト\"\n", "the notice's text changed"),
    ("set Init_Dialog.Visible 0\n", "the notice hidden again"),
]


def script(folder):
    lines = ["until MsgBox.Text != \"\" timeout 20000", "click MsgBox.OK", "until OpeningState == 1 timeout 30000",
             "wait 500"]
    for i, (action, _) in enumerate(MOMENTS):
        lines += [action.strip(), "wait 400", "shot %s" % os.path.join(folder, "moment%d.png" % i), "dump Tick",
                  "wait %d" % PAUSE_MS]
    path = os.path.join(folder, "picture.vscn")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def differences(pic, rows):
    """How many logical pixels the screen shows otherwise than the picture (colour or sharpness)."""
    wrong = []
    for y in range(LOGICAL[1]):
        for x in range(LOGICAL[0]):
            r, g, b = rows[y][x]
            if not (pic.at(x, y) == (r << 16 | g << 8 | b) and pic.sharp(x, y)):
                wrong.append((x, y))
    return wrong


def at_scale(exe, program_dir, scale):
    with Xvfb(1400, 1100) as x, program_copy(program_dir, "veldran-picture-") as folder:
        seen = []

        def on_dump(_line):
            i = len(seen)
            time.sleep(0.3)
            path = os.path.join(folder, "moment%d.png" % i)
            width, height, rows = png.read(path)
            pic = Picture(x, scale)
            wrong = differences(pic, rows) if (width, height) == LOGICAL else ["size %d x %d" % (width, height)]
            seen.append(i)
            c.check(not wrong, "scale %d, %s: the window shows the game's picture, every pixel sharp" %
                    (scale, MOMENTS[i][1]), "%d pixels differ, first %s" % (len(wrong), wrong[:3]))

        code, err = run_window_script(x, exe, script(folder), folder, scale, on_dump)
        c.check(code == 0, "scale %d: the script ran to its end" % scale, "exit %s: %s" % (code, err[-400:]))
        c.check(len(seen) == len(MOMENTS), "scale %d: every moment was looked at" % scale, str(seen))


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    for scale in (2, 3):
        at_scale(exe, program_dir, scale)
    sys.exit(c.finish("test_window_picture.py"))


if __name__ == "__main__":
    main()
