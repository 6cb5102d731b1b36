#!/usr/bin/env python3
"""Content checks for the castle floors, the floor table and the string table.

    python3 tests/content/test_floors.py --root <repo root> --gen <gen dir>

Reads the generated floor pictures back and checks them against their grids in data/floors/:
the colours, the stairs, the warps, the wall all round, and enough loops and dead ends to make
a floor worth walking.  Whether each floor leads from its stairs down to its stairs up, and
whether any cell strands her, is walked by the game's own code in the unit test CastleFloors
(tests/unit/test_dungeon_castle.cpp), not by a second model of the rules beside the one the
maze drafter searched with.
"""
import argparse
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
import png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

WALL, FLOOR, UP, DOWN, WARP = "#", ".", "U", "D", "W"
KINDS = {(0, 0, 0): WALL, (255, 255, 255): FLOOR, (255, 0, 0): UP, (0, 0, 255): DOWN, (0, 255, 0): WARP}
SIDES = ((-1, 0), (1, 0), (0, -1), (0, 1))

# floor: (stairs down, stairs up, warp cells)
FLOORS = {
    1: ((7, 3), (85, 9), 0),
    2: ((84, 16), (7, 6), 0),
    3: ((7, 31), (92, 81), 0),
    4: ((8, 5), (82, 92), 0),
    5: ((12, 5), (16, 5), 27),
    6: ((24, 16), (8, 95), 5),
    7: ((88, 12), (12, 45), 21),
    8: ((95, 97), (26, 63), 53),
}
# A floor worth walking: at least this many loops round a wall and dead ends.
MIN_LOOPS, MIN_DEAD_ENDS = 3, 3

FLOOR_TABLE = [
    "*001,001 002 003 ,006,$",
    "*002,003 005 006 007 008 ,020,$",
    "*003,007 008 010 011 012 013 ,030,$",
    "*004,004 009 013 012 015 016 017 018 019 ,040,$",
    "*005,019 018 021 022 023 ,050,$",
    "*006,023 025 026 027 028 ,060,$",
    "*007,027 022 030 031 032 012 ,070,$",
    "*008,004 009 014 020 024 034 035 036 ,080,$",
    "*009,037 ,090,$",
]
BLANK = "------"
STRINGS = {
    101: "こうげき", 102: "とくぎ", 103: "ぼうぎょ", 104: "にげる",
    111: "これにする", 112: "うしろへ", 113: "まえへ", 114: "やめる",
    171: "つづき", 172: BLANK, 173: BLANK, 174: BLANK,
    181: "とめる！！", 182: BLANK, 183: BLANK, 184: BLANK,
    191: BLANK, 192: BLANK, 193: BLANK, 194: BLANK,
    200: "NAME", 201: "LV", 202: "HP", 203: "WP", 204: "OFE", 205: "DEF", 206: "EXP",
    207: "つぎ", 208: "歩数", 209: "お金", 220: "敵HP",
}


# ---------------------------------------------------------------- the floors' shape

def at(cells, x, y):
    if 0 <= y < len(cells) and 0 <= x < len(cells[y]):
        return cells[y][x]
    return WALL


def find(cells, kind):
    return [(x, y) for y, row in enumerate(cells) for x, ch in enumerate(row) if ch == kind]


def loops_and_dead_ends(cells):
    """Loops: faces of the floor-cell graph other than 2 x 2 open squares (each encloses wall);
    dead ends: floor cells with exactly one non-wall neighbour."""
    floor = set(find(cells, FLOOR))
    edges = sum((x + 1, y) in floor for x, y in floor) + sum((x, y + 1) in floor for x, y in floor)
    squares = sum({(x + 1, y), (x, y + 1), (x + 1, y + 1)} <= floor for x, y in floor)
    parts, seen = 0, set()
    for cell in floor:
        if cell not in seen:
            parts += 1
            seen.add(cell)
            stack = [cell]
            while stack:
                x, y = stack.pop()
                for dx, dy in SIDES:
                    n = (x + dx, y + dy)
                    if n in floor and n not in seen:
                        seen.add(n)
                        stack.append(n)
    dead = sum(sum(at(cells, x + dx, y + dy) != WALL for dx, dy in SIDES) == 1 for x, y in floor)
    return edges - len(floor) + parts - squares, dead


