#!/usr/bin/env python3
"""Missing files beside the program: each gives a clear message, and the game goes on (or,
for the font, stops at once with a message naming what to install); never a crash or a hang.

  python3 tests/faults/test_missing_files.py EXE PROGRAM_DIR

  - no Teki.dat: the battle shows the read error once and is fought with the stand-in enemy;
  - no Waza.dat: the skill list shows the read error once and the battle goes on;
  - no music files: one line per piece on stderr; the title, a new game and a battle run silent;
  - no font: the game says which font and package are missing and exits 1.
A missing soundfont is covered by tests/window/test_audio_disk.py (only the window plays music).
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faultlib  # noqa: E402

# From a step that runs out the count-down to the map again, through one won battle (no
# experience, so no level-up pages its text).
WIN_BATTLE = """set Chara(1).HP 1
set Chara(1).Exp 0
set Chara(0).Ofe 300
click Command9(0)
until MenuState == 3 timeout 3000
until GaugePower >= 40 timeout 3000
click Command9(0)
until MenuState == 80 timeout 60000
until Command9(0).Guarded == 0 timeout 1000
click Command9(0)
until Timer3.Enabled == -1 timeout 20000
expect waku.Visible == 0
"""

NO_ENEMY_FILE = faultlib.MAP_NOW + """set EncounterLeft 1
down Right
until MsgBox.Text == "読み込みエラーです！" timeout 5000
up Right
click MsgBox.OK
until BattlePhase == 1 timeout 10000
expect Chara(1).Name == "兵士A"
""" + WIN_BATTLE + """expect MsgBox.Count == 1
"""

NO_SKILL_FILE = faultlib.MAP_NOW + """set EncounterLeft 1
down Right
until BattlePhase == 1 timeout 10000
up Right
click Command9(1)
until MsgBox.Text == "読み込みエラーです！" timeout 5000
click MsgBox.OK
wait 1500
expect MenuState == 0
expect Command9(0).Caption == "こうげき"
click Command9(1)
wait 1500
expect MsgBox.Count == 1
expect MenuState == 0
""" + WIN_BATTLE

# The real opening, a new game and a battle: every piece of music is asked for at least once.
NO_MUSIC = """until OpeningState == 1 timeout 5000
press Enter
until OpeningState == 3 timeout 2000
press Down
press Enter
until MsgBox.Count >= 1 timeout 3000
press Escape
until Timer3.Enabled == -1 timeout 5000
set EncounterLeft 1
down Right
until BattlePhase == 1 timeout 10000
up Right
expect BgmNo == 6
""" + WIN_BATTLE + """expect BgmNo == 5
expect Sound.Playing == -1
"""


def main():
    exe, program_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    checks = faultlib.Checks()
    folders = []

    def folder(*leave_out):
        folders.append(faultlib.program_folder(program_dir, leave_out))
        return folders[-1]

    try:
        run = faultlib.run_game(exe, folder("Teki.dat"), NO_ENEMY_FILE, ["--seed", "5"])
        faultlib.ended_cleanly(checks, run, "without Teki.dat the battle reports the read error once and goes on")

        run = faultlib.run_game(exe, folder("Waza.dat"), NO_SKILL_FILE, ["--seed", "5"])
        faultlib.ended_cleanly(checks, run, "without Waza.dat the skill list reports the read error once and the battle goes on")

        run = faultlib.run_game(exe, folder("bgm*.mid"), NO_MUSIC, ["--seed", "5"])
        faultlib.ended_cleanly(checks, run, "without music files the title, a new game and a battle run silent")
        named = all(run.err.count("bgm%d.mid is missing" % i) == 1 for i in range(10))
        checks.check(named, "each missing music file is named once on stderr", run.err[-2000:])

        # A fontconfig that knows no fonts at all: the game's font cannot be found.
        conf_dir = tempfile.mkdtemp(prefix="veldran-fault-fonts-")
        folders.append(conf_dir)
        conf = os.path.join(conf_dir, "fonts.conf")
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                    '<cachedir>%s</cachedir>\n</fontconfig>\n' % conf_dir)
        env = {"FONTCONFIG_FILE": conf, "FONTCONFIG_PATH": conf_dir}
        run = faultlib.run_game(exe, folder(), None, ["--autoplay", "--seed", "1"], env_extra=env)
        faultlib.ended_cleanly(checks, run, "without the font the game stops at once with exit code 1", want_code=1)
        checks.check("IPAGothic" in run.err and "fonts-ipafont-gothic" in run.err,
                     "the message names the font and its package", run.err[-1000:])
    finally:
        for f in folders:
            shutil.rmtree(f, ignore_errors=True)
    return checks.finish("test_missing_files.py")


if __name__ == "__main__":
    sys.exit(main())
