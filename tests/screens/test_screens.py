#!/usr/bin/env python3
"""The README's screens: the game shows what its pictures in docs/screens/ show, pixel for
pixel, and every screen script plays in every shipped language.

    python3 tests/screens/test_screens.py --build <build folder>

1. tools/make_screenshots.py plays every script of docs/screens/scripts/ in Japanese into a
   scratch folder; each picture is compared with docs/screens/NAME.png, pixel for pixel.
2. The same scripts play in each language of data/po/ and write every picture; where
   docs/screens/LANGUAGE/ holds that language's pictures, each is compared with its own.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "lib"))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import png  # noqa: E402
from checks import Checks  # noqa: E402

SCREENS = os.path.join(ROOT, "docs", "screens")
MAKER = os.path.join(ROOT, "tools", "make_screenshots.py")
SHOWN_DIFFERENCES = 5


def make(build, language, out):
    return subprocess.run([sys.executable, MAKER, "--build", build, "--lang", language, "--out", out],
                          capture_output=True, text=True, timeout=600)


def differences(expected, actual):
    """Where two pictures differ: a list of texts, empty when they are the same."""
    ew, eh, erows = png.read(expected)
    aw, ah, arows = png.read(actual)
    if (ew, eh) != (aw, ah):
        return ["%d x %d instead of %d x %d" % (aw, ah, ew, eh)]
    found = [(x, y) for y in range(eh) for x in range(ew) if erows[y][x] != arows[y][x]]
    shown = ["(%d, %d) is %s instead of %s" % (x, y, arows[y][x], erows[y][x]) for x, y in found[:SHOWN_DIFFERENCES]]
    return ["%d pixels differ" % len(found)] + shown if found else []


def compare(c, shown, out, pictures, prefix):
    """Each of `pictures` in the folder `shown` against the one just made in `out`."""
    for name in pictures:
        made = os.path.join(out, name)
        if not c.check(os.path.exists(made), prefix + name + " is played by a screen script"):
            continue
        found = differences(os.path.join(shown, name), made)
        c.check(not found, prefix + name + " is the same picture, pixel for pixel", "\n".join(found))


def languages():
    return sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(ROOT, "data", "po", "*.po")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    c = Checks()
    with tempfile.TemporaryDirectory(prefix="veldran-screens-test-") as tmp:
        out = os.path.join(tmp, "ja")
        r = make(args.build, "ja", out)
        c.check(r.returncode == 0, "every screen script plays in Japanese", r.stdout + r.stderr)
        pictures = sorted(os.path.basename(p) for p in glob.glob(os.path.join(SCREENS, "*.png")))
        c.check(len(pictures) > 10, "docs/screens/ holds the README's pictures", pictures)
        compare(c, SCREENS, out, pictures, "")
        for language in languages():
            out = os.path.join(tmp, language)
            r = make(args.build, language, out)
            c.check(r.returncode == 0, "every screen script plays in " + language, r.stdout + r.stderr)
            made = sorted(os.listdir(out)) if os.path.isdir(out) else []
            c.check(made == pictures, "the scripts show every screen in " + language, made)
            shown = os.path.join(SCREENS, language)
            if os.path.isdir(shown):
                compare(c, shown, out, sorted(n for n in os.listdir(shown) if n.endswith(".png")), language + "/")
    sys.exit(c.finish("test_screens.py"))


if __name__ == "__main__":
    main()
