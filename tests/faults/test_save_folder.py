#!/usr/bin/env python3
"""Saving where nothing can be written: the game shows "書き込みエラーです！", keeps the old
save, and that save still loads.

  python3 tests/faults/test_save_folder.py EXE PROGRAM_DIR

  - a read-only program folder (with nowhere else to put the save either): made read-only in
    a way that holds for root too (folder permissions for an ordinary user; for root a
    read-only bind mount, else the immutable attribute, else the game runs as "nobody");
  - a full disk: the program folder on a tiny tmpfs filled to the last block (needs mount
    rights; skipped with the reason otherwise).
Exit 77 when every case had to be skipped.
"""
import glob
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faultlib  # noqa: E402

OLD_MONEY = 777

SAVE_OLD = faultlib.MAP_NOW + """set Chara(0).Money %d
press S
until MsgBox.Text == "せ～ぶしてもいいですか？" timeout 3000
click MsgBox.Yes
until MsgBox.Text == "せ～ぶかんりょう！" timeout 5000
click MsgBox.OK
""" % OLD_MONEY

# Saving fails with the write error; the old save then loads as it was.
SAVE_FAILS_THEN_LOAD = faultlib.MAP_NOW + """set Chara(0).Money 4321
press S
until MsgBox.Text == "せ～ぶしてもいいですか？" timeout 3000
click MsgBox.Yes
until MsgBox.Text == "書き込みエラーです！" timeout 5000
click MsgBox.OK
expect Chara(0).Money == 4321
wait 200
press L
until MsgBox.Text == "ろ～どしてもいいですか？" timeout 3000
click MsgBox.Yes
until MsgBox.Text == "ろ～どかんりょう！" timeout 5000
click MsgBox.OK
until ConfigWaku.Visible == 0 timeout 5000
expect Chara(0).Money == %d
""" % OLD_MONEY


def can_write(folder):
    probe = os.path.join(folder, ".write_probe")
    try:
        with open(probe, "w") as f:
            f.write("x")
            f.flush()
            os.fsync(f.fileno())
    except OSError:
        return False
    os.remove(probe)
    return True


def quiet(cmd):
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


class ReadOnly:
    """Makes `folder` unwritable; `user` is a command prefix when the game must run as
    someone else for it to hold; `how` says which way worked, `undo()` reverses it."""

    def __init__(self, folder):
        self.folder, self.user, self.how, self.undos = folder, None, None, []
        os.chmod(folder, 0o555)
        self.undos.append(lambda: os.chmod(folder, 0o755))
        if not can_write(folder):
            self.how = "folder permissions"
            return
        if quiet(["mount", "--bind", folder, folder]):
            self.undos.append(lambda: quiet(["umount", "-l", folder]))
            if quiet(["mount", "-o", "remount,bind,ro", folder]) and not can_write(folder):
                self.how = "a read-only bind mount"
                return
        if shutil.which("chattr") and quiet(["chattr", "+i", folder]):
            self.undos.append(lambda: quiet(["chattr", "-i", folder]))
            if not can_write(folder):
                self.how = "the immutable attribute"
                return
        setpriv = shutil.which("setpriv")
        try:
            nobody = pwd.getpwnam("nobody")
        except KeyError:
            nobody = None
        if setpriv and nobody:
            self.user = [setpriv, "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]
            if quiet(self.user + ["test", "-w", folder]) is False:
                self.how = "running the game as nobody"
                return
            self.user = None

    def undo(self):
        for u in reversed(self.undos):
            u()


def old_save(checks, exe, folder):
    run = faultlib.run_game(exe, folder, SAVE_OLD)
    ok = faultlib.ended_cleanly(checks, run, "  (the old save is written)")
    return ok and os.path.exists(os.path.join(folder, "savedata.svd"))


def read_only_folder(checks, exe, program_dir):
    folder = faultlib.program_folder(program_dir)
    try:
        if not old_save(checks, exe, folder):
            return True
        before = open(os.path.join(folder, "savedata.svd"), "rb").read()
        guard = ReadOnly(folder)
        try:
            if not guard.how:
                print("skip a read-only program folder: nothing here stops root from writing "
                      "(no bind mount, no immutable attribute, no setpriv)")
                return False
            if guard.user:  # the game must be able to read its folder and the program
                os.chmod(folder, 0o555)
            # Nowhere else to go either: the data folder lies inside the read-only one.
            env = {"XDG_DATA_HOME": os.path.join(folder, "xdg"), "HOME": folder}
            run = faultlib.run_game(exe, folder, SAVE_FAILS_THEN_LOAD, env_extra=env, user=guard.user)
            faultlib.ended_cleanly(checks, run, "a read-only program folder (made so by %s): the write error, "
                                   "and the old save loads" % guard.how)
        finally:
            guard.undo()
        after = open(os.path.join(folder, "savedata.svd"), "rb").read()
        checks.check(after == before, "  the old save file is unchanged byte for byte")
        checks.check(not glob.glob(os.path.join(folder, "savedata.svd.*")), "  no temporary file is left")
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def fill(path):
    """Writes zeros into `path` until the file system has no block left."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError:
        pass
    finally:
        os.close(fd)


def full_disk(checks, exe, program_dir):
    mount_point = tempfile.mkdtemp(prefix="veldran-fault-tmpfs-")
    try:
        if os.geteuid() != 0 or not quiet(["mount", "-t", "tmpfs", "-o", "size=512k,mode=0755", "tmpfs", mount_point]):
            print("skip a full disk: mounting a tmpfs is not permitted here (needs root with mount rights)")
            return False
        try:
            folder = faultlib.program_folder(program_dir, leave_out=("*.mid",), into=mount_point)
            if not old_save(checks, exe, folder):
                return True
            before = open(os.path.join(folder, "savedata.svd"), "rb").read()
            fill(os.path.join(folder, "filler"))
            checks.check(not can_write(folder), "  (the tmpfs is full)")
            run = faultlib.run_game(exe, folder, SAVE_FAILS_THEN_LOAD)
            faultlib.ended_cleanly(checks, run, "a full disk: the write error, and the old save loads")
            after = open(os.path.join(folder, "savedata.svd"), "rb").read()
            checks.check(after == before, "  the old save file is unchanged byte for byte")
            checks.check(not glob.glob(os.path.join(folder, "savedata.svd.*")), "  no temporary file is left")
        finally:
            quiet(["umount", "-l", mount_point])
        return True
    finally:
        shutil.rmtree(mount_point, ignore_errors=True)


def main():
    exe, program_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    checks = faultlib.Checks()
    ran = [read_only_folder(checks, exe, program_dir), full_disk(checks, exe, program_dir)]
    if not any(ran) and not checks.failed:
        return 77
    return checks.finish("test_save_folder.py")


if __name__ == "__main__":
    sys.exit(main())
