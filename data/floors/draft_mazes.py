#!/usr/bin/env python3
"""Drafts the eight castle floors as text grids (one character per cell).

This laid the mazes out once; the floorN.txt files it wrote are the sources the
build reads, and hand edits go into them. Running it again overwrites them:

    python3 data/floors/draft_mazes.py [--floor N] [--preview DIR]

Each floor is a set of zones. A zone is a lattice maze (cells every `pitch`
pixels, one-wide corridors, walls pitch-1 thick) grown as a spanning tree,
opened into loops here and there and broken up by rooms. Zones meet through
doors (carved on foot) or through warps, which are placed by searching the real
walking and sliding rules, so every draft is checked the way the game plays it.
"""
import argparse
import os
import random
import sys
from collections import deque

SIZE = 100
WALL, FLOOR, UP, DOWN, WARP = "#", ".", "U", "D", "W"
# A warp slides through the first of these sides that is a wall, in this order.
SIDES = ((-1, 0), (1, 0), (0, -1), (0, 1))

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- walking rules

def at(cells, x, y):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        return cells[y][x]
    return WALL


def slide_side(cells, x, y):
    for dx, dy in SIDES:
        if at(cells, x + dx, y + dy) == WALL:
            return dx, dy
    return None


def landing(cells, x, y, side=None):
    """Where a warp at (x, y) drops her, or None if the slide would leave the floor."""
    side = side or slide_side(cells, x, y)
    if side is None:
        return None
    dx, dy = side
    x, y = x + dx, y + dy
    while at(cells, x, y) == WALL:
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            return None
        x, y = x + dx, y + dy
    return x, y


def moves(cells, x, y):
    """Cells one step from (x, y) leads to; UP when the stairs up are next to her."""
    out = []
    for dx, dy in SIDES:
        kind = at(cells, x + dx, y + dy)
        if kind == FLOOR:
            out.append((x + dx, y + dy))
        elif kind == WARP:
            end = landing(cells, x + dx, y + dy)
            if end and at(cells, *end) == FLOOR:
                out.append(end)
        elif kind == UP:
            out.append(UP)
    return out


def find(cells, kind):
    return [(x, y) for y in range(SIZE) for x in range(SIZE) if cells[y][x] == kind]


def survey(cells):
    """Distances from the stairs down, and the set of cells from which the stairs up can be reached."""
    start = find(cells, DOWN)[0]
    graph = {start: moves(cells, *start)}
    for x, y in find(cells, FLOOR):
        graph[(x, y)] = moves(cells, x, y)
    dist, queue, route = {start: 0}, deque([start]), None
    while queue:
        here = queue.popleft()
        for there in graph[here]:
            if there == UP:
                route = dist[here] + 1 if route is None else route
            elif there not in dist:
                dist[there] = dist[here] + 1
                queue.append(there)
    back = {}
    for here, nexts in graph.items():
        for there in nexts:
            back.setdefault(there, []).append(here)
    finish, queue = set(back.get(UP, [])), deque(back.get(UP, []))
    while queue:
        here = queue.popleft()
        for before in back.get(here, []):
            if before not in finish:
                finish.add(before)
                queue.append(before)
    return dist, finish, route


def loops_and_dead_ends(cells):
    """Loops: faces of the floor-cell graph that enclose wall; dead ends: floor cells with one way out."""
    floor = set(find(cells, FLOOR))
    edges = sum((x + 1, y) in floor for x, y in floor) + sum((x, y + 1) in floor for x, y in floor)
    squares = sum({(x + 1, y), (x, y + 1), (x + 1, y + 1)} <= floor for x, y in floor)
    parts, seen = 0, set()
    for cell in floor:
        if cell in seen:
            continue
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


# ---------------------------------------------------------------- drafting

