#!/usr/bin/env python3
"""An arrow key held on the real keyboard, under a private X server, walks her into the stairs
up: the guardian's scene opens while the key is still down and the X server's auto-repeat goes
on sending it, yet the scene's first page waits for a press of its own.

The script (through the hidden --window-script option) reaches the map by the test controller
the window plugs in, puts her beside the stairs of floor 1 and prints a line; xdotool then holds
Right for six seconds.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy, run_window_script, xdo  # noqa: E402
from xvfb import Xvfb  # noqa: E402

SCRIPT = """\
until MsgBox.Text contains "-m" timeout 10000
pad A
until OpeningState == 1 timeout 5000
pad A
until OpeningState == 3 timeout 5000
pad DPadDown
until MenuCursor == 1 timeout 2000
pad A
until MsgBox.Text contains "セーブデータが存在しません。" timeout 5000
pad A
until Timer3.Enabled == -1 timeout 5000
set GameProgress.PosX 84
set GameProgress.PosY 9
set GameProgress.EncounterLeft 100
call After_Step
dump GameProgress.PosX
until Message.Visible == -1 timeout 10000
wait 5000
expect PageWait == 1
expect Record.Number == 6
expect bunbun.Caption contains "兵隊長「待てい！"
"""
c = Checks(verbose=True)


def play(x, exe, folder):
    script = os.path.join(folder, "held_key.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    held = []

    def on_dump(line):
        xdo(x, "keydown", "Right")
        time.sleep(6)
        xdo(x, "keyup", "Right")
        held.append(line)

    code, errors = run_window_script(x, exe, script, folder, 1, on_dump, seconds=60)
    c.check(len(held) == 1, "Right was held beside the stairs")
    c.check(code == 0, "the guardian's first page still waited after five seconds of the held key", code)
    if code != 0:
        print(errors)


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with program_copy(program_dir, "veldran-held-") as folder, Xvfb() as x:
        play(x, exe, folder)
    sys.exit(c.finish())


if __name__ == "__main__":
    main()
