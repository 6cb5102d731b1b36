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
from checks import Checks  # noqa: E402
from game_window import Game, wait_for  # noqa: E402
from xvfb import Xvfb  # noqa: E402
import png  # noqa: E402

SCREEN = (800, 600)
LOGICAL = (353, 261)
PANEL_BLUE = 0x000040   # the settings screen's panel
GREY = 0x404040         # the start-up notice
checks = Checks(verbose=True)




def settings_text(x):
    path = os.path.join(x.config, "veldran", "settings.ini")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as f:
        return f.read()


def the_icon(x, exe, program_dir):
    game = Game(x, [exe, "--data-dir", program_dir] + ["--scale", "1", "-m", "-w"])
    try:
        checks.check(game.window is not None, "the window opened", game.stderr())
        if game.window is None:
            return
        raw = subprocess.run(["xprop", "-id", game.window, "-notype", "32c", "_NET_WM_ICON"], env=x.env(),
                             capture_output=True, text=True, timeout=10).stdout
        values = [int(v) for v in raw.split("=", 1)[1].replace(",", " ").split()] if "=" in raw else []
        checks.check(values[:2] == [64, 64], "the window has a 64 x 64 icon", raw[:120])
        icon = os.path.join(program_dir, "gen", "icons", "veldran-64.png")
        if os.path.exists(icon) and len(values) >= 2 + 64 * 64:
            w, h, rows = png.read(icon)
            want = [0xFF000000 | (r << 16) | (g << 8) | b for row in rows for (r, g, b) in row]
            checks.check(values[2:2 + 64 * 64] == want, "it is the desktop entry's icon, pixel for pixel")
    finally:
        game.stop()


def scales_that_do_not_fit(x, exe, program_dir):
    for how, args in (("--scale 4", ["--scale", "4"]), ("the file's scale = 4", [])):
        settings = os.path.join(x.config, "veldran", "settings.ini")
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w") as f:
            f.write("[window]\nscale = %s\n" % ("4" if not args else "1"))
        game = Game(x, [exe, "--data-dir", program_dir] + args + ["-m", "-w"])
        try:
            if game.window is None:
                checks.check(False, how + ": the window opened", game.stderr())
                continue
            size = wait_for(lambda: game.size() if game.size()[0] > 0 else None)
            checks.check(size == (706, 522), how + ": the window takes the largest scale that fits, 2", size)
            lines = [l for l in game.stderr().splitlines() if "does not fit" in l]
            checks.check(len(lines) == 1 and "scale 2 is used" in lines[0], how + ": one line says so", game.stderr())
        finally:
            game.stop()
        os.remove(settings)


def screen_by_keys_and_mouse(x, exe, program_dir):
    game = Game(x, [exe, "--data-dir", program_dir] + ["--scale", "1", "-m", "-w"])
    try:
        checks.check(game.window is not None, "the window opened", game.stderr())
        if game.window is None:
            return
        checks.check(wait_for(lambda: game.at(12, 84, 1) == GREY), "the start-up notice shows")
        wait_for(lambda: game.at(12, 84, 1) != GREY)  # the title comes
        time.sleep(0.5)
        game.key("F1")
        checks.check(wait_for(lambda: game.at(30, 200, 1) == PANEL_BLUE, 5), "F1 opens the settings over the game", "%06x" % game.at(30, 200, 1))
        game.key("Down", "Down", "Left", "Escape")
        checks.check(wait_for(lambda: game.at(30, 200, 1) != PANEL_BLUE, 5), "Escape closes them")
        text = wait_for(lambda: settings_text(x))
        checks.check("music_volume = 90" in text, "closing wrote the file with the music a step down", text[:400])
        checks.check("scale = auto" in text, "... and not the command line's scale", text[:400])

        game.key("F1", "Up", "Up", "Right")  # from the music row up to the scale: 1 -> 2
        size = wait_for(lambda: game.size() if game.size() == (706, 522) else None, 5)
        checks.check(size == (706, 522), "a scale chosen in the settings changes the window at once", game.size())
        game.key("Escape")
        time.sleep(0.3)
        # The mouse: the right button opens, a click on the effects volume's "<", a click on "close".
        game.click(170, 130, 2, button="3")
        checks.check(wait_for(lambda: game.at(30, 200, 2) == PANEL_BLUE, 5), "the right mouse button opens the settings")
        game.click(178, 118, 2)
        game.click(290, 234, 2)
        checks.check(wait_for(lambda: game.at(30, 200, 2) != PANEL_BLUE, 5), "a click on close closes them")
        text = wait_for(lambda: "effects_volume = 90" in settings_text(x) and settings_text(x), 5) or settings_text(x)
        checks.check("effects_volume = 90" in text and "scale = 2" in text, "the mouse's changes are written: effects a step down, scale 2", text[:400])
        checks.check(game.proc.poll() is None, "the game is still running", game.proc.poll())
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
    game = Game(x, [exe, "--data-dir", program_dir] + ["--window-script", script, "--settings", settings, "--scale", "1"])
    try:
        if game.window is None:
            checks.check(False, "the window opened for typing", game.stderr())
            return
        checks.check(wait_for(lambda: os.path.exists(ready), 40), "the name box got the focus", game.stderr())
        game.xdo("windowfocus", "--sync", game.window)
        game.xdo("type", "--delay", "150", "wq")
        try:
            code = game.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        checks.check(code == 0, "letters bound to status and confirm still go into the name box", game.stderr())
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
        checks.check(code not in (0, None) and len(lines) == 1 and "no display" in lines[0], what + ": one line says there is no display, and the exit is non-zero", "exit %s: %s" % (code, err))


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
        checks.check(result.returncode == 0, "a headless run " + what + " plays status on " + key, result.stderr)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with Xvfb(*SCREEN) as x, tempfile.TemporaryDirectory() as tmp:
        the_icon(x, exe, program_dir)
        scales_that_do_not_fit(x, exe, program_dir)
        screen_by_keys_and_mouse(x, exe, program_dir)
        typing_bound_letters(x, exe, program_dir, tmp)
        without_a_display(exe, program_dir)
        headless_reads_no_players_file(exe, program_dir, tmp)
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
