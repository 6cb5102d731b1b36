#!/usr/bin/env python3
"""The focus mark in the real window at scales 1, 3 and 4 (the other window tests play at 2),
under a private X server: Enter answers the command line's box, the title and the start menu,
Tab goes through the options panel to "閉じる", and the mark inside it is dotted one logical
pixel apart, every dot a sharp square of the scale, on its four sides; the next Tab takes it to
the name box and the mark is gone from the button.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import focus_window, program_copy, xdo  # noqa: E402
from window_picture import Picture  # noqa: E402
from xvfb import Xvfb  # noqa: E402

SCALES = (1, 3, 4)
PANEL = 0x000040  # the options panel
BLACK = 0x000000
# "閉じる" stands at (80, 128), 25 x 73: its mark is 4 pixels inside, 17 x 65.
MARK = (84, 132, 17, 65)
c = Checks(verbose=True)


def mark_shown(pic):
    """Dots where (column + row) is even, on the four sides of the mark, each one sharp."""
    x0, y0, w, h = MARK
    sides = [(x0 + i, y) for i in range(w) for y in (y0, y0 + h - 1)]
    sides += [(x, y0 + j) for j in range(1, h - 1) for x in (x0, x0 + w - 1)]
    return all((pic.at(x, y) == BLACK) == ((x - x0 + y - y0) % 2 == 0) and pic.sharp(x, y) for x, y in sides)


def at_scale(x, exe, folder, scale):
    game = subprocess.Popen([exe, "--scale", str(scale), "--data-dir", folder, "-m", "-w"],
                            env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        if not c.check(focus_window(x, proc=game) is not None, "scale %d: the window opened" % scale):
            return
        # The box, the title and the start menu each take an Enter, and none once the panel
        # starts to slide in (in the name box Enter closes it again).
        deadline = time.monotonic() + 30
        while Picture(x, scale).at(1, 250) != PANEL and time.monotonic() < deadline:
            xdo(x, "key", "Return")
            time.sleep(0.4)
        time.sleep(1)
        pic = Picture(x, scale)
        panel_in = all(pic.at(px, 250) == PANEL for px in (1, 60, 119))
        if not c.check(panel_in, "scale %d: Enter opened the options panel" % scale):
            return
        for _ in range(5):
            xdo(x, "key", "Tab")
            time.sleep(0.15)
        time.sleep(0.3)
        c.check(mark_shown(Picture(x, scale)), "scale %d: 閉じる shows the dotted focus mark, sharp" % scale)
        xdo(x, "key", "Tab")
        time.sleep(0.3)
        c.check(not mark_shown(Picture(x, scale)), "scale %d: and loses it when the focus moves on" % scale)
    finally:
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with program_copy(program_dir, "veldran-marks-") as folder, Xvfb(1600, 1200) as x:
        for scale in SCALES:
            at_scale(x, exe, folder, scale)
    sys.exit(c.finish())


if __name__ == "__main__":
    main()
