#!/usr/bin/env python3
"""Paths that are not plain files, and a second game in the program folder: each is said in
one clear line and nothing is lost; never a hang, a crash or a file replaced that was no file.

  python3 tests/faults/test_outside_paths.py EXE PROGRAM_DIR

  - --script a directory or a FIFO, an include of a FIFO: refused with the reason, exit 2;
  - --settings a FIFO, a directory, /dev/zero, a device node (as root), a file longer than the
    reader takes: one line at the start, the game plays with the defaults, a change on the
    settings screen is refused there ("保存できません：...", "Not saved: ..." in English) and the
    path is left as it was;
  - --settings a symbolic link into a dotfiles folder: the change goes to the real file and
    the link stays;
  - a settings value left empty before a comment, and a broken section header: the file keeps
    the player's lines and reads back at the next start without a complaint about them;
  - bgm0.mid a FIFO: one line, the piece stays silent, the opening plays on;
  - another game holding the program folder: a save says so in its box and in one line
    that the folder is in use; the old save stays.
"""
import fcntl
import os
import shutil
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faultlib  # noqa: E402

SCRIPT_REFUSED = 2  # the runner's exit code for a script it cannot read

# The settings screen: the effects volume a step down, then closed by Escape.
CHANGE_A_SETTING = """until OpeningState == 1 timeout 5000
press F1
press Down
press Down
press Down
press Left
expect Settings.EffectsVolume == 90
press Escape
"""

REFUSED_ON_THE_SCREEN = CHANGE_A_SETTING + """expect Settings.Open == 1
expect Settings.Message contains "保存できません："
press Escape
expect Settings.Open == 0
"""

SAVE_REFUSED = faultlib.MAP_NOW + """press S
until MsgBox.Count == 1 timeout 3000
expect MsgBox.Text == "ほかの VELDRAN が同じフォルダで動いているので、せ～ぶできません。"
click MsgBox.OK
wait 100
expect MsgBox.Count == 1
"""


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def new_folder(program_dir, scratch, name, leave_out=()):
    into = os.path.join(scratch, name)
    os.makedirs(into)
    return faultlib.program_folder(program_dir, leave_out, into=into)


def scripts(checks, exe, program_dir, scratch):
    folder = new_folder(program_dir, scratch, "program")
    os.makedirs(os.path.join(scratch, "a_folder.vscn"))
    fifo = os.path.join(scratch, "fifo.vscn")
    os.mkfifo(fifo)
    includer = os.path.join(scratch, "includes_the_fifo.vscn")
    write(includer, b"include fifo.vscn\n")
    cases = [("a directory given as the script", os.path.join(scratch, "a_folder.vscn"), "is a directory, not a file"),
             ("a FIFO given as the script", fifo, "is a FIFO (a named pipe), not a file"),
             ("an include of a FIFO", includer, "cannot read the included file")]
    for what, script, says in cases:
        run = faultlib.run_game(exe, folder, None, ["--script", script])
        ok = run.code == SCRIPT_REFUSED and not run.timed_out and says in run.err
        checks.check(ok, "%s is refused with the reason (exit %d)" % (what, SCRIPT_REFUSED), run.describe())