class Draft:
    def __init__(self, plan, seed):
        self.plan = plan
        self.rng = random.Random(seed)
        self.cells = [[WALL] * SIZE for _ in range(SIZE)]
        self.region = [[-1] * SIZE for _ in range(SIZE)]
        self.names = [z["name"] for z in plan["zones"]]
        for k, zone in enumerate(plan["zones"]):
            self.mark_region(k, zone)

    def zone(self, name):
        return self.names.index(name)

    def mark_region(self, k, zone):
        x0, y0, x1, y1 = zone["rect"]
        shape = zone.get("shape", lambda x, y: True)
        for y in range(max(1, y0), min(SIZE - 2, y1) + 1):
            for x in range(max(1, x0), min(SIZE - 2, x1) + 1):
                if self.region[y][x] < 0 and shape(x, y):
                    self.region[y][x] = k

    def carve(self, x, y):
        self.cells[y][x] = FLOOR

    def grow_zone(self, k, zone):
        x0, y0, x1, y1 = zone["rect"]
        p = zone.get("pitch", 2)
        ox, oy = zone.get("origin", (x0, y0))
        nodes = {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
                 if (x - ox) % p == 0 and (y - oy) % p == 0 and 0 < x < SIZE - 1 and 0 < y < SIZE - 1
                 and self.region[y][x] == k}
        rng = self.rng
        start = rng.choice(sorted(nodes))
        tree, active = {start}, [start]
        self.carve(*start)
        while active:
            i = len(active) - 1 if rng.random() < zone.get("wind", 0.6) else rng.randrange(len(active))
            x, y = active[i]
            nexts = [(x + dx * p, y + dy * p) for dx, dy in SIDES
                     if (x + dx * p, y + dy * p) in nodes and (x + dx * p, y + dy * p) not in tree]
            if not nexts:
                active.pop(i)
                continue
            n = rng.choice(nexts)
            self.open_between((x, y), n)
            tree.add(n)
            active.append(n)
        for x, y in sorted(tree):
            for n in ((x + p, y), (x, y + p)):
                if n in tree and at(self.cells, (x + n[0]) // 2, (y + n[1]) // 2) == WALL \
                        and rng.random() < zone.get("loops", 0.05):
                    self.open_between((x, y), n)
        for _ in range(zone.get("rooms", 0)):
            self.add_room(k, zone, sorted(tree), p, (ox, oy))

    def open_between(self, a, b):
        (ax, ay), (bx, by) = a, b
        for x in range(min(ax, bx), max(ax, bx) + 1):
            for y in range(min(ay, by), max(ay, by) + 1):
                self.carve(x, y)

    def add_room(self, k, zone, tree, p, origin):
        lo, hi = zone.get("room_size", (2, 3))
        w, h = self.rng.randint(lo, hi), self.rng.randint(lo, hi)
        x, y = self.rng.choice(tree)
        x1, y1 = x + (w - 1) * p, y + (h - 1) * p
        area = [(i, j) for j in range(y, y1 + 1) for i in range(x, x1 + 1)]
        if any(not (0 < i < SIZE - 1 and 0 < j < SIZE - 1) or self.region[j][i] != k for i, j in area):
            return
        pillars = self.rng.random() < zone.get("pillared", 0.0)
        for i, j in area:
            post = (i - origin[0]) % p and (j - origin[1]) % p
            if not (pillars and post):
                self.carve(i, j)

    def add_door(self, a, b, longest=9):
        ka, kb = self.zone(a), self.zone(b)
        choices = []
        for x, y in find(self.cells, FLOOR):
            if self.region[y][x] != ka:
                continue
            for dx, dy in SIDES:
                path, i, j = [], x + dx, y + dy
                while at(self.cells, i, j) == WALL and 0 < i < SIZE - 1 and 0 < j < SIZE - 1 \
                        and len(path) < longest and self.region[j][i] in (ka, kb, -1):
                    path.append((i, j))
                    i, j = i + dx, j + dy
                if path and at(self.cells, i, j) == FLOOR and self.region[j][i] == kb:
                    choices.append(path)
        if not choices:
            raise DraftFailed("no door from %s to %s" % (a, b))
        for i, j in self.rng.choice(choices):
            self.carve(i, j)

    def place_stairs(self, kind, x, y):
        """Puts a stairs cell and, if it stands in rock, digs the shortest way to the nearest floor."""
        k = self.region[y][x]
        self.cells[y][x] = kind
        came, queue = {(x, y): None}, deque([(x, y)])
        while queue:
            cx, cy = queue.popleft()
            if at(self.cells, cx, cy) == FLOOR:
                cell = came[(cx, cy)]
                while cell != (x, y):
                    self.carve(*cell)
                    cell = came[cell]
                return
            for dx, dy in SIDES:
                n = (cx + dx, cy + dy)
                if n not in came and 0 < n[0] < SIZE - 1 and 0 < n[1] < SIZE - 1 and self.region[n[1]][n[0]] == k:
                    came[n] = (cx, cy)
                    queue.append(n)
        raise DraftFailed("stairs %s at %d,%d cannot be reached" % (kind, x, y))

    # -- warps

    def warp_options(self, reach, source, target=None, forced=False):
        """(cell, cells to dig first) pairs for a warp in zone `source` dropping her on floor in `target`."""
        taken = {landing(self.cells, *w) for w in find(self.cells, WARP)}
        out = []
        for x, y in sorted(reach):
            if self.region[y][x] != source or (x, y) in taken or self.cells[y][x] != FLOOR \
                    or any(at(self.cells, x + dx, y + dy) in (UP, DOWN) for dx, dy in SIDES):
                continue
            for s, side in enumerate(SIDES if forced else [None]):
                dig = []
                if forced:
                    dig = [(x + dx, y + dy) for dx, dy in SIDES[:s] if at(self.cells, x + dx, y + dy) == WALL]
                    if at(self.cells, x + side[0], y + side[1]) != WALL or \
                            any(self.region[j][i] != source for i, j in dig):
                        continue
                end = landing(self.cells, x, y, side)
                if end is None or at(self.cells, *end) != FLOOR or end in dig:
                    continue
                if target is not None and self.region[end[1]][end[0]] != target:
                    continue
                out.append(((x, y), dig, end))
        return out

    def splits(self, cell, limit=800):
        """True when turning `cell` into a warp would cut its floor neighbours apart (searched nearby only)."""
        x, y = cell
        exits = [(x + dx, y + dy) for dx, dy in SIDES if at(self.cells, x + dx, y + dy) == FLOOR]
        if len(exits) < 2:
            return False
        seen, queue = {exits[0], cell}, deque([exits[0]])
        while queue and len(seen) < limit:
            cx, cy = queue.popleft()
            for dx, dy in SIDES:
                n = (cx + dx, cy + dy)
                if n not in seen and at(self.cells, *n) == FLOOR:
                    seen.add(n)
                    queue.append(n)
        return len(seen) < limit and not all(e in seen for e in exits)

    def digs_connect(self, option):
        """Every cell dug for a warp must join floor other than the warp itself."""
        (x, y), dig, _ = option
        return all(any(at(self.cells, i + dx, j + dy) == FLOOR and (i + dx, j + dy) != (x, y)
                       for dx, dy in SIDES) for i, j in dig)

    def try_warp(self, option, before, keep_route=None):
        """Places a warp if the floor stays whole: nothing cut off, nobody stranded, route not too short."""
        (x, y), dig, end = option
        if self.splits((x, y)) or not self.digs_connect(option):
            return False
        saved = [row[:] for row in self.cells]
        for i, j in dig:
            self.carve(i, j)
        self.cells[y][x] = WARP
        if landing(self.cells, x, y) != end:
            self.cells = saved
            return False
        dist, finish, route = survey(self.cells)
        lost = set(before) - set(dist) - {(x, y)}
        if lost or (route is not None and set(dist) - finish) or \
                (keep_route and (route is None or route < keep_route)):
            self.cells = saved
            return False
        return True

    def link(self, a, b):
        source, target = self.zone(a), self.zone(b)
        reach, _, _ = survey(self.cells)
        for forced in (False, True):
            options = self.warp_options(reach, source, target, forced)
            self.rng.shuffle(options)
            options.sort(key=lambda o: -self.tip_bonus(o[0]))
            tried = 0
            for option in options:
                if self.splits(option[0]) or not self.digs_connect(option):
                    continue
                if self.try_warp(option, reach):
                    return
                tried += 1
                if tried == 30:
                    break
        raise DraftFailed("no warp from %s to %s" % (a, b))

    def tip_bonus(self, cell):
        """Dead-end tips make the best warp spots; a little randomness keeps them from all going first."""
        exits = sum(at(self.cells, cell[0] + dx, cell[1] + dy) != WALL for dx, dy in SIDES)
        return (exits == 1) * self.rng.random() * 2 + self.rng.random()

    def add_extra_warps(self, count):
        reach, _, base = survey(self.cells)
        keep = int(base * self.plan.get("keep_route", 0.8))
        tries = 0
        while count > 0:
            tries += 1
            if tries > 300 * count + 500:
                raise DraftFailed("ran out of places for warps")
            x, y = self.rng.choice(sorted(c for c in reach if self.cells[c[1]][c[0]] == FLOOR))
            near = [w for w in find(self.cells, WARP) if abs(w[0] - x) + abs(w[1] - y) < 6]
            options = self.warp_options({(x, y): 0}, self.region[y][x])
            if near or not options or options[0][2] not in reach:
                continue
            end = options[0][2]
            far = abs(reach[end] - reach[(x, y)]) >= 14 or self.region[end[1]][end[0]] != self.region[y][x]
            if far and self.try_warp(options[0], reach, keep):
                count -= 1
                reach, _, _ = survey(self.cells)


class DraftFailed(Exception):
    pass


def draft(plan, seed):
    d = Draft(plan, seed)
    for k, zone in enumerate(plan["zones"]):
        d.grow_zone(k, zone)
    for a, b in plan.get("doors", []):
        d.add_door(a, b)
    d.place_stairs(DOWN, *plan["down"])
    d.place_stairs(UP, *plan["up"])
    chain = plan.get("chain", [])
    for a, b in plan.get("links", list(zip(chain, chain[1:]))):
        d.link(a, b)
    extra = plan.get("warps", 0) - len(find(d.cells, WARP))
    if extra < 0:
        raise DraftFailed("too many warps on the route")
    d.add_extra_warps(extra)
    check(d.cells, plan)
    return d.cells


def check(cells, plan):
    dist, finish, route = survey(cells)
    if route is None:
        raise DraftFailed("stairs up out of reach")
    if set(dist) - finish:
        raise DraftFailed("some places strand her")
    stray = set(find(cells, FLOOR)) - set(dist)
    if stray:
        raise DraftFailed("%d floor cells out of reach" % len(stray))
    loops, dead = loops_and_dead_ends(cells)
    if loops < plan.get("min_loops", 3) or dead < plan.get("min_dead_ends", 3):
        raise DraftFailed("too few loops (%d) or dead ends (%d)" % (loops, dead))
    if route < plan.get("min_route", 0) or route > plan.get("max_route", 10 ** 6):
        raise DraftFailed("route of %d steps" % route)


def stats(cells):
    dist, _, route = survey(cells)
    loops, dead = loops_and_dead_ends(cells)
    return "floor cells %d, route %d, loops %d, dead ends %d, warps %d" % (
        len(find(cells, FLOOR)), route, loops, dead, len(find(cells, WARP)))


# ---------------------------------------------------------------- the eight floors

def cheb(x, y):
    return max(abs(x - 49), abs(y - 49))


def chambers(gap, rows, cols):
    """Rectangles of a grid of chambers cut by wall bands `gap` thick, named 'c<col><row>'."""
    span = (SIZE - 2 - gap * (cols - 1)) // cols
    out = []
    for r in range(rows):
        for c in range(cols):
            x0, y0 = 1 + c * (span + gap), 1 + r * (span + gap)
            out.append(("c%d%d" % (c, r), (x0, y0, x0 + span - 1, y0 + span - 1)))
    return out


def chamber_zones(rows, cols, gap, styles):
    zones = []
    for n, (name, rect) in enumerate(chambers(gap, rows, cols)):
        zone = dict(styles[n % len(styles)])
        zone.update(name=name, rect=rect)
        zones.append(zone)
    return zones


PLANS = {
    # The gatehouse: a short, friendly band of corridors with a few halls and plenty of ways round.
    1: dict(seed=101, down=(7, 3), up=(85, 9), min_route=110, max_route=220,
            zones=[dict(name="gate", rect=(1, 3, 97, 24), pitch=3, origin=(1, 3), wind=0.75, loops=0.22,
                        rooms=5, room_size=(2, 3))]),
    # The barracks: the whole upper half, many small bunk rooms off branching passages.
    2: dict(seed=202, down=(84, 16), up=(7, 6), min_route=160, max_route=360,
            zones=[dict(name="west", rect=(1, 1, 48, 60), pitch=3, wind=0.3, loops=0.06,
                        rooms=9, room_size=(2, 2)),
                   dict(name="east", rect=(51, 1, 97, 60), pitch=3, origin=(52, 1), wind=0.3, loops=0.06,
                        rooms=9, room_size=(2, 2))],
            doors=[("east", "west"), ("west", "east")]),
    # The cellars: thin-walled twisting tunnels with pillared wine vaults.
    3: dict(seed=303, down=(7, 31), up=(92, 81), min_route=220, max_route=520,
            zones=[dict(name="cellar", rect=(1, 25, 97, 97), pitch=2, wind=0.85, loops=0.05,
                        rooms=7, room_size=(3, 5), pillared=0.7)]),
    # The library: thick stacks, long straight aisles and reading halls across the whole floor.
    4: dict(seed=404, down=(8, 5), up=(82, 92), min_route=260, max_route=600,
            zones=[dict(name="north", rect=(1, 1, 97, 46), pitch=4, wind=0.55, loops=0.12,
                        rooms=5, room_size=(2, 3), pillared=0.3),
                   dict(name="south", rect=(1, 50, 97, 97), pitch=4, origin=(1, 50), wind=0.55, loops=0.12,
                        rooms=5, room_size=(2, 3), pillared=0.3)],
            doors=[("north", "south"), ("south", "north"), ("north", "south")]),
    # The hall of mirrors: the stairs up lie four steps from the stairs down, behind a wall;
    # the way round leads through the other mirrored chambers, joined only by warps.
    5: dict(seed=505, down=(12, 5), up=(16, 5), warps=27, min_route=300, keep_route=0.85,
            zones=[dict(name="start", rect=(1, 1, 12, 29), pitch=2, wind=0.5, loops=0.1),
                   dict(name="goal", rect=(16, 1, 29, 29), pitch=2, origin=(16, 1), wind=0.5, loops=0.1),
                   ] + [dict(z, pitch=2, wind=0.6, loops=0.08, rooms=4, room_size=(2, 4), pillared=0.5)
                        for z in (dict(name="tm", rect=(34, 1, 63, 29)), dict(name="tr", rect=(68, 1, 97, 29)),
                                  dict(name="ml", rect=(1, 34, 29, 63)), dict(name="mm", rect=(34, 34, 63, 63)),
                                  dict(name="mr", rect=(68, 34, 97, 63)), dict(name="bl", rect=(1, 68, 29, 97)),
                                  dict(name="bm", rect=(34, 68, 63, 97)), dict(name="br", rect=(68, 68, 97, 97)))],
            doors=[("bm", "mm")],
            chain=["start", "ml", "bl", "bm", "br", "mr", "tr", "tm", "goal"]),
    # The gardens: loopy hedge walks and lawns; a pavilion in the middle and the walled rose
    # garden with the stairs are reached only by warps.
    6: dict(seed=606, down=(24, 16), up=(8, 95), warps=5, min_route=200,
            zones=[dict(name="pavilion", rect=(41, 41, 57, 57), pitch=2, origin=(41, 41), wind=0.4, loops=0.2,
                        rooms=2, room_size=(3, 4), pillared=1.0),
                   dict(name="roses", rect=(1, 80, 20, 97), pitch=2, origin=(2, 81), wind=0.5, loops=0.15),
                   dict(name="park", rect=(1, 1, 97, 97), pitch=3, wind=0.45, loops=0.16, rooms=10,
                        room_size=(2, 4), pillared=0.4,
                        shape=lambda x, y: not (37 <= x <= 61 and 37 <= y <= 61) and not (x <= 23 and y >= 77))],
            links=[("park", "pavilion"), ("pavilion", "park"), ("park", "roses")]),
    # The clock tower: square rings around a core; each ring is split, and warps hop between rings.
    7: dict(seed=707, down=(88, 12), up=(12, 45), warps=21, min_route=300, keep_route=0.8,
            zones=[dict(name="outer_e", rect=(1, 1, 97, 97), pitch=2, wind=0.7, loops=0.06, rooms=3,
                        shape=lambda x, y: cheb(x, y) >= 33 and (x >= 31 if y < 50 else x >= 51)),
                   dict(name="outer_w", rect=(1, 1, 97, 97), pitch=2, wind=0.7, loops=0.06, rooms=3,
                        shape=lambda x, y: cheb(x, y) >= 33 and (x <= 27 if y < 50 else x <= 47)),
                   dict(name="middle_n", rect=(1, 1, 97, 97), pitch=2, wind=0.6, loops=0.08, rooms=2,
                        shape=lambda x, y: 17 <= cheb(x, y) <= 29 and y <= 46),
                   dict(name="middle_s", rect=(1, 1, 97, 97), pitch=2, wind=0.6, loops=0.08, rooms=2,
                        shape=lambda x, y: 17 <= cheb(x, y) <= 29 and y >= 50),
                   dict(name="core", rect=(1, 1, 97, 97), pitch=2, wind=0.5, loops=0.1, rooms=2,
                        room_size=(3, 4), pillared=1.0, shape=lambda x, y: cheb(x, y) <= 13)],
            chain=["outer_e", "middle_s", "core", "middle_n", "outer_w"]),
    # The throne approach: sixteen sealed chambers; portals carry her through all of them in turn.
    8: dict(seed=808, down=(95, 97), up=(26, 63), warps=53, min_route=380, keep_route=0.8,
            zones=chamber_zones(4, 4, 3, [
                dict(pitch=2, wind=0.8, loops=0.05, rooms=1),
                dict(pitch=2, wind=0.3, loops=0.1, rooms=2, room_size=(2, 3), pillared=1.0),
                dict(pitch=3, wind=0.6, loops=0.1, rooms=1),
                dict(pitch=2, wind=0.5, loops=0.15, rooms=3, room_size=(2, 4), pillared=0.5),
                dict(pitch=2, wind=0.65, loops=0.05, rooms=2)]),
            chain=["c33", "c23", "c13", "c03", "c02", "c01", "c00", "c10", "c20", "c30", "c31", "c32",
                   "c22", "c21", "c11", "c12"]),
}


def write_grid(path, cells):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join("".join(row) + "\n" for row in cells))


def write_preview(path, cells, scale=4):
    sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
    import png
    colour = {WALL: (0, 0, 0), FLOOR: (255, 255, 255), UP: (255, 0, 0), DOWN: (0, 0, 255), WARP: (0, 255, 0)}
    rows = [[colour[c] for c in row for _ in range(scale)] for row in cells for _ in range(scale)]
    png.write(path, SIZE * scale, SIZE * scale, rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--floor", type=int, action="append", help="draft only these floors")
    ap.add_argument("--preview", help="also write enlarged pictures into this folder")
    args = ap.parse_args()
    for number in args.floor or sorted(PLANS):
        plan = PLANS[number]
        for attempt in range(200):
            try:
                cells = draft(plan, plan["seed"] * 1000 + attempt)
                break
            except DraftFailed as why:
                print("floor %d, draft %d: %s" % (number, attempt, why), file=sys.stderr)
        else:
            sys.exit("floor %d: no draft worked" % number)
        write_grid(os.path.join(HERE, "floor%d.txt" % number), cells)
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            write_preview(os.path.join(args.preview, "floor%d.png" % number), cells)
        print("floor %d (draft %d): %s" % (number, attempt, stats(cells)))


if __name__ == "__main__":
    main()
