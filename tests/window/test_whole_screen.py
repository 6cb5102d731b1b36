#!/usr/bin/env python3
"""The whole screen, its mouse and F12 in the real window, under a private X server.

A desktop's window manager grants the whole screen; the test runs evilwm (Debian package
evilwm) on its X server for that.  On an X server without one (a bare display, a kiosk)
nobody grants it and the game places its window over the display itself: the whole screen is
played there first.  Started with "-m -w" the game waits in the message box that echoes its
command line, which keeps the picture still:
  - Alt+Enter turns the 353 x 261 picture into a sharp letterbox at a whole-number scale, and
    does not reach the game as Enter (the box would close);
  - F12 writes a PNG of the picture at that scale into ~/Pictures/veldran and says where;
  - a click on the box's OK button on the whole screen closes the box (mouse coordinates
    still land on the logical picture);
  - --fullscreen starts on the whole screen and Alt+Enter goes back to a window of the scale;
  - the fast-forward key and F12 never reach the game: its title, which ends on any key, still
    waits while they are tapped.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
import game_window  # noqa: E402
import window_picture  # noqa: E402
from xvfb import Xvfb  # noqa: E402

SCREEN = (1024, 768)
LOGICAL = (353, 261)
GREY = 0x404040           # the start-up notice
TITLE = 0x000080          # the message box's title bar
checks = Checks(verbose=True)
where = [""]  # which X server the checks run on: said after each check's name


def check(name, ok, detail=""):
    checks.check(ok, name + where[0], detail)


class Game(game_window.Game):
    """The game with `home` as its home folder and the desktop's default folders (pictures,
    settings, data) under it."""

    def __init__(self, x, exe, program_dir, home, args):
        env = {k: v for k, v in x.env(SDL_AUDIODRIVER="dummy", HOME=home).items()
               if k not in ("XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME")}
        super().__init__(x, [exe] + args + ["--data-dir", program_dir, "-m", "-w"], env=env,
                         err_path=os.path.join(home, "stderr.txt"), seconds=15)


class Picture(window_picture.Picture):
    def whole(self):
        """The start-up notice near its four corners: it reaches from the picture's left
        edge to its right one (a window manager may place a window a pixel off the middle)."""
        return [self.at(lx, ly) for lx, ly in ((12, 84), (340, 84), (12, 156), (340, 156))]

    def box_open(self):
        return sum(1 for y in range(40, 140) if self.at(176, y) == TITLE) > 5


def until(x, scale, condition, seconds=15):
    deadline = time.monotonic() + seconds
    while True:
        pic = Picture(x, scale)
        if condition(pic) or time.monotonic() > deadline:
            return pic
        time.sleep(0.2)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def whole_screen_and_back(x, exe, program_dir, home):
    game = Game(x, exe, program_dir, home, ["--scale", "1"])
    try:
        check("the window opened", game.window is not None)
        pic = until(x, 1, lambda p: p.at(12, 84) == GREY)
        check("the window starts at scale 1", game.size() == LOGICAL, game.size())

        game.xdo("key", "alt+Return")
        pic = until(x, 2, lambda p: p.at(12, 84) == GREY and p.box_open())
        check("Alt+Enter: the window covers the screen", game.size() == SCREEN and game.position() == (0, 0),
              (game.size(), game.position()))
        check("Alt+Enter: the picture shows at scale 2, centred", pic.at(12, 84) == GREY, "%06x" % pic.at(12, 84))
        check("Alt+Enter: the whole picture shows, nothing cut off", all(p == GREY for p in pic.whole()),
              ["%06x" % p for p in pic.whole()])
        check("Alt+Enter did not reach the game as Enter (the box is still open)", pic.box_open())
        settings = os.path.join(home, ".config", "veldran", "settings.ini")
        remembered = open(settings).read() if os.path.exists(settings) else ""
        check("Alt+Enter is remembered in the settings file", "fullscreen = true" in remembered, remembered[:300])
        bars = [pic.px(5, 5), pic.px(pic.left - 3, pic.top + 100), pic.px(pic.w - 3, pic.h - 3),
                pic.px(pic.left + 100, pic.top - 3)]
        check("black bars around the picture", all(p == 0 for p in bars), ["%06x" % p for p in bars])
        sharp = all(pic.sharp(lx, ly) for lx in range(8, 140, 3) for ly in range(84, 100))
        check("every logical pixel is a sharp 2 x 2 block", sharp)

        game.xdo("key", "F12")
        folder = os.path.join(home, "Pictures", "veldran")
        deadline = time.monotonic() + 10
        shots = []
        while not shots and time.monotonic() < deadline:
            shots = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
            time.sleep(0.2)
        check("F12 wrote one PNG into ~/Pictures/veldran", len(shots) == 1 and shots[0].endswith(".png"), shots)
        if shots:
            path = os.path.join(folder, shots[0])
            check("the screenshot is the picture at the shown scale", png_size(path) == (706, 522), png_size(path))
            time.sleep(0.3)
            check("stderr says where it went", "screenshot saved: " + path in game.stderr(), game.stderr())
            name = game.xdo("getwindowname", game.window)
            check("the caption says where it went", path in name, name)

        # Mouse positions on the whole screen still land on the logical picture.
        ok_x, ok_y = pic.left + 176 * 2, pic.top + 150 * 2
        game.xdo("mousemove", str(ok_x), str(ok_y), "click", "1")
        pic = until(x, 2, lambda p: not p.box_open())
        check("a click on OK on the whole screen closed the box", not pic.box_open())
        check("the game is still running", game.proc.poll() is None, game.proc.poll())
    finally:
        game.stop()


def start_on_whole_screen(x, exe, program_dir, home):
    game = Game(x, exe, program_dir, home, ["--fullscreen", "--scale", "1"])
    try:
        pic = until(x, 2, lambda p: p.at(12, 84) == GREY and game.size() == SCREEN)
        check("--fullscreen starts on the whole screen", game.size() == SCREEN and game.position() == (0, 0),
              (game.size(), game.position()))
        check("--fullscreen letterboxes the picture at scale 2", all(p == GREY for p in pic.whole()),
              ["%06x" % p for p in pic.whole()])
        game.xdo("key", "alt+Return")
        deadline = time.monotonic() + 10
        while game.size() != LOGICAL and time.monotonic() < deadline:
            time.sleep(0.2)
        check("Alt+Enter goes back to a window of the chosen scale", game.size() == LOGICAL, game.size())
        pic = until(x, 1, lambda p: p.at(12, 84) == GREY and p.box_open())
        check("the window shows the picture again, box still open",
              all(p == GREY for p in pic.whole()) and pic.box_open(), ["%06x" % p for p in pic.whole()])
    finally:
        game.stop()


TITLE_SCRIPT = """\
until OpeningState == 1 timeout 30000
wait 2500
expect OpeningState == 1
"""


def keys_at_the_title(x, exe, program_dir, home, key):
    """Taps `key` (and F12 once) all through the title's "press any key"; the exit code of a
    script that fails when the title took a key."""
    script = os.path.join(home, "title.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(TITLE_SCRIPT)
    env = dict(x.env(SDL_AUDIODRIVER="dummy", HOME=home))
    game = subprocess.Popen([exe, "--window-script", script, "--scale", "1", "--data-dir", program_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 40
        focused = False
        taps = 0
        while game.poll() is None and time.monotonic() < deadline:
            if not focused:
                found = subprocess.run(["xdotool", "search", "--name", "VELDRAN"], env=x.env(), capture_output=True,
                                       text=True, timeout=10).stdout.split()
                if found:
                    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=x.env(), timeout=10)
                    focused = True
            if focused:
                subprocess.run(["xdotool", "keydown", key], env=x.env(), timeout=10)
                time.sleep(0.15)
                subprocess.run(["xdotool", "keyup", key], env=x.env(), timeout=10)
                taps += 1
                if taps == 5:
                    subprocess.run(["xdotool", "key", "F12"], env=x.env(), timeout=10)
            time.sleep(0.05)
        return game.wait(timeout=10)
    finally:
        if game.poll() is None:
            game.kill()


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    if not shutil.which("evilwm"):
        print("FAIL the window manager evilwm is missing (apt-get install evilwm)")
        sys.exit(1)
    where[0] = " (no window manager)"
    with Xvfb(*SCREEN) as x, tempfile.TemporaryDirectory() as home:
        whole_screen_and_back(x, exe, program_dir, home)
        start_on_whole_screen(x, exe, program_dir, home)
    where[0] = " (evilwm)"
    with Xvfb(*SCREEN) as x, tempfile.TemporaryDirectory() as home:
        wm = subprocess.Popen(["evilwm", "-fn", "fixed"], env=x.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)
            check("the window manager runs", wm.poll() is None, wm.poll())
            whole_screen_and_back(x, exe, program_dir, home)
            start_on_whole_screen(x, exe, program_dir, home)
            code = keys_at_the_title(x, exe, program_dir, home, "grave")
            check("the fast-forward key and F12 never reach the game (the title still waits)", code == 0, code)
            code = keys_at_the_title(x, exe, program_dir, home, "a")
            check("while any key of the game's ends the title wait (the check above can fail)", code == 1, code)
        finally:
            wm.terminate()
            wm.wait(timeout=10)
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
