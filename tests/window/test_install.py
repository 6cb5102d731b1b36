#!/usr/bin/env python3
"""`cmake --install` into a scratch prefix: the program folder, the launchers, the desktop
entry, the icons and the manual page are there, and the installed launcher runs the game.

Run with the game's executable and the build folder (the program folder is the build folder).
An installed copy's folder is not the player's to write: run as an ordinary user (nobody),
the installed game keeps its save in $XDG_DATA_HOME/veldran instead.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

checks = []
SCRIPT = """\
call Read_Dat_Record 0 1
call Read_Dat_Record 1 1
expect MsgBox.Count == 0
expect WorkStatus.Name != ""
expect WorkStatus.Waza.Name != ""
call Save_File_Name
"""


def check(name, ok, detail=""):
    checks.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)))


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def desktop_entry(path):
    keys = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    check("the desktop entry starts with its group", lines[:1] == ["[Desktop Entry]"], lines[:1])
    for line in lines[1:]:
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key] = value
    return keys


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)


def check_files(prefix, build):
    lib = os.path.join(prefix, "lib", "veldran")
    wanted = ["veldran", "veldran-tool", "Teki.dat", "Waza.dat", "敵キャラデータ.csv", "わざデータ.csv"]
    wanted += ["bgm%d.mid" % n for n in range(10)]
    # The pieces' recordings, which the build makes where it finds a soundfont (as CI's has).
    wanted += ["bgm%d.ogg" % n for n in range(10) if os.path.exists(os.path.join(build, "bgm%d.ogg" % n))]
    missing = [name for name in wanted if not os.path.isfile(os.path.join(lib, name))]
    check("the program folder is installed whole", not missing, missing)
    check("no save file is installed", not os.path.exists(os.path.join(lib, "savedata.svd")))
    for name in ("veldran", "veldran-tool"):
        link = os.path.join(prefix, "bin", name)
        check("bin/%s leads to the program folder" % name,
              os.path.realpath(link) == os.path.realpath(os.path.join(lib, name)), os.path.realpath(link))
    keys = desktop_entry(os.path.join(prefix, "share", "applications", "veldran.desktop"))
    for key, value in (("Type", "Application"), ("Name", "VELDRAN"), ("Exec", "veldran"), ("Icon", "veldran"),
                       ("Terminal", "false")):
        check("desktop entry %s=%s" % (key, value), keys.get(key) == value, keys.get(key))
    check("desktop entry is in the Game category", "Game" in keys.get("Categories", "").split(";"))
    for size in (32, 64, 128, 256):
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "veldran.png")
        check("icon %d x %d" % (size, size), png_size(icon) == (size, size), png_size(icon))
    man = os.path.join(prefix, "share", "man", "man6", "veldran.6")
    text = open(man, encoding="utf-8").read() if os.path.exists(man) else ""
    check("the manual page is section 6", text.startswith(".TH VELDRAN 6"), text[:20])
    for word in ("\\-\\-fullscreen", "Alt+Enter", "F12", "XDG_DATA_HOME"):
        check("the manual page tells of %s" % word, word in text)
    if shutil.which("groff"):
        result = run(["groff", "-man", "-ww", "-z", man])
        check("the manual page formats without warnings", result.returncode == 0 and not result.stderr,
              result.stderr)


def check_launcher(prefix, scratch):
    launcher = os.path.join(prefix, "bin", "veldran")
    result = run([launcher, "--version"])
    check("the launcher answers --version", result.returncode == 0 and result.stdout.startswith("veldran "),
          (result.returncode, result.stdout, result.stderr))
    result = run([launcher, "--help"])
    check("--help tells of --fullscreen", result.returncode == 0 and "--fullscreen" in result.stdout, result.stdout)
    script = os.path.join(scratch, "installed.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    os.chmod(scratch, 0o755)
    os.chmod(script, 0o644)
    result = run([launcher, "--headless", "--script", script], cwd="/")
    lib = os.path.join(prefix, "lib", "veldran")
    check("the launcher plays a headless script with the installed data", result.returncode == 0,
          (result.returncode, result.stdout, result.stderr))
    check("a copy whose folder can be written keeps its save there",
          '"result":"%s/savedata.svd"' % lib in result.stdout, result.stdout)

    # An ordinary user cannot write the installed folder: the save goes to the data folder.
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        print("note: not root or no setpriv; the run as another user is left out")
        return
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    os.chmod(home, 0o777)
    data = os.path.join(home, "data")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=data)
    env.pop("XDG_CACHE_HOME", None)
    result = run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", launcher, "--headless",
                  "--script", script], cwd="/", env=env)
    check("run as nobody, the installed game plays the script", result.returncode == 0,
          (result.returncode, result.stdout, result.stderr))
    check("run as nobody, its save lives in $XDG_DATA_HOME/veldran",
          '"result":"%s/veldran/savedata.svd"' % data in result.stdout, result.stdout)
    check("and that folder was made", os.path.isdir(os.path.join(data, "veldran")))


def main():
    build = sys.argv[2]
    # Under /tmp, which every user can reach, for the run as nobody.
    with tempfile.TemporaryDirectory(dir="/tmp" if os.path.isdir("/tmp") else None) as scratch:
        prefix = os.path.join(scratch, "prefix")
        result = run(["cmake", "--install", build, "--prefix", prefix])
        check("cmake --install succeeds", result.returncode == 0, result.stdout + result.stderr)
        if result.returncode == 0:
            os.chmod(scratch, 0o755)  # the run as nobody needs to reach the prefix
            check_files(prefix, build)
            check_launcher(prefix, scratch)
    failed = checks.count(False)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
