#!/usr/bin/env python3
"""The keypad in the real window: real X key events (xdotool, by the keys' own key codes, so no
lock is touched behind the test's back) to the focused window.

SDL names the keypad's keys by their digits whatever NumLock says.  With NumLock off (as the X
server starts) 8, 2, 4 and 6 are the arrows and the keypad's Enter is Enter: they answer the
start-up box, move the start menu's cursor and the shop's list, walk on the map and move the
focus among the options' boxes.  With NumLock on, 8 types a digit into the name box.

Each row of the table below becomes a few lines of a window script (the hidden --window-script
option): wait until the game is ready, print a line, wait until the press shows its effect.
The test answers each printed line with the row's keys.

    python3 tests/window/test_keypad_window.py VELDRAN PROGRAM_DIR
    python3 tests/window/test_keypad_window.py --headless VELDRAN PROGRAM_DIR   (the table's
        rows by the runner's keys instead, a dry run of the table in seconds)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script, xdo  # noqa: E402
from xvfb import Xvfb  # noqa: E402

# The keypad's X key codes (the evdev key codes plus 8, as Xvfb's keyboard has them).
KP_8, KP_2, KP_4, KP_6, KP_ENTER = "80", "88", "83", "85", "104"
TIMEOUT_MS = 10000

ON_MAP = ("Timer3.Enabled == -1", "Busy == 0", "GameProgress.InputLock == 0", "ConfigWaku.Left == 0")
TYPED = ("ShopBusy > 0", "ShopBusy == 0")  # the shopkeeper typed her line


class Press:
    """`keys` (xdotool names or key codes, in order; the last one held while `hold`) in the
    window, or `runner` (the runner's key, or a whole line) in the dry run; `ready` holds
    before, `proof` after."""
    def __init__(self, what, keys, runner, *proof, ready=(), setup=(), hold=False):
        self.what, self.keys, self.runner, self.proof = what, keys, runner, proof
        self.ready, self.setup, self.hold = ready, setup, hold


STEPS = [
    Press("keypad Enter answers the start-up box", [KP_ENTER], "Enter", "OpeningState == 1",
          ready=('MsgBox.Text contains "-m"',)),
    Press("keypad Enter on the title", [KP_ENTER], "Enter", "OpeningState == 3"),
    Press("keypad 2 moves the start menu down", [KP_2], "Down", "MenuCursor == 1"),
    Press("keypad 8 moves it up", [KP_8], "Up", "MenuCursor == 0"),
    Press("keypad 2 again", [KP_2], "Down", "MenuCursor == 1"),
    Press("keypad Enter picks つづきから", [KP_ENTER], "Enter", 'MsgBox.Text contains "セーブデータが存在しません。"'),
    Press("keypad Enter answers the box", [KP_ENTER], "Enter", 'MsgBox.Text == ""', *ON_MAP),
    Press("keypad 4 held walks left", [KP_4], "Left", "GameProgress.PosX == 6", ready=ON_MAP, hold=True),
    Press("I opens the shop", ["i"], "I", "ShopMode == 1", "ShopBusy == 0", ready=ON_MAP),
    Press("keypad 2 moves the shop's list down", [KP_2], "Down", "ShopCursor == 1", *TYPED),
    Press("keypad 8 moves it up", [KP_8], "Up", "ShopCursor == 0", *TYPED),
    Press("keypad Enter on いりません", [KP_ENTER], "Enter", 'Status.Text contains "また来てね、待ってるわ。"',
          "ShopBusy == 0"),
    Press("keypad Enter leaves the shop", [KP_ENTER], "Enter", "ShopMode == 0", *ON_MAP),
    Press("O opens the options on the name box", ["o"], "O", "ConfigWaku.Visible == -1", "Busy == 0",
          "Opt_Name.HasFocus == -1", ready=ON_MAP),
    # NumLock on, the digit typed, NumLock off again (the runner types the digit itself).
    Press("with NumLock on keypad 8 types 8", ["Num_Lock", KP_8, "Num_Lock"], 'type Opt_Name "ジャンヌ8"',
          'Opt_Name.Text == "ジャンヌ8"'),
    Press("Tab to the check box", ["Tab"], "Tab", "HPHard.HasFocus == -1"),
    Press("Tab to BGM", ["Tab"], "Tab", "Opt_BGM.HasFocus == -1"),
    Press("keypad 6 moves the focus right, to SE", [KP_6], "Right", "Opt_SE.HasFocus == -1"),
    Press("keypad Enter clears SE", [KP_ENTER], "Enter", "Opt_SE.Value == 0"),
    Press("keypad 4 moves the focus back to BGM", [KP_4], "Left", "Opt_BGM.HasFocus == -1"),
    Press("Escape closes the options", ["Escape"], "Escape", "ConfigWaku.Visible == 0", *ON_MAP,
          'Chara(0).Name == "ジャンヌ8"', "GameProgress.SeOn == 0"),
]


def script(headless):
    lines = []
    for step in STEPS:
        lines += list(step.setup)
        lines += ["until %s timeout %d" % (c, TIMEOUT_MS) for c in step.ready]
        lines.append("dump Tick")
        if headless:
            whole = " " in step.runner
            lines.append(step.runner if whole else ("down " if step.hold else "press ") + step.runner)
        lines += ["until %s timeout %d" % (c, TIMEOUT_MS) for c in step.proof]
        if step.hold:
            lines.append("dump Tick")
            if headless:
                lines.append("up " + step.runner)
    lines.append("dump Tick")
    return "\n".join(lines) + "\n"


# What each dumped line asks of the test: the row's keys, or letting go of a held one.
def marks():
    out = []
    for step in STEPS:
        out.append(("press", step))
        if step.hold:
            out.append(("release", step))
    return out + [("end", None)]


def play(exe, program_dir):
    c = Checks()
    with program_copy(program_dir, "veldran-keypad-") as folder, Xvfb() as x:
        path = os.path.join(folder, "keypad.vscn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script(False))
        todo, done = marks(), []

        def on_dump(_line):
            kind, step = todo[len(done)] if len(done) < len(todo) else ("end", None)
            if kind == "press":
                for key in step.keys[:-1]:
                    xdo(x, "key", key)
                xdo(x, "keydown" if step.hold else "key", step.keys[-1])
            elif kind == "release":
                xdo(x, "keyup", step.keys[-1])
            done.append(step)

        code, errors = run_window_script(x, exe, path, folder, 1, on_dump)
        last = done[-1].what if done and done[-1] else "the end"
        c.check(code == 0, "the keypad played every row", "exit code %s; the last row: %s\n%s" % (code, last,
                                                                                             errors.strip()))
        c.check(len(done) == len(todo), "the script reached every row", "%d of %d" % (len(done), len(todo)))
    return c.finish("the keypad in the window")


def dry_run(exe, program_dir):
    with program_copy(program_dir, "veldran-keypad-") as folder:
        path = os.path.join(folder, "keypad.vscn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script(True))
        run = subprocess.run([exe, "--headless", "--script", path, "--data-dir", folder, "-m", "-w"],
                             capture_output=True, text=True, timeout=300)
        print(run.stderr.strip())
        print("exit code %d after %d dumped lines" % (run.returncode, run.stdout.count('{"tick"')))
        return run.returncode


if __name__ == "__main__":
    if sys.argv[1] == "--headless":
        sys.exit(dry_run(sys.argv[2], sys.argv[3]))
    sys.exit(play(sys.argv[1], sys.argv[2]))
