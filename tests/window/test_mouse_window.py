#!/usr/bin/env python3
"""The mouse in the real window: real X pointer clicks (xdotool) at places of the picture.

A click on the title goes on, a click on "つづきから" chooses it; on the map the I key opens the
shop (the map itself takes keys), and from there everything is clicked: a line of the price
list moves the cursor, a second click on it asks for the item, "買う" buys it, her talk pages
turn at a click, and "いりません" clicked twice and a last click leave the shop.  The message
boxes are answered by the script.

Each row of the table below becomes a few lines of a window script (the hidden --window-script
option): wait until the game is ready, print a line, wait until the click shows its effect.
The test answers each printed line with the row's click (or key).

    python3 tests/window/test_mouse_window.py VELDRAN PROGRAM_DIR
    python3 tests/window/test_mouse_window.py --headless VELDRAN PROGRAM_DIR   (the rows by the
        runner's clickat instead, a dry run of the table in seconds)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script, xdo  # noqa: E402
from xvfb import Xvfb  # noqa: E402

TIMEOUT_MS = 10000
ON_MAP = ("Timer3.Enabled == -1", "Busy == 0", "GameProgress.InputLock == 0")
TYPED = ("ShopBusy == 0",)
# The middle of the shop's menu line n (its rows start at y 30 + (n + 2) x 12.75), on its label.
LINE_Y = [62, 74, 87, 100, 112, 125, 138, 151, 164]
LABEL_X = 60
# The price list after the purchase, and the description of line 3 typed below it: the shop is
# back at its menu (until then she types, and a click would be lost).
MENU_AT_0EN = ("手持ち:0en\\n\\nいりません\\nHP/WP全回復:   20en\\n敵が300歩出ない:  800en\\n現MAP全表示: 1000en\\n"
               "HP限界1レベル分増加:  800en\\nWP限界1レベル分増加: 1600en\\nOFE1レベル分増加: 2000en\\n"
               "DEF1レベル分増加: 2000en\\nレベルアップ: 7000en\\n→\\n今いるステージのマップを全部見えるようにするわ♪\\n"
               "これでボスまで迷わないわね。\\n…でも、マップを楽しむ位の余裕は欲しいかも。")
BUY = (250, 188)      # "買う"
TALK_BOX = (170, 230)  # her text box at the foot of the panel


class Click:
    """A click at (x, y) of the picture, or the key `key` (xdotool's name / the runner's);
    `setup` lines run and `ready` holds before, `proof` after."""
    def __init__(self, what, at, *proof, ready=(), setup=(), key=None):
        self.what, self.at, self.proof, self.ready, self.setup, self.key = what, at, proof, ready, setup, key


STEPS = [
    Click("a click on the title goes on", (170, 130), "OpeningState == 3",
          setup=('until MsgBox.Text contains "-m" timeout %d' % TIMEOUT_MS, "click MsgBox.OK"),
          ready=("OpeningState == 1",)),
    Click("a click on つづきから chooses it", (150, 130), 'MsgBox.Text contains "セーブデータが存在しません。"',
          ready=("MenuEntry(1).Visible == -1",)),
    Click("I opens the shop", None, "ShopMode == 1", *TYPED, key=("i", "I"),
          setup=("click MsgBox.OK", "set Chara(0).Money 1000"), ready=ON_MAP),
    Click("a click on 現MAP全表示 moves the cursor there", (LABEL_X, LINE_Y[3]), "ShopCursor == 3",
          'Status.Text contains "…でも、マップを楽しむ位の余裕は欲しいかも。"', *TYPED, "ShopConfirm(0) == 0"),
    Click("a second click asks for it", (LABEL_X, LINE_Y[3]), "ShopConfirm(0) == 1",
          'Status.Text contains "お金なら足りるわね…どう？これ選んでみる？"', *TYPED),
    Click("買う", BUY, "ShopConfirm(3) == 1"),
    Click("her first page turns at a click on a line", (LABEL_X, LINE_Y[5]),
          'Status.Text contains "この階のマップがよくわかった。\\n▼"', "ShopConfirm(3) == 1"),
    Click("her last page turns", TALK_BOX, 'Status.Text contains "%s"' % MENU_AT_0EN, *TYPED, "ShopCursor == 3",
          "AutoMap(20,20,1) == 1"),
    Click("a click on いりません moves the cursor there", (LABEL_X, LINE_Y[0]), "ShopCursor == 0",
          'Status.Text contains "あら、もう出ちゃうの？"', *TYPED),
    Click("a second click says goodbye", (LABEL_X, LINE_Y[0]), "ShopLeave == 1", *TYPED),
    Click("a click on her farewell closes the shop", TALK_BOX, "ShopMode == 0", "Status.Visible == 0", *ON_MAP),
]


def script(headless):
    lines = []
    for step in STEPS:
        lines += list(step.setup)
        lines += ["until %s timeout %d" % (c, TIMEOUT_MS) for c in step.ready]
        lines.append("dump Tick")
        if headless:
            lines.append("press " + step.key[1] if step.key else "clickat %d %d" % step.at)
        lines += ["until %s timeout %d" % (c, TIMEOUT_MS) for c in step.proof]
    lines.append("dump Tick")
    return "\n".join(lines) + "\n"


def play(exe, program_dir):
    c = Checks()
    with program_copy(program_dir, "veldran-mouse-") as folder, Xvfb() as x:
        path = os.path.join(folder, "mouse.vscn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script(False))
        done = []

        def on_dump(_line):
            step = STEPS[len(done)] if len(done) < len(STEPS) else None
            if step and step.key:
                xdo(x, "key", step.key[0])
            elif step:
                window = xdo(x, "search", "--name", "VELDRAN").split()[0]
                xdo(x, "mousemove", "--window", window, str(step.at[0]), str(step.at[1]))
                xdo(x, "click", "1")
            done.append(step)

        code, errors = run_window_script(x, exe, path, folder, 1, on_dump)
        last = done[-1].what if done and done[-1] else "the end"
        c.check(code == 0, "the mouse played every row", "exit code %s; the last row: %s\n%s" % (code, last,
                                                                                            errors.strip()))
        c.check(len(done) == len(STEPS) + 1, "the script reached every row", "%d of %d" % (len(done), len(STEPS)))
    return c.finish("the mouse in the window")


def dry_run(exe, program_dir):
    with program_copy(program_dir, "veldran-mouse-") as folder:
        path = os.path.join(folder, "mouse.vscn")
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
