#!/usr/bin/env python3
"""The host's settings and desktop details in the real window, on a private 800 x 600 X server:

  - the window carries the desktop entry's icon;
  - a scale that does not fit the desktop gives the largest that does, with one line on stderr,
    whether the command line or the settings file asks for it;
  - the settings screen played with real keys (F1, the arrows, Escape) and the real mouse (the
    right button, clicks): the scale changes the window at once, and closing writes the file;
  - letters typed into the name box arrive even when they are bound to actions;
  - without a display the game says so in one line and ends non-zero;
  - the headless runs read no player's settings file unless --settings names one.

  python3 tests/window/test_settings_window.py EXE PROGRAM_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
from xvfb import Xvfb  # noqa: E402
import png  # noqa: E402

SCREEN = (800, 600)
LOGICAL = (353, 261)
PANEL_BLUE = 0x000040   # the settings screen's panel
GREY = 0x404040         # the start-up notice
checks = []


def check(name, ok, detail=""):
    checks.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)))


def wait_for(condition, seconds=15, step=0.2):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


class Game:
    """The game in its window; stderr goes to a file, the settings live in x's config folder."""

    def __init__(self, x, exe, program_dir, args, env=None):
        self.x = x
        self.err_file = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([exe, "--data-dir", program_dir] + args, env=env or x.env(SDL_AUDIODRIVER="dummy"),
                                     stdout=subprocess.DEVNULL, stderr=self.err_file)
        # A loaded machine (the whole suite runs at once) may take a while to show the window.
        found = wait_for(lambda: self.xdo("search", "--name", "VELDRAN").split(), seconds=40)
        self.window = found[0] if found else None
        if self.window:
            self.xdo("windowfocus", "--sync", self.window)

    def xdo(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.x.env(), capture_output=True, text=True,
                              timeout=10).stdout

    def size(self):
        for line in self.xdo("getwindowgeometry", self.window).splitlines():
            if line.strip().startswith("Geometry:"):
                w, h = line.split(":", 1)[1].strip().split("x")
                return int(w), int(h)
        return 0, 0

    def key(self, *names):
        for name in names:
            self.xdo("key", "--window", self.window, name)
            time.sleep(0.15)

    def click(self, lx, ly, scale, button="1"):
        """A click at a place of the logical picture, the window being at `scale`."""
        self.xdo("mousemove", "--window", self.window, str(lx * scale + scale // 2), str(ly * scale + scale // 2))
        self.xdo("click", button)
        time.sleep(0.2)

    def at(self, lx, ly, scale):
        """The colour of a logical pixel, read from the screen."""
        w, h, px = self.x.screenshot()
        out = self.xdo("getwindowgeometry", self.window)
        pos = [l for l in out.splitlines() if l.strip().startswith("Position:")]
        left, top = (int(v) for v in pos[0].split(":", 1)[1].split("(")[0].strip().split(","))
        return px(left + lx * scale, top + ly * scale)

    def stderr(self):
        self.err_file.seek(0)
        return self.err_file.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def settings_text(x):
    path = os.path.join(x.config, "veldran", "settings.ini")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as f:
        return f.read()


def the_icon(x, exe, program_dir):
    game = Game(x, exe, program_dir, ["--scale", "1", "-m", "-w"])
    try:
        check("the window opened", game.window is not None, game.stderr())
        if game.window is None:
            return
        raw = subprocess.run(["xprop", "-id", game.window, "-notype", "32c", "_NET_WM_ICON"], env=x.env(),
                             capture_output=True, text=True, timeout=10).stdout
        values = [int(v) for v in raw.split("=", 1)[1].replace(",", " ").split()] if "=" in raw else []
        check("the window has a 64 x 64 icon", values[:2] == [64, 64], raw[:120])
        icon = os.path.join(program_dir, "gen", "icons", "veldran-64.png")
        if os.path.exists(icon) and len(values) >= 2 + 64 * 64:
            w, h, rows = png.read(icon)
            want = [0xFF000000 | (r << 16) | (g << 8) | b for row in rows for (r, g, b) in row]
            check("it is the desktop entry's icon, pixel for pixel", values[2:2 + 64 * 64] == want)
    finally:
        game.stop()


def scales_that_do_not_fit(x, exe, program_dir):
    for how, args in (("--scale 4", ["--scale", "4"]), ("the file's scale = 4", [])):
        settings = os.path.join(x.config, "veldran", "settings.ini")
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w") as f:
            f.write("[window]\nscale = %s\n" % ("4" if not args else "1"))
        game = Game(x, exe, program_dir, args + ["-m", "-w"])
        try:
            if game.window is None:
                check(how + ": the window opened", False, game.stderr())
                continue
            size = wait_for(lambda: game.size() if game.size()[0] > 0 else None)
            check(how + ": the window takes the largest scale that fits, 2", size == (706, 522), size)
            lines = [l for l in game.stderr().splitlines() if "does not fit" in l]
            check(how + ": one line says so", len(lines) == 1 and "scale 2 is used" in lines[0], game.stderr())
        finally:
            game.stop()
        os.remove(settings)


def screen_by_keys_and_mouse(x, exe, program_dir):
    game = Game(x, exe, program_dir, ["--scale", "1", "-m", "-w"])
    try:
        check("the window opened", game.window is not None, game.stderr())
        if game.window is None:
            return
        check("the start-up notice shows", wait_for(lambda: game.at(12, 84, 1) == GREY))
        wait_for(lambda: game.at(12, 84, 1) != GREY)  # the title comes
        time.sleep(0.5)
        game.key("F1")
        check("F1 opens the settings over the game", wait_for(lambda: game.at(30, 200, 1) == PANEL_BLUE, 5),
              "%06x" % game.at(30, 200, 1))
        game.key("Down", "Down", "Left", "Escape")
        check("Escape closes them", wait_for(lambda: game.at(30, 200, 1) != PANEL_BLUE, 5))
        text = wait_for(lambda: settings_text(x))
        check("closing wrote the file with the music a step down", "music_volume = 90" in text, text[:400])
        check("... and not the command line's scale", "scale = auto" in text, text[:400])

        game.key("F1", "Up", "Up", "Right")  # from the music row up to the scale: 1 -> 2
        size = wait_for(lambda: game.size() if game.size() == (706, 522) else None, 5)
        check("a scale chosen in the settings changes the window at once", size == (706, 522), game.size())
        game.key("Escape")
        time.sleep(0.3)
        # The mouse: the right button opens, a click on the effects volume's "<", a click on "close".
        game.click(170, 130, 2, button="3")
        check("the right mouse button opens the settings", wait_for(lambda: game.at(30, 200, 2) == PANEL_BLUE, 5))
        game.click(178, 118, 2)
        game.click(290, 234, 2)
        check("a click on close closes them", wait_for(lambda: game.at(30, 200, 2) != PANEL_BLUE, 5))
        text = wait_for(lambda: "effects_volume = 90" in settings_text(x) and settings_text(x), 5) or settings_text(x)
        check("the mouse's changes are written: effects a step down, scale 2",
              "effects_volume = 90" in text and "scale = 2" in text, text[:400])
        check("the game is still running", game.proc.poll() is None, game.proc.poll())
    finally:
        game.stop()
    os.remove(os.path.join(x.config, "veldran", "settings.ini"))


# The script says when the name box has the focus by writing a picture (READY), then waits
# for the letters that the test types.
TYPING_SCRIPT = """\
until StartupDone == -1 timeout 30000
call Options_Open
expect Opt_Name.HasFocus == -1
shot READY
until Opt_Name.Text == "ジャンヌwq" timeout 20000
"""


def typing_bound_letters(x, exe, program_dir, tmp):
    settings = os.path.join(tmp, "letters.ini")
    with open(settings, "w") as f:
        f.write("[keys]\nstatus = W\nconfirm = Q\n")
    script = os.path.join(tmp, "typing.vscn")
    ready = os.path.join(tmp, "ready.png")
    with open(script, "w", encoding="utf-8") as f:
        f.write(TYPING_SCRIPT.replace("READY", ready))
    game = Game(x, exe, program_dir, ["--window-script", script, "--settings", settings, "--scale", "1"])
    try:
        if game.window is None:
            check("the window opened for typing", False, game.stderr())
            return
        check("the name box got the focus", wait_for(lambda: os.path.exists(ready), 40), game.stderr())
        game.xdo("windowfocus", "--sync", game.window)
        game.xdo("type", "--delay", "150", "wq")
        try:
            code = game.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        check("letters bound to status and confirm still go into the name box", code == 0, game.stderr())
    finally:
        game.stop()


def without_a_display(exe, program_dir):
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    for what, extra in (("no DISPLAY", {}), ("a DISPLAY nobody serves", {"DISPLAY": ":12345"})):
        env = dict(base, SDL_AUDIODRIVER="dummy", **extra)
        try:
            result = subprocess.run([exe, "--data-dir", program_dir, "-m", "-w"], env=env, capture_output=True,
                                    text=True, timeout=20)
            code, err = result.returncode, result.stderr
        except subprocess.TimeoutExpired:
            code, err = None, "still running after 20 s: it runs where nobody sees it"
        lines = err.strip().splitlines()
        check(what + ": one line says there is no display, and the exit is non-zero",
              code not in (0, None) and len(lines) == 1 and "no display" in lines[0], "exit %s: %s" % (code, err))


HEADLESS_SCRIPT = 'expect Settings.Key.status == "%s"\n'


def headless_reads_no_players_file(exe, program_dir, tmp):
    config = os.path.join(tmp, "config")
    os.makedirs(os.path.join(config, "veldran"))
    players = os.path.join(config, "veldran", "settings.ini")
    with open(players, "w") as f:
        f.write("[keys]\nstatus = F\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    for what, args, key in (("without --settings", [], "Q"), ("with --settings", ["--settings", players], "F")):
        script = os.path.join(tmp, "headless.vscn")
        with open(script, "w") as f:
            f.write(HEADLESS_SCRIPT % key)
        result = subprocess.run([exe, "--headless", "--script", script, "--data-dir", program_dir] + args, env=env,
                                capture_output=True, text=True, timeout=60)
        check("a headless run " + what + " plays status on " + key, result.returncode == 0, result.stderr)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with Xvfb(*SCREEN) as x, tempfile.TemporaryDirectory() as tmp:
        the_icon(x, exe, program_dir)
        scales_that_do_not_fit(x, exe, program_dir)
        screen_by_keys_and_mouse(x, exe, program_dir)
        typing_bound_letters(x, exe, program_dir, tmp)
        without_a_display(exe, program_dir)
        headless_reads_no_players_file(exe, program_dir, tmp)
    failed = checks.count(False)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
