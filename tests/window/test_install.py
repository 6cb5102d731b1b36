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

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from checks import Checks  # noqa: E402

checks = Checks(verbose=True)
SCRIPT = """\
call Read_Dat_Record 0 1
call Read_Dat_Record 1 1
expect MsgBox.Count == 0
expect WorkStatus.Name != ""
expect WorkStatus.Waza.Name != ""
call Save_File_Name
"""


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
    checks.check(lines[:1] == ["[Desktop Entry]"], "the desktop entry starts with its group", lines[:1])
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
    checks.check(not missing, "the program folder is installed whole", missing)
    checks.check(not os.path.exists(os.path.join(lib, "savedata.svd")), "no save file is installed")
    for name in ("veldran", "veldran-tool"):
        link = os.path.join(prefix, "bin", name)
        checks.check(os.path.realpath(link) == os.path.realpath(os.path.join(lib, name)), "bin/%s leads to the program folder" % name, os.path.realpath(link))
    keys = desktop_entry(os.path.join(prefix, "share", "applications", "veldran.desktop"))
    for key, value in (("Type", "Application"), ("Name", "VELDRAN"), ("Exec", "veldran"), ("Icon", "veldran"),
                       ("Terminal", "false")):
        checks.check(keys.get(key) == value, "desktop entry %s=%s" % (key, value), keys.get(key))
    checks.check("Game" in keys.get("Categories", "").split(";"), "desktop entry is in the Game category")
    for size in (32, 64, 128, 256):
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "veldran.png")
        checks.check(png_size(icon) == (size, size), "icon %d x %d" % (size, size), png_size(icon))
    for key in ("Name", "GenericName", "Comment", "Keywords"):
        for language in ("ja", "en"):
            checks.check(bool(keys.get("%s[%s]" % (key, language))), "desktop entry %s[%s]" % (key, language))
        checks.check(keys.get(key) == keys.get(key + "[en]"), "desktop entry %s without a language is the English one" % key,
                     (keys.get(key), keys.get(key + "[en]")))
    checks.check(keys.get("Comment[ja]", "").endswith("RPG"), "the desktop entry's Japanese comment is Japanese",
                 keys.get("Comment[ja]"))
    if shutil.which("desktop-file-validate"):
        result = run(["desktop-file-validate", os.path.join(prefix, "share", "applications", "veldran.desktop")])
        checks.check(result.returncode == 0 and not result.stdout.strip(), "desktop-file-validate finds nothing",
                     result.stdout + result.stderr)
    # The manual page: English where no language is asked for, Japanese in share/man/ja (its
    # headings looked for: a text line has break points between its characters).
    pages = {"": ("OPTIONS", "The language of this run"), "ja": ("オプション", "ゲームコントローラー")}
    for language, words in pages.items():
        man = os.path.join(prefix, "share", "man", language, "man6", "veldran.6")
        text = open(man, encoding="utf-8").read() if os.path.exists(man) else ""
        what = "the %s manual page" % (language or "default")
        title = next((line for line in text.splitlines() if not line.startswith('.\\"')), "")
        checks.check(title.startswith(".TH VELDRAN 6"), what + " is section 6", title)
        for word in words + ("\\-\\-fullscreen", "\\-\\-lang", "Alt+Enter", "F12", "XDG_DATA_HOME"):
            checks.check(word in text, "%s tells of %s" % (what, word))
        if shutil.which("groff"):
            result = run(["groff", "-k", "-man", "-Tutf8", "-ww", "-z", man])
            checks.check(result.returncode == 0 and not result.stderr, what + " formats without warnings", result.stderr)


def check_launcher(prefix, scratch):
    launcher = os.path.join(prefix, "bin", "veldran")
    result = run([launcher, "--version"])
    checks.check(result.returncode == 0 and result.stdout.startswith("veldran "), "the launcher answers --version", (result.returncode, result.stdout, result.stderr))
    result = run([launcher, "--help"])
    checks.check(result.returncode == 0 and "--fullscreen" in result.stdout, "--help tells of --fullscreen", result.stdout)
    script = os.path.join(scratch, "installed.vscn")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    os.chmod(scratch, 0o755)
    os.chmod(script, 0o644)
    result = run([launcher, "--headless", "--script", script], cwd="/")
    lib = os.path.join(prefix, "lib", "veldran")
    checks.check(result.returncode == 0, "the launcher plays a headless script with the installed data", (result.returncode, result.stdout, result.stderr))
    checks.check('"result":"%s/savedata.svd"' % lib in result.stdout, "a copy whose folder can be written keeps its save there", result.stdout)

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
    checks.check(result.returncode == 0, "run as nobody, the installed game plays the script", (result.returncode, result.stdout, result.stderr))
    checks.check('"result":"%s/veldran/savedata.svd"' % data in result.stdout, "run as nobody, its save lives in $XDG_DATA_HOME/veldran", result.stdout)
    checks.check(os.path.isdir(os.path.join(data, "veldran")), "and that folder was made")


def main():
    build = sys.argv[2]
    # Under /tmp, which every user can reach, for the run as nobody.
    with tempfile.TemporaryDirectory(dir="/tmp" if os.path.isdir("/tmp") else None) as scratch:
        prefix = os.path.join(scratch, "prefix")
        result = run(["cmake", "--install", build, "--prefix", prefix])
        checks.check(result.returncode == 0, "cmake --install succeeds", result.stdout + result.stderr)
        if result.returncode == 0:
            os.chmod(scratch, 0o755)  # the run as nobody needs to reach the prefix
            check_files(prefix, build)
            check_launcher(prefix, scratch)
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