# ---------------------------------------------------------------- the checks

def check_counting_on_fixtures(r):
    """The counting above on tiny hand-made floors, so a broken checker cannot pass bad floors."""
    r.check(loops_and_dead_ends(["#####", "#...#", "#.#.#", "#...#", "#.###", "#####"]) == (1, 1),
            "counting: one loop round a wall, one dead end")
    r.check(loops_and_dead_ends(["####", "#..#", "#..#", "####"]) == (0, 0), "counting: an open square is no loop")


def read_picture(r, path):
    """The picture as rows of cell characters, or None; checks size and colours."""
    name = os.path.basename(path)
    try:
        width, height, rows = png.read(path)
    except (OSError, ValueError, IndexError, struct.error, zlib.error) as err:
        r.check(False, name + " readable", str(err))
        return None
    if not r.check((width, height) == (100, 100), name + " is 100 x 100", "%d x %d" % (width, height)):
        return None
    strange = sorted({p for row in rows for p in row if p not in KINDS})
    r.check(not strange, name + " uses only wall, floor, stairs and warp colours", "found %s" % strange[:5])
    return ["".join(KINDS.get(p, "?") for p in row) for row in rows]


def read_source(root, n):
    path = os.path.join(root, "data", "floors", "floor%d.txt" % n)
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except (OSError, UnicodeDecodeError):
        return None


def check_floor(r, root, gen, n):
    down, up, warps = FLOORS[n]
    name = "floor %d" % n
    cells = read_picture(r, os.path.join(gen, "pictures", "%d.png" % (499 + n)))
    if cells is None:
        return
    r.check(cells == read_source(root, n), name + " picture matches its grid")
    r.check(find(cells, DOWN) == [down], name + " stairs down at %s" % (down,), str(find(cells, DOWN)))
    r.check(find(cells, UP) == [up], name + " stairs up at %s" % (up,), str(find(cells, UP)))
    r.check(len(find(cells, WARP)) == warps, name + " has %d warps" % warps, str(len(find(cells, WARP))))
    border = cells[0] + cells[-1] + "".join(row[0] + row[-1] for row in cells)
    r.check(set(border) == {WALL}, name + " outer border is wall")
    loops, dead = loops_and_dead_ends(cells)
    r.check(loops >= MIN_LOOPS and dead >= MIN_DEAD_ENDS, name + " has loops and dead ends",
            "%d loops, %d dead ends" % (loops, dead))


def read_lines(r, path):
    try:
        with open(path, "rb") as f:
            raw = f.read()
        text = raw.decode("utf-8")
    except (OSError, UnicodeDecodeError) as err:
        r.check(False, os.path.basename(path) + " readable as UTF-8", str(err))
        return None
    r.check(b"\r" not in raw and raw.endswith(b"\n"), os.path.basename(path) + " has LF line ends")
    return text.split("\n")[:-1]


def check_tables(r, root):
    lines = read_lines(r, os.path.join(root, "data", "tables", "floors.txt"))
    if lines is not None:
        r.check(lines == FLOOR_TABLE, "floor table has the nine rows",
                "first difference: %s" % next((l for l in lines if l not in FLOOR_TABLE), "missing rows"))
    lines = read_lines(r, os.path.join(root, "data", "strings.txt"))
    if lines is not None:
        entries, malformed = {}, []
        for line in lines:
            number, tab, text = line.partition("\t")
            if not (tab and number.isdigit()) or int(number) in entries:
                malformed.append(line)
            else:
                entries[int(number)] = text
        r.check(not malformed, "string table lines are NNN<TAB>text, each number once", str(malformed[:3]))
        wrong = sorted(set(STRINGS) ^ set(entries)) + [k for k in STRINGS if k in entries and entries[k] != STRINGS[k]]
        r.check(not wrong, "string table entries 101..220 exactly", "entries %s" % wrong[:5])


def main():
    ap = argparse.ArgumentParser(description="Checks the floors, the floor table and the string table.")
    ap.add_argument("--root", required=True)
    ap.add_argument("--gen", required=True)
    args = ap.parse_args()
    r = Checks()
    check_counting_on_fixtures(r)
    for n in sorted(FLOORS):
        check_floor(r, args.root, args.gen, n)
    check_tables(r, args.root)
    sys.exit(r.finish())


if __name__ == "__main__":
    main()
