#!/usr/bin/env python3
"""Turns the eight castle floor grids into the floor pictures 500..507.

    python3 tools/gen_floors.py --root <repo root> --out <gen dir>

Reads data/floors/floor1.txt .. floor8.txt (100 lines of 100 characters, one
character per cell) and writes <gen>/pictures/<499 + floor>.png, one pixel per
cell. The game tells the cells apart by colour alone, so each character maps to
exactly one colour.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import png  # noqa: E402

SIZE = 100
FLOORS = range(1, 9)
COLOURS = {
    "#": (0, 0, 0),        # wall
    ".": (255, 255, 255),  # floor
    "U": (255, 0, 0),      # stairs up
    "D": (0, 0, 255),      # stairs down
    "W": (0, 255, 0),      # warp
}


class GridError(Exception):
    pass


def read_grid(path):
    """Returns the grid as a list of 100 strings; raises GridError naming the first fault."""
    name = os.path.basename(path)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
    except OSError as err:
        raise GridError("%s: cannot read (%s)" % (name, err.strerror))
    except UnicodeDecodeError:
        raise GridError("%s: not UTF-8 text" % name)
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != SIZE:
        raise GridError("%s: %d lines, expected %d" % (name, len(lines), SIZE))
    for y, line in enumerate(lines):
        if len(line) != SIZE:
            raise GridError("%s line %d: %d characters, expected %d" % (name, y + 1, len(line), SIZE))
        for x, ch in enumerate(line):
            if ch not in COLOURS:
                raise GridError("%s line %d column %d: unknown cell %r (use one of %s)"
                                % (name, y + 1, x + 1, ch, " ".join(COLOURS)))
    check_shape(name, lines)
    return lines


def check_shape(name, lines):
    """The game needs one way up and one way down, and an unbroken outer wall."""
    for kind, word in (("U", "stairs up"), ("D", "stairs down")):
        count = sum(line.count(kind) for line in lines)
        if count != 1:
            raise GridError("%s: %d cells of %s '%s', expected exactly 1" % (name, count, word, kind))
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            if ch != "#" and (x in (0, SIZE - 1) or y in (0, SIZE - 1)):
                raise GridError("%s line %d column %d: the outer border must be wall '#'" % (name, y + 1, x + 1))


def main():
    ap = argparse.ArgumentParser(description="Writes the floor pictures 500..507 from data/floors.")
    ap.add_argument("--root", required=True, help="repository root")
    ap.add_argument("--out", required=True, help="generated-content folder")
    args = ap.parse_args()
    pictures = os.path.join(args.out, "pictures")
    try:
        grids = [read_grid(os.path.join(args.root, "data", "floors", "floor%d.txt" % n)) for n in FLOORS]
    except GridError as err:
        sys.exit("gen_floors: " + str(err))
    os.makedirs(pictures, exist_ok=True)
    for n, lines in zip(FLOORS, grids):
        rows = [[COLOURS[ch] for ch in line] for line in lines]
        png.write(os.path.join(pictures, "%d.png" % (499 + n)), SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
