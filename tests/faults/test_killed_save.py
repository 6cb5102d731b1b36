#!/usr/bin/env python3
"""The game killed in the middle of saving: afterwards the save file holds either the save
before or the new one, and it loads intact; never a broken one.

  python3 tests/faults/test_killed_save.py EXE PROGRAM_DIR

The game saves again and again (a scenario script: a new amount of money, S, Yes, OK) and is
killed with SIGKILL at moments spread over the run (fixed seed); each time the game is then
started on the same folder and loads the save.  The amounts say which save was loaded: the
last one completed before the kill or the one being written.
"""
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faultlib  # noqa: E402

SAVES_PER_RUN = 150
KILLS = 16

LOAD = faultlib.MAP_NOW + """press L
until MsgBox.Text == "ろ～どしてもいいですか？" timeout 3000
click MsgBox.Yes
until MsgBox.Text == "ろ～どかんりょう！" timeout 5000
click MsgBox.OK
until ConfigWaku.Visible == 0 timeout 5000
dump Chara(0).Money
"""


def saving_script(base):
    """Saves SAVES_PER_RUN times, the money base + i in save i; prints each amount once saved."""
    lines = [faultlib.MAP_NOW]
    for i in range(SAVES_PER_RUN):
        lines.append("""set Chara(0).Money %d
press S
until MsgBox.Text == "せ～ぶしてもいいですか？" timeout 3000
click MsgBox.Yes
until MsgBox.Text == "せ～ぶかんりょう！" timeout 5000
click MsgBox.OK
dump Chara(0).Money
wait 20
""" % (base + i))
    return "".join(lines)


def start_saving(exe, folder, base):
    script = os.path.join(folder, "save_loop.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(saving_script(base))
    return subprocess.Popen([exe, "--headless", "--data-dir", folder, "--script", script],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=folder)


def saved_amounts(out):
    return [int(m) for m in re.findall(r'"Chara\(0\)\.Money":(\d+)', out)]


def load_money(checks, exe, folder, what):
    run = faultlib.run_game(exe, folder, LOAD)
    if not faultlib.ended_cleanly(checks, run, what):
        return None
    amounts = saved_amounts(run.out)
    return amounts[-1] if amounts else None


def main():
    exe, program_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    checks = faultlib.Checks()
    folder = faultlib.program_folder(program_dir)
    dice = random.Random(12)
    try:
        # One whole run first: it saves every time, and it shows how long a run takes here.
        started = time.monotonic()
        game = start_saving(exe, folder, 1000)
        out, err = game.communicate(timeout=faultlib.RUN_TIMEOUT)
        run_seconds = time.monotonic() - started
        whole = saved_amounts(out)
        checks.check(game.returncode == 0 and whole == list(range(1000, 1000 + SAVES_PER_RUN)),
                     "a run saves %d times" % SAVES_PER_RUN, "exit %s\n%s" % (game.returncode, err[-2000:]))
        last = 1000 + SAVES_PER_RUN - 1
        checks.check(load_money(checks, exe, folder, "  (its last save loads)") == last, "  the last save is the one loaded")
        for k in range(KILLS):
            base = (k + 2) * 1000
            game = start_saving(exe, folder, base)
            time.sleep(dice.uniform(0.0, run_seconds))
            game.send_signal(signal.SIGKILL)
            out, _ = game.communicate()
            done = saved_amounts(out)  # the saves reported complete before the kill
            if done:
                last = done[-1]
            money = load_money(checks, exe, folder, "kill %d after %d saves: the save loads intact" % (k + 1, len(done)))
            being_written = last + 1 if done else base
            checks.check(money in (last, being_written),
                         "  it is the last completed save or the one being written",
                         "loaded %s; last completed %s" % (money, last))
            if money is not None:
                last = money
        # A killed save leaves its temporary; the next save clears it, so they do not pile up.
        strays = glob.glob(os.path.join(folder, "savedata.svd.*.tmp"))
        checks.check(len(strays) <= 1, "the temporaries of killed saves do not pile up (at most the last one's)", str(strays))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return checks.finish("test_killed_save.py")


if __name__ == "__main__":
    sys.exit(main())
