#!/usr/bin/env python3
"""Content checks for the small pictures and the enemy sprites.

    python3 tests/content/test_pictures_sprites.py --root <repo root> --gen <gen dir>

Reads <gen>/pictures/*.png back and checks what the game relies on: exact sizes,
every frame of a strip drawn, transparent (black) borders where a picture is
blitted through its mask, opaque pictures where it is copied plainly, the mirrored
right-facing heroine, the hearts filling up, the textures that must tile.  It also
runs the generator twice into a scratch folder (same bytes both times) and once on
a broken source (a clear one-line error, non-zero exit).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
import png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

KEY = (0, 0, 0)

# resource: (width, height, frame size or None, frames)
LAYOUT = {
    625: (640, 40, 40, 16), 600: (140, 14, 14, 10), 601: (200, 20, 20, 10),
    851: (300, 60, 60, 5), 650: (200, 40, 40, 5), 651: (200, 40, 40, 5), 652: (200, 40, 40, 5),
    700: (400, 40, 40, 10), 701: (96, 216, None, 1), 610: (100, 125, None, 1),
    615: (140, 85, None, 1), 616: (280, 85, None, 1),
}
LAYOUT.update({n: (128, 64, None, 1) for n in range(900, 921)})

OPAQUE = {610: "the shop copies the portrait plainly", 615: "the title copies the bricks plainly"}
WALL_TILES = (8, 14, 15)              # copied opaque by the map view
MASKED_TILES = range(0, 8)            # the heroine, blitted through the mask with a clear rim
FLOOR_SHOWING_TILES = (9, 10, 11)     # stairs and warp, drawn over the grey floor


def frame(img, size, k):
    return [row[k * size:(k + 1) * size] for row in img]


def drawn(img):
    return sum(1 for row in img for c in row if c != KEY)


def border_clear(img):
    h, w = len(img), len(img[0])
    edge = img[0] + img[-1] + [img[y][0] for y in range(h)] + [img[y][w - 1] for y in range(h)]
    return all(c == KEY for c in edge)


def load(gen, checks):
    pictures = {}
    for number, (w, h, _, _) in sorted(LAYOUT.items()):
        path = os.path.join(gen, "pictures", "%d.png" % number)
        if not checks.check(os.path.exists(path), "%d.png is missing" % number):
            continue
        try:
            pw, ph, rows = png.read(path)
        except (ValueError, OSError) as e:
            checks.check(False, "%d.png cannot be read: %s" % (number, e))
            continue
        if checks.check((pw, ph) == (w, h), "%d.png is %d x %d, expected %d x %d" % (number, pw, ph, w, h)):
            pictures[number] = rows
    return pictures


def check_strips(pictures, checks):
    """Every frame of every strip is drawn, and neighbouring frames differ (they animate)."""
    for number, (w, h, size, count) in sorted(LAYOUT.items()):
        if number not in pictures or size is None:
            continue
        frames = [frame(pictures[number], size, k) for k in range(count)]
        empty = [k for k, f in enumerate(frames) if drawn(f) < size]
        checks.check(not empty, "%d: frames %s are (nearly) empty" % (number, empty))
        same = [k for k in range(count - 1) if frames[k] == frames[k + 1]]
        checks.check(not same, "%d: frame %s repeats the next frame" % (number, same))


def check_tiles(pictures, checks):
    if 625 not in pictures:
        return
    tiles = [frame(pictures[625], 40, k) for k in range(16)]
    for k in MASKED_TILES:
        checks.check(border_clear(tiles[k]), "625: heroine tile %d needs a transparent rim" % k)
    for k in (6, 7):
        mirror = [list(reversed(row)) for row in tiles[k - 2]]
        checks.check(tiles[k] == mirror, "625: tile %d should be tile %d facing right" % (k, k - 2))
    for k in WALL_TILES:
        checks.check(drawn(tiles[k]) == 1600, "625: wall tile %d has transparent (black) pixels" % k)
    for k in FLOOR_SHOWING_TILES:
        clear = 1600 - drawn(tiles[k])
        checks.check(clear > 0 or k == 10, "625: tile %d shows no floor through it" % k)
    distinct = len({str(t) for t in tiles})
    checks.check(distinct == 16, "625: only %d of the 16 tiles differ" % distinct)


def check_hearts(pictures, checks):
    if 601 not in pictures:
        return
    reds = [sum(1 for row in frame(pictures[601], 20, k) for (r, g, b) in row if r > 180 and g < 120)
            for k in range(10)]
    checks.check(reds[0] == 0 and reds[9] > 100, "601: frame 0 should be empty and frame 9 full (%s)" % reds)
    checks.check(all(a < b for a, b in zip(reds, reds[1:])), "601: hearts do not fill step by step: %s" % reds)


def check_pictures(pictures, checks):
    for number, why in OPAQUE.items():
        if number in pictures:
            checks.check(drawn(pictures[number]) == len(pictures[number]) * len(pictures[number][0]),
                         "%d has transparent (black) pixels, but %s" % (number, why))
    if 615 in pictures:
        img = pictures[615]
        checks.check(img[80:85] == img[0:5], "615: rows 80-84 should repeat rows 0-4 (the wall tiles)")
    if 616 in pictures:
        img = pictures[616]
        checks.check(border_clear(img) and drawn(img) > 280 * 85 // 5, "616: the logo needs a clear rim and a body")
    if 701 in pictures:
        img = pictures[701]
        checks.check(all(c == KEY for row in img[:10] for c in row), "701: its top rows must stay clear for the figures")
        checks.check(all(c != KEY for row in img[30:] for c in row), "701: the meadow below row 30 must be solid")
    if 700 in pictures:
        bad = [k for k in range(10) if not border_clear(frame(pictures[700], 40, k))]
        checks.check(not bad, "700: frames %s touch their cell's edge" % bad)


def check_enemies(pictures, checks):
    sprites = {n: pictures[n] for n in range(900, 921) if n in pictures}
    for n, img in sorted(sprites.items()):
        checks.check(border_clear(img), "%d: the sprite touches its edge" % n)
        checks.check(drawn(img) > 128 * 64 // 8, "%d: the sprite is nearly empty" % n)
    distinct = len({str(img) for img in sprites.values()})
    checks.check(distinct == len(sprites) == 21, "enemy sprites: %d distinct of 21" % distinct)


def run_generator(root, out):
    script = os.path.join(root, "tools", "gen_pictures_sprites.py")
    return subprocess.run([sys.executable, script, "--root", root, "--out", out],
                          capture_output=True, text=True)


def check_generator(root, checks):
    with tempfile.TemporaryDirectory() as tmp:
        a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
        ra, rb = run_generator(root, a), run_generator(root, b)
        if checks.check(ra.returncode == rb.returncode == 0, "generator failed: %s" % (ra.stderr or rb.stderr)):
            names = sorted(os.listdir(os.path.join(a, "pictures")))
            differ = [n for n in names if open(os.path.join(a, "pictures", n), "rb").read()
                      != open(os.path.join(b, "pictures", n), "rb").read()]
            checks.check(not differ, "generator is not deterministic: %s" % differ)
        check_broken_sources(root, tmp, checks)


BROKEN = [  # (file under data/art/sprites, text to append, what the message must name)
    ("digits.pix", "\ngrid 3 12 13\n....\n", "digits.pix"),
    ("tiles/flag.shape", "\nellipse nosuchmaterial 1 2 3 4\n", "flag.shape"),
    ("procedural.txt", "\n[fire650]\nradius = one\n", "procedural.txt"),
]


def check_broken_sources(root, tmp, checks):
    for rel, junk, name in BROKEN:
        fake = os.path.join(tmp, "broken")
        shutil.rmtree(fake, ignore_errors=True)
        shutil.copytree(os.path.join(root, "tools"), os.path.join(fake, "tools"))
        shutil.copytree(os.path.join(root, "data", "art", "sprites"), os.path.join(fake, "data", "art", "sprites"))
        with open(os.path.join(fake, "data", "art", "sprites", rel), "a", encoding="utf-8") as f:
            f.write(junk)
        r = run_generator(fake, os.path.join(tmp, "broken-out"))
        lines = r.stderr.strip().splitlines()
        checks.check(r.returncode != 0 and len(lines) == 1 and name in lines[0],
                     "a broken %s should fail with one line naming it, got %r" % (rel, r.stderr.strip()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--gen", required=True)
    args = ap.parse_args()
    checks = Checks()
    pictures = load(args.gen, checks)
    check_strips(pictures, checks)
    check_tiles(pictures, checks)
    check_hearts(pictures, checks)
    check_pictures(pictures, checks)
    check_enemies(pictures, checks)
    check_generator(args.root, checks)
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
