#!/usr/bin/env python3
"""Checks the large pictures: battle backgrounds 800-808, black 1000, event pictures 1001-1020.

    python3 tests/content/test_pictures_scenes.py --root <repo> --gen <generated folder>
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from collections import Counter
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

BACKGROUNDS = list(range(800, 809))
EVENTS = list(range(1001, 1021))
BLACK = 1000
SIZES = dict([(n, (353, 261)) for n in BACKGROUNDS] + [(n, (355, 185)) for n in [BLACK] + EVENTS])

MIN_COLOURS = 16        # fewer means a flat, unfinished picture
MAX_COLOURS = 128       # more means the painting left the small pixel-art palette
MAX_ONE_COLOUR = 0.5    # no single colour may cover more than half the picture
MIN_DIFFERENCE = 10.0   # mean per-channel difference between two pictures of one size (0..255)


def load_pictures(checks, pictures_dir, png):
    """Reads every picture; a missing or unreadable one fails its check and is left out."""
    pictures = {}
    for number in sorted(SIZES):
        path = os.path.join(pictures_dir, "%d.png" % number)
        try:
            width, height, rows = png.read(path)
        except (OSError, ValueError) as exc:
            checks.check(False, "%d.png cannot be read: %s" % (number, exc))
            continue
        if checks.check((width, height) == SIZES[number],
                        "%d.png is %d x %d, must be %d x %d" % ((number, width, height) + SIZES[number])):
            pictures[number] = [p for row in rows for p in row]
    return pictures


def check_content(checks, pictures):
    if BLACK in pictures:
        checks.check(set(pictures[BLACK]) == {(0, 0, 0)}, "1000.png must be all black")
    for number in BACKGROUNDS + EVENTS:
        if number not in pictures:
            continue
        pixels = pictures[number]
        counts = Counter(pixels)
        checks.check(MIN_COLOURS <= len(counts) <= MAX_COLOURS,
                     "%d.png has %d colours, wants %d..%d" % (number, len(counts), MIN_COLOURS, MAX_COLOURS))
        share = counts.most_common(1)[0][1] / float(len(pixels))
        checks.check(share <= MAX_ONE_COLOUR, "%d.png is near-uniform: one colour covers %.0f%%" % (number, share * 100))
        # the painter starts from pure black, so a pure-black pixel is a spot no layer covered
        checks.check(counts[(0, 0, 0)] == 0, "%d.png has %d unpainted pure-black pixels" % (number, counts[(0, 0, 0)]))


def mean_difference(a, b):
    step = 7  # a sparse sample is plenty to tell two scenes apart
    total = 0
    for i in range(0, len(a), step):
        pa, pb = a[i], b[i]
        total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
    return total / (3.0 * len(range(0, len(a), step)))


def check_distinct(checks, pictures):
    for group in (BACKGROUNDS, EVENTS):
        present = [n for n in group if n in pictures]
        close = [(a, b) for i, a in enumerate(present) for b in present[i + 1:]
                 if mean_difference(pictures[a], pictures[b]) < MIN_DIFFERENCE]
        checks.check(not close, "pictures too alike: %s" % ", ".join("%d/%d" % pair for pair in close))


def run_generator(root, out, extra=()):
    tool = os.path.join(root, "tools", "gen_pictures_scenes.py")
    return subprocess.run([sys.executable, tool, "--root", root, "--out", out] + list(extra),
                          capture_output=True, text=True)


def check_regeneration(checks, root, gen_dir):
    """Painting again from the sources gives the very same files (deterministic, and the build is current)."""
    numbers = ["800", "808", "1001", "1019"]
    with tempfile.TemporaryDirectory() as out:
        result = run_generator(root, out, ["--only"] + numbers)
        if not checks.check(result.returncode == 0, "generator failed: " + result.stderr.strip()):
            return
        for number in numbers:
            fresh = os.path.join(out, "pictures", number + ".png")
            built = os.path.join(gen_dir, "pictures", number + ".png")
            same = os.path.exists(built) and open(fresh, "rb").read() == open(built, "rb").read()
            checks.check(same, "%s.png differs from a fresh painting of its source" % number)


def break_source(scenes_dir, case):
    """Spoils a copy of the scene sources the way the case says; returns the picture to paint or None."""
    pictures = os.path.join(scenes_dir, "pictures")
    target = os.path.join(pictures, "ev_1007_official.py")
    text = open(target, encoding="utf-8").read()
    if case == "syntax":
        text = text.replace("def paint(c):", "def paint(c)")
    elif case == "no paint":
        text = text.replace("def paint(c):", "def draw(c):")
    elif case == "size":
        text = text.replace("SIZE = (355, 185)", "SIZE = (353, 261)")
    elif case == "duplicate":
        text = text.replace("PICTURE = 1007", "PICTURE = 1008")
    elif case == "missing":
        os.remove(target)
        return None
    elif case == "paint fails":
        text = text.replace("def paint(c):", "def paint(c):\n    raise ValueError('no desk')")
    open(target, "w", encoding="utf-8").write(text)
    return "1007" if case == "paint fails" else None


def check_bad_sources(checks, root):
    cases = [  # (how the source is spoiled, words the one-line message must hold)
        ("syntax", "ev_1007_official.py: cannot be read"),
        ("no paint", "ev_1007_official.py: lacks paint"),
        ("size", "picture 1007 must be 355 x 185"),
        ("duplicate", "picture 1008 is also painted by"),
        ("missing", "no module paints picture(s) 1007"),
        ("paint fails", "ev_1007_official.py: painting failed: ValueError: no desk"),
    ]
    for case, words in cases:
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(root, "tools"), os.path.join(tmp, "tools"))
            scenes = os.path.join(tmp, "data", "art", "scenes")
            shutil.copytree(os.path.join(root, "data", "art", "scenes"), scenes,
                            ignore=shutil.ignore_patterns("__pycache__"))
            only = break_source(scenes, case)
            result = run_generator(tmp, os.path.join(tmp, "gen"), ["--only", only] if only else [])
            message = result.stderr.strip()
            checks.check(result.returncode != 0 and words in message and len(message.splitlines()) == 1,
                         "%s source: wanted one line with %r and a failure, got %d: %r"
                         % (case, words, result.returncode, message))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen", required=True)
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    sys.dont_write_bytecode = True  # no caches left in the sources
    sys.path.insert(0, os.path.join(root, "tools", "lib"))
    import png

    checks = Checks()
    pictures = load_pictures(checks, os.path.join(args.gen, "pictures"), png)
    check_content(checks, pictures)
    check_distinct(checks, pictures)
    check_regeneration(checks, root, args.gen)
    check_bad_sources(checks, root)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
