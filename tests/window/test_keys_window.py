#!/usr/bin/env python3
"""A new game played by real key events in the real window, under a private X server.

xdotool types into the window as a keyboard does: Enter answers the box that echoes the command
line and the title, and picks "はじめから"; in the options panel two letters go into the name
box, Tab goes on to the check box, Space clears it, Tab reaches the walking speeds and Down picks
"おそめ" (the picture shows its dot and the dotted focus mark round it, sharp at scale 2), and
Escape closes the panel.  Enter turns the pages (with the fast-forward key held); at the choice
"1番" shows the focus mark, Right moves it to "2番" and Enter takes it (the first button would
end the program).  Back on the map, S and Enter twice save, and the save holds the typed name
and the walking speed.
"""
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from game_window import focus_window, program_copy, xdo  # noqa: E402
from checks import Checks  # noqa: E402
from xvfb import Xvfb  # noqa: E402
import window_picture  # noqa: E402

SCALE = 2
GREY = 0x404040          # the start-up notice
TITLE = 0x000080         # a message box's title bar
PANEL = 0x000040         # the options panel, and the scene's text label
FACE = 0xC0C0C0          # a button
checks = Checks(verbose=True)


class Picture(window_picture.Picture):
    """The screen as the logical picture shown at SCALE, centred."""
    def __init__(self, x):
        super().__init__(x, SCALE)

    def box_open(self):
        return sum(1 for y in range(40, 140) if self.at(176, y) == TITLE) > 5

    def panel_open(self):
        return all(self.at(x, 250) == PANEL for x in (1, 60, 119))

    def choice_shown(self):
        return self.at(40, 110) == FACE and self.at(200, 110) == FACE

    def map_shown(self):
        """The map view fills the left of the window with floor and walls, and no scene text
        label (dark blue) lies anywhere over its lower part."""
        grid = [self.at(x, y) for x in range(4, 232, 8) for y in range(4, 261, 8)]
        lit = sum(1 for c in grid if c != 0x000000)
        label = any(self.at(x, y) == PANEL for x in (20, 200) for y in range(120, 261, 4))
        return lit * 2 > len(grid) and not label


class Game:
    def __init__(self, x, exe, folder):
        self.x = x
        self.err = open(os.path.join(folder, "stderr.txt"), "w+")
        self.proc = subprocess.Popen([exe, "--scale", str(SCALE), "--data-dir", folder, "-m", "-w"],
                                     env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL, stderr=self.err)
        self.window = focus_window(x)

    def xdo(self, *args):
        return xdo(self.x, *args)

    def key(self, *names):
        for name in names:
            self.xdo("key", "--delay", "60", name)
            time.sleep(0.15)  # one tick of the game at least: each key is handled on its own

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.err.close()


def until(x, condition, seconds=20, between=None):
    """Takes pictures until `condition` holds; `between` runs after each picture that fails."""
    deadline = time.monotonic() + seconds
    while True:
        pic = Picture(x)
        if condition(pic) or time.monotonic() > deadline:
            return pic
        if between:
            between()
        time.sleep(0.2)


def options_panel(x, game):
    pic = until(x, lambda p: p.box_open() and p.at(12, 84) == GREY)
    checks.check(pic.box_open(), "the command line's box is up over the notice")
    game.key("Return")
    # The title waits for any key, the start menu opens on "はじめから": Enter until the panel is in.
    # No Enter once the panel starts to slide in: in the name box Enter would close it again.
    until(x, lambda p: p.at(1, 250) == PANEL, seconds=30, between=lambda: game.key("Return"))
    pic = until(x, Picture.panel_open, seconds=5)
    if not checks.check(pic.panel_open(), "Enter on the title and the start menu opens the options panel"):
        return False
    time.sleep(0.5)  # the panel fills its controls and focuses the name box when it is in place
    game.xdo("type", "--delay", "80", "ab")
    game.key("Tab", "space", "Tab", "Tab", "Tab", "Down")
    time.sleep(0.3)
    pic = Picture(x)
    # The option buttons' dots: MsdSpd(1) at y 160, MsdSpd(2) at y 184; the dot is 4 x 4 black.
    checks.check(pic.at(14, 191) == 0x000000 and pic.at(14, 167) == 0xFFFFFF, "Down in the speed group selected おそめ", "%06x %06x" % (pic.at(14, 191), pic.at(14, 167)))
    # The focus mark round the caption of おそめ: white dots one logical pixel apart, in column 24
    # (the caption starts at 17 in the button at x 8, the mark one pixel left of it).
    column = [y for y in range(184, 201) if pic.at(24, y) == 0xFFFFFF]
    dotted = len(column) >= 4 and all(b - a == 2 for a, b in zip(column, column[1:]))
    checks.check(dotted, "おそめ shows the dotted focus mark", column)
    checks.check(column and all(pic.sharp(24, y) and pic.sharp(24, y + 1) for y in column), "the focus mark is sharp at scale 2", column)
    game.key("Escape")
    pic = until(x, lambda p: not p.panel_open(), seconds=10)
    return checks.check(not pic.panel_open(), "Escape closed the options panel")


def choice(x, game):
    # Pages turn with Enter once typed; the fast-forward key (held) types them four times faster.
    # A picture comes before every key, so no Enter can reach the buttons once they are shown.
    game.xdo("keydown", "grave")
    try:
        pic = until(x, Picture.choice_shown, seconds=90, between=lambda: game.key("Return"))
        if not checks.check(pic.choice_shown(), "Enter turned the pages up to the choice"):
            return False
        time.sleep(0.3)
        pic = Picture(x)
        checks.check(pic.dotted_row(36, 149, 108, 0x000000) and not pic.dotted_row(196, 309, 108, 0x000000), "1番 has the focus mark")
        game.key("Right")
        pic = Picture(x)
        checks.check(pic.dotted_row(196, 309, 108, 0x000000) and
              not pic.dotted_row(36, 149, 108, 0x000000), "Right moved the focus mark to 2番")
        game.key("Return")
        pic = until(x, Picture.map_shown, seconds=60, between=lambda: game.key("Return"))
        checks.check(pic.map_shown() and game.alive(), "the scene after 2番 ends on the map", "running" if game.alive() else "the program ended: 1番 was taken")
    finally:
        game.xdo("keyup", "grave")
    return game.alive()


def save(x, game, folder):
    # One press: no map key is lost, whatever moment of the map tick it comes at.
    game.key("s")
    pic = until(x, Picture.box_open, seconds=3)
    checks.check(pic.box_open(), "S asks before saving")
    game.key("Return")  # "はい" has the focus
    time.sleep(0.5)
    game.key("Return")  # "せ～ぶかんりょう！"
    path = os.path.join(folder, "savedata.svd")
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.2)
    if not checks.check(os.path.exists(path), "the save was written"):
        return
    data = open(path, "rb").read()
    checks.check("ジャンヌab".encode("cp932") in data, "the save holds the name typed into the box")
    walk = struct.unpack("<i", data[-4:])[0] if len(data) >= 4 else None
    checks.check(walk == 15, "the save holds the walking speed picked by the arrow (おそめ: 15)", walk)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with program_copy(program_dir, "veldran-keys-") as folder, Xvfb() as x:
        game = Game(x, exe, folder)
        try:
            if checks.check(game.window is not None, "the window opened"):
                if options_panel(x, game) and choice(x, game):
                    save(x, game, folder)
        finally:
            game.stop()
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