def settings_not_files(checks, exe, program_dir, scratch):
    folder = new_folder(program_dir, scratch, "program2")
    fifo = os.path.join(scratch, "fifo.ini")
    os.mkfifo(fifo)
    os.makedirs(os.path.join(scratch, "folder.ini", "inside"))
    big = os.path.join(scratch, "big.ini")
    write(big, b"[sound]\neffects_volume = 50\n" + b";" * (1 << 20))
    cases = [("a FIFO", fifo, "is a FIFO"), ("a directory", os.path.join(scratch, "folder.ini"), "is a directory"),
             ("/dev/zero", "/dev/zero", "is a device"), ("a file over a megabyte", big, "longer than the 1048576 bytes")]
    node = os.path.join(scratch, "null")
    if os.geteuid() == 0:  # only root can make a device node, and only root could replace /dev/null
        os.mknod(node, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        cases.append(("a device node", node, "is a device"))
    else:
        print("skip a device node as the settings file: only root can make one")
    for what, path, says in cases:
        before = os.lstat(path)
        run = faultlib.run_game(exe, folder, REFUSED_ON_THE_SCREEN, ["--settings", path])
        faultlib.ended_cleanly(checks, run, "--settings %s: the game plays, the change is refused on the screen" % what)
        lines = [line for line in run.err.splitlines() if says in line]
        checks.check(len(lines) == 3 and "the default settings are used and the file is not written" in lines[0]
                     and all("the settings are not saved" in line for line in lines[1:]),
                     "  said at the start, and at both closes of the screen that could not save", run.err[-1500:])
        after = os.lstat(path)
        checks.check(stat.S_IFMT(after.st_mode) == stat.S_IFMT(before.st_mode) and after.st_ino == before.st_ino,
                     "  the path is what it was")
    checks.check(os.path.getsize(big) == 28 + (1 << 20), "  the long file is not written over")


def settings_kept(checks, exe, program_dir, scratch):
    folder = new_folder(program_dir, scratch, "program3")
    dotfiles = os.path.join(scratch, "dotfiles")
    os.makedirs(dotfiles)
    real = os.path.join(dotfiles, "veldran.ini")
    player = b"; mine\n[keys]\nstatus = ; was F\n[window\nscale = 3\n"
    write(real, player)
    link = os.path.join(scratch, "settings.ini")
    os.symlink(real, link)
    run = faultlib.run_game(exe, folder, CHANGE_A_SETTING + "expect Settings.Open == 0\n", ["--settings", link])
    faultlib.ended_cleanly(checks, run, "--settings a link into a dotfiles folder: the change is saved")
    checks.check(os.path.islink(link) and os.readlink(link) == real, "  the link stays a link")
    written = read(real)
    checks.check(written.startswith(player) and b"effects_volume = 90" in written,
                 "  the real file has the change, after the player's lines exactly as they were", written.decode())
    again = faultlib.run_game(exe, folder, "expect Settings.EffectsVolume == 90\n", ["--settings", link])
    faultlib.ended_cleanly(checks, again, "  the next start reads the change back")
    checks.check("effects_volume" not in again.err and again.err.count("\n") == run.err.count("\n"),
                 "  and says nothing new about the file", again.err)


def music_fifo(checks, exe, program_dir, scratch):
    folder = new_folder(program_dir, scratch, "program4", ("bgm0.mid",))
    os.mkfifo(os.path.join(folder, "bgm0.mid"))
    run = faultlib.run_game(exe, folder, "until OpeningState == 1 timeout 5000\nwait 3000\n")
    faultlib.ended_cleanly(checks, run, "bgm0.mid a FIFO: the opening plays on")
    checks.check(run.err.count("bgm0.mid is a FIFO (a named pipe), not a file; that piece stays silent") >= 1,
                 "  the piece is named with what is wrong", run.err[-1500:])


def second_game(checks, exe, program_dir, scratch):
    folder = new_folder(program_dir, scratch, "program5")
    old = b"an old save, which must stay"
    write(os.path.join(folder, "savedata.svd"), old)
    # The other game: flock on the folder's lock file, as a running game holds it.
    with open(os.path.join(folder, ".veldran.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        run = faultlib.run_game(exe, folder, SAVE_REFUSED)
    faultlib.ended_cleanly(checks, run, "a second game in the folder: its save is refused in a box")
    busy = [line for line in run.err.splitlines() if "another VELDRAN is running in" in line]
    checks.check(len(busy) == 1, "  one line, at the save (a headless run takes the folder only to save)",
                 run.err[-1500:])
    checks.check(read(os.path.join(folder, "savedata.svd")) == old, "  the old save is unchanged")


def main():
    exe, program_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    checks = faultlib.Checks()
    scratch = tempfile.mkdtemp(prefix="veldran-fault-paths-")
    try:
        scripts(checks, exe, program_dir, scratch)
        settings_not_files(checks, exe, program_dir, scratch)
        settings_kept(checks, exe, program_dir, scratch)
        music_fifo(checks, exe, program_dir, scratch)
        second_game(checks, exe, program_dir, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return checks.finish("test_outside_paths.py")


if __name__ == "__main__":
    sys.exit(main())
