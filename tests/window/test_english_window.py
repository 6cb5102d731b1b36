#!/usr/bin/env python3
"""The game in English in the real window, under a private X server: english_window.vscn plays
by a controller (SDL's virtual one, which the window plugs in) from the title through
"Continue" to the map and one battle, checking the texts on the way; when the battle's menu is
up, the window shows what the headless runner shows at that moment: its buttons read "Attack"
and the rest, in English, pixel for pixel in the buttons' row.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script  # noqa: E402
from window_picture import Picture  # noqa: E402
from xvfb import Xvfb  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "lib"))
import png  # noqa: E402

SCALE = 2
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "english_window.vscn")
# The battle's four buttons: at y 40 in the frame at (8, 184), 25 high, from x 16 to 336.
BUTTONS = (16, 224, 336, 249)
c = Checks(verbose=True)


def headless_buttons(exe, folder):
    """The buttons' row as the headless runner draws it at the same moment of the same script."""
    with tempfile.TemporaryDirectory(prefix="veldran-english-") as tmp:
        script = os.path.join(tmp, "menu.vscn")
        with open(SCRIPT, encoding="utf-8") as f:
            lines = f.read().splitlines()
        cut = next(i for i, l in enumerate(lines) if l.startswith("dump "))
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines[:cut] + ["shot " + os.path.join(tmp, "menu.png")]) + "\n")
        r = subprocess.run([exe, "--headless", "--script", script, "--data-dir", folder, "--lang", "en", "-m", "-w"],
                           capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            return None, r.stderr
        return png.read(os.path.join(tmp, "menu.png"))[2], ""


def play(x, exe, folder):
    expected, why = headless_buttons(exe, folder)
    c.check(expected is not None, "the headless runner plays to the battle's menu in English", why)
    looked = []

    def on_dump(line):
        time.sleep(0.4)
        if expected is None:
            return
        pic = Picture(x, SCALE)
        x0, y0, x1, y1 = BUTTONS
        differ = [(lx, ly) for ly in range(y0, y1) for lx in range(x0, x1)
                  if pic.at(lx, ly) != (expected[ly][lx][0] << 16 | expected[ly][lx][1] << 8 | expected[ly][lx][2])]
        c.check(not differ, "the window's battle buttons are the headless runner's, in English", differ[:5])
        looked.append(line)

    code, errors = run_window_script(x, exe, SCRIPT, folder, SCALE, on_dump, extra=("--lang", "en"))
    c.check(code == 0, "the script played to its end in English", (code, errors[-2000:]))
    c.check(len(looked) == 1, "the window was looked at on the battle's menu", len(looked))
    c.check("controller connected: VELDRAN test pad" in errors, "the test controller was plugged in and opened")


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with program_copy(program_dir, "veldran-english-", catalogues=True) as folder, Xvfb() as x:
        play(x, exe, folder)
    sys.exit(c.finish())


if __name__ == "__main__":
    main()
