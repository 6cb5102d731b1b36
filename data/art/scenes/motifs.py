"""Castle pieces shared by the scenes: walls, floors, windows, columns, lamps.

Each function paints one piece onto a Canvas at the place and in the ramps it
is given.  Lamps must be added to the canvas (add_light) before anything is
painted, so the pieces are all lit alike.
"""
import math

import palettes as P
from paint import hash01, value_noise, vgrad, cylinder, radial, grain, sphere  # noqa: F401 (re-exported for scenes)


def blocks(c, box, colours, bw, bh, v=0.45, seed=1, mortar=None, jitter=0.22, stagger=True):
    """Masonry: rows of blocks bw x bh with mortar joints, a lit top edge and a shaded foot."""
    x0, y0, x1, y1 = box
    mortar = mortar or P.MORTAR[1]
    base = v if callable(v) else (lambda x, y, k=v: k)

    def value(x, y):
        row = (y - y0) // bh
        shift = (bw // 2) * (row % 2) if stagger else 0
        col = (x - x0 + shift) // bw
        ly, lx = (y - y0) % bh, (x - x0 + shift) % bw
        b = base(x, y) + (hash01(col, row, seed) - 0.5) * jitter
        b += (value_noise(x, y, 3, seed) - 0.5) * 0.14
        if ly == 1:
            b += 0.14
        elif ly >= bh - 2:
            b -= 0.12
        if lx == 1:
            b += 0.06
        return b

    def is_joint(x, y):
        row = (y - y0) // bh
        shift = (bw // 2) * (row % 2) if stagger else 0
        return (y - y0) % bh == 0 or (x - x0 + shift) % bw == 0

    c.fill(box, lambda x, y: x0 <= x < x1 and y0 <= y < y1 and not is_joint(x, y), colours, value)
    for y in range(max(0, y0), min(c.height, y1)):
        for x in range(max(0, x0), min(c.width, x1)):
            if is_joint(x, y):
                c.put(x, y, mortar)


def cracks(c, box, count, colour, seed=3):
    """Thin wandering cracks in a wall."""
    x0, y0, x1, y1 = box
    for n in range(count):
        x = x0 + int(hash01(n, 1, seed) * (x1 - x0))
        y = y0 + int(hash01(n, 2, seed) * (y1 - y0))
        for step in range(8 + int(hash01(n, 3, seed) * 14)):
            c.put(x, y, colour)
            x += int(hash01(n, step, seed + 9) * 3) - 1
            y += 1


def perspective_floor(c, horizon, top, colours, alt=None, vx=None, tile=40,
                      near=0.62, far=0.18, seed=5, grout=0.28):
    """Square tiles from y=top down to the bottom, converging on (vx, horizon).

    tile: a tile's width in pixels along the bottom row.  alt: a second ramp for a
    chequer; without it the tiles differ only a little in brightness."""
    vx = c.width / 2 if vx is None else vx
    d_bottom = float(c.height - horizon)
    k = d_bottom / tile

    def cell(x, y):
        d = max(0.5, y + 0.5 - horizon)
        return (x + 0.5 - vx) / d * k, d_bottom / d * k, d

    def value(x, y):
        u, z, d = cell(x, y)
        t = (y - top) / float(c.height - top)
        b = far + (near - far) * t
        width_px = tile * d / d_bottom
        height_px = d * d / (d_bottom * k)
        if (u - math.floor(u)) * width_px < 1.0 or (z - math.floor(z)) * height_px < 1.0:
            b -= grout
        return b + (hash01(int(math.floor(u)), int(math.floor(z)), seed) - 0.5) * 0.12

    if alt is None:
        c.rect(0, top, c.width, c.height, colours, value)
        return

    def chequer(x, y):
        u, z, d = cell(x, y)
        return (int(math.floor(u)) + int(math.floor(z))) % 2 == 0
    c.fill((0, top, c.width, c.height), lambda x, y: y >= top and chequer(x, y), colours, value)
    c.fill((0, top, c.width, c.height), lambda x, y: y >= top and not chequer(x, y), alt, value)


def carpet(c, top, bottom, top_w, bottom_w, colours, trim=None, cx=None):
    """A runner carpet in perspective, widening towards the viewer."""
    cx = c.width / 2 if cx is None else cx

    def half(y):
        return (top_w + (bottom_w - top_w) * (y - top) / float(bottom - top)) / 2

    c.fill((cx - bottom_w, top, cx + bottom_w, bottom),
           lambda x, y: abs(x + 0.5 - cx) < half(y), colours, vgrad(top, bottom, 0.35, 0.7))
    if trim:
        c.fill((cx - bottom_w, top, cx + bottom_w, bottom),
               lambda x, y: half(y) * 0.78 < abs(x + 0.5 - cx) < half(y) * 0.88,
               trim, vgrad(top, bottom, 0.4, 0.8))


def column(c, x, y0, y1, w, colours, cap=None, v=0.55, fluted=False):
    """A round column with a capital and a base block."""
    cap = cap or colours
    shade = cylinder(x, x + w, 0.1, v + 0.35)
    if fluted:
        flute = lambda xx, yy: shade(xx, yy) - (0.18 if (xx - x) % 4 == 0 else 0)
        c.rect(x, y0, x + w, y1, colours, flute)
    else:
        c.rect(x, y0, x + w, y1, colours, shade)
    c.rect(x - 3, y0 - 6, x + w + 3, y0, cap, cylinder(x - 3, x + w + 3, 0.15, 0.95))
    c.rect(x - 5, y0 - 9, x + w + 5, y0 - 6, cap, 0.75)
    c.rect(x - 4, y1, x + w + 4, y1 + 4, cap, cylinder(x - 4, x + w + 4, 0.1, 0.85))
    c.rect(x - 6, y1 + 4, x + w + 6, y1 + 8, cap, 0.5)


def sky(c, box, colours, v0=0.9, v1=0.3, stars=0, seed=7, moon=None):
    """A sky gradient, optionally with stars and a moon (mx, my, r)."""
    x0, y0, x1, y1 = box
    c.rect(x0, y0, x1, y1, colours, vgrad(y0, y1, v0, v1), lit=False)
    for n in range(stars):
        sx = x0 + int(hash01(n, 11, seed) * (x1 - x0))
        sy = y0 + int(hash01(n, 12, seed) * (y1 - y0))
        c.put(sx, sy, P.STAR[int(hash01(n, 13, seed) * 3)])
    if moon:
        mx, my, r = moon
        c.ellipse(mx, my, r, r, P.STAR + ((255, 255, 240),), radial(mx - r / 3, my - r / 3, r * 1.4, 1.0, 0.3),
                  lit=False)


def mountains(c, box, colours, peaks, seed=2, v=0.4):
    """A jagged ridge along the bottom of box; peaks = how many."""
    x0, y0, x1, y1 = box
    width = x1 - x0

    def ridge(x):
        t = (x - x0) / float(width) * peaks
        h = 0.5 + 0.5 * math.sin(t * 2.1 + seed) * math.cos(t * 0.7 + seed * 3)
        return y0 + (y1 - y0) * (0.15 + 0.6 * (1 - abs(h)) + 0.1 * value_noise(x, 0, 5, seed))

    c.fill(box, lambda x, y: x0 <= x < x1 and ridge(x) <= y < y1, colours,
           lambda x, y: v + (0.25 if (x % 23) < 9 and y < ridge(x) + 6 else 0) - (y - y0) / 400.0,
           lit=False)


def window(c, x0, y0, x1, y1, sky_colours, frame=None, bars=True, sky_v=(0.9, 0.35),
           stars=0, moon=None, seed=7, ridge=None):
    """An arched window in a wall: sill, frame, outside view and a mullion cross."""
    frame = frame or P.STONE_WARM
    c.arch(x0 - 3, y0 - 3, x1 + 3, y1 + 4, frame, 0.55, outline=frame[0])
    c.arch(x0, y0, x1, y1, sky_colours, vgrad(y0, y1, *sky_v), lit=False)
    for n in range(stars):
        c.put(x0 + 2 + int(hash01(n, 1, seed) * (x1 - x0 - 4)),
              y0 + 4 + int(hash01(n, 2, seed) * (y1 - y0 - 6)), P.STAR[1 + n % 2])
    if moon:
        mx, my, r = moon
        c.ellipse(mx, my, r, r, P.STAR + ((255, 255, 240),), 0.9, lit=False)
    if ridge:
        mountains(c, (x0, y1 - (y1 - y0) // 3, x1, y1), ridge, 3, seed)
    if bars:
        mid = (x0 + x1) // 2
        c.rect(mid - 1, y0, mid + 1, y1, P.IRON, 0.35)
        c.rect(x0, y0 + (y1 - y0) * 5 // 9, x1, y0 + (y1 - y0) * 5 // 9 + 2, P.IRON, 0.35)
    c.rect(x0 - 5, y1 + 2, x1 + 5, y1 + 6, frame, vgrad(y1 + 2, y1 + 6, 0.8, 0.3))


def banner(c, x, y, w, h, cloth, emblem=None, trim=None, rod=None):
    """A hanging banner with a swallow-tail foot, soft folds and an emblem."""
    trim = trim or P.GOLD
    rod = rod or P.WOOD
    cut = h - w // 3

    def inside(px, py):
        if not (x <= px < x + w and y <= py < y + h):
            return False
        return py < y + cut or abs(px + 0.5 - (x + w / 2.0)) > (py - y - cut) * 1.5

    folds = lambda px, py: 0.5 + 0.25 * math.sin((px - x) * 6.28 / max(6, w / 2.5)) - (py - y) / (h * 4.0)
    c.fill((x, y, x + w, y + h), inside, cloth, folds, outline=cloth[0])
    c.rect(x + 2, y + 3, x + w - 2, y + 5, trim, 0.6)
    c.rect(x - 3, y - 2, x + w + 3, y + 1, rod, cylinder(x - 3, x + w + 3, 0.2, 0.8))
    if emblem:
        emblem(c, x + w / 2.0, y + cut * 0.45, w * 0.32)


def emblem_crown(c, cx, cy, r, colours=None):
    colours = colours or P.GOLD
    pts = [(cx - r, cy + r * 0.6), (cx - r, cy - r * 0.4), (cx - r * 0.5, cy + r * 0.05),
           (cx, cy - r * 0.8), (cx + r * 0.5, cy + r * 0.05), (cx + r, cy - r * 0.4),
           (cx + r, cy + r * 0.6)]
    c.poly(pts, colours, vgrad(cy - r, cy + r, 0.9, 0.45), outline=colours[1])


def emblem_sword(c, cx, cy, r, colours=None):
    colours = colours or P.STEEL
    c.rect(cx - 1, cy - r, cx + 1, cy + r * 0.5, colours, 0.8)
    c.rect(cx - r * 0.5, cy + r * 0.35, cx + r * 0.5, cy + r * 0.5 + 1, P.GOLD, 0.7)
    c.rect(cx - 1, cy + r * 0.5, cx + 1, cy + r, P.WOOD, 0.5)


def emblem_star(c, cx, cy, r, colours=None):
    colours = colours or P.GOLD
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly(pts, colours, radial(cx - r / 3, cy - r / 3, r * 1.5, 1.0, 0.4), outline=colours[1])


def torch(c, x, y, big=False):
    """A wall torch: iron bracket and flame; add its light with torch_light first."""
    s = 2 if big else 1
    c.rect(x - 2 * s, y, x + 2 * s, y + 10 * s, P.IRON, cylinder(x - 2 * s, x + 2 * s, 0.2, 0.8))
    c.rect(x - 4 * s, y - 2 * s, x + 4 * s, y + 1, P.IRON, 0.55)
    c.rect(x - 1, y + 10 * s, x + 1, y + 14 * s, P.IRON, 0.3)
    c.ellipse(x, y - 6 * s, 4 * s, 7 * s, P.FIRE, radial(x, y - 3 * s, 7 * s, 0.95, 0.2), lit=False)
    c.ellipse(x, y - 4 * s, 2 * s, 4 * s, P.FIRE, 1.0, lit=False)


def torch_light(c, x, y, radius=70, strength=0.45):
    c.add_light(x, y - 6, radius, strength)


def chandelier(c, cx, y, w, colours=None):
    """A hanging ring of candles on a chain; add a light at (cx, y + 10) first."""
    colours = colours or P.GOLD
    c.vline(cx, 0, y, colours[2])
    for yy in range(0, y, 4):
        c.put(cx - 1, yy + 1, colours[1])
        c.put(cx + 1, yy + 3, colours[1])
    c.ellipse(cx, y + 10, w / 2.0, 4, colours, vgrad(y + 6, y + 14, 0.9, 0.3), outline=colours[1])
    c.ellipse(cx, y + 9, w / 2.0 - 3, 2, P.WOOD_DARK, 0.2)
    for k in range(5):
        px = int(cx - w / 2.0 + 4 + k * (w - 8) / 4.0)
        c.rect(px - 1, y + 2, px + 2, y + 8, P.WHITE_CLOTH, 0.8)
        c.ellipse(px + 0.5, y - 1, 1.5, 3, P.FIRE, 0.9, lit=False)
    c.ellipse(cx, y + 16, 3, 4, colours, 0.6)


def crate(c, x, y, w, h, colours=None):
    colours = colours or P.WOOD
    c.rect(x, y, x + w, y + h, colours, vgrad(y, y + h, 0.6, 0.35), outline=colours[0])
    c.rect(x + 2, y + 2, x + w - 2, y + 4, colours, 0.75)
    c.rect(x + 2, y + h - 4, x + w - 2, y + h - 2, colours, 0.3)
    c.line(x + 3, y + h - 4, x + w - 4, y + 4, colours[1])
    c.line(x + 4, y + h - 4, x + w - 3, y + 4, colours[4])


def barrel(c, x, y, w, h, colours=None):
    colours = colours or P.WOOD
    c.fill((x, y, x + w, y + h),
           lambda px, py: x <= px < x + w and y <= py < y + h
           and abs(px + 0.5 - x - w / 2.0) < w / 2.0 * (0.82 + 0.18 * math.sin(math.pi * (py - y + 0.5) / h)),
           colours, cylinder(x, x + w, 0.1, 0.85), outline=colours[0])
    for band in (y + h // 5, y + h - h // 5 - 2):
        c.rect(x + 1, band, x + w - 1, band + 2, P.IRON, cylinder(x, x + w, 0.1, 0.9))
    c.ellipse(x + w / 2.0, y + 1, w / 2.0 - 2, 2, colours, 0.3)


def cobweb(c, x, y, size, flip=False, colour=None):
    """A corner web: spokes and sagging threads from the corner (x, y)."""
    colour = colour or P.WHITE_CLOTH[1]
    d = -1 if flip else 1
    for k in range(5):
        a = k * math.pi / 8
        c.line(x, y, x + d * size * math.cos(a), y + size * math.sin(a), colour)
    for ring in (0.35, 0.6, 0.85):
        prev = None
        for k in range(5):
            a = k * math.pi / 8
            r = size * ring * (0.92 if k % 2 else 1.0)
            p = (x + d * r * math.cos(a), y + r * math.sin(a))
            if prev:
                c.line(prev[0], prev[1], p[0], p[1], colour)
            prev = p


def chain(c, x, y0, y1, colours=None):
    colours = colours or P.IRON
    for y in range(y0, y1, 4):
        if (y - y0) // 4 % 2 == 0:
            c.rect(x - 1, y, x + 2, y + 4, colours, 0.6, outline=colours[0])
        else:
            c.rect(x, y, x + 1, y + 4, colours, 0.8)


def bookshelf(c, x0, y0, x1, y1, seed=4):
    """A tall shelf of many-coloured books."""
    c.rect(x0, y0, x1, y1, P.WOOD, vgrad(y0, y1, 0.5, 0.3), outline=P.WOOD[0])
    shelf_h = 20
    covers = (P.RED_CLOTH, P.BLUE_CLOTH, P.GREEN_CLOTH, P.PURPLE_CLOTH, P.WOOD, P.GOLD)
    for sy in range(y0 + 3, y1 - shelf_h + 1, shelf_h):
        c.rect(x0 + 3, sy, x1 - 3, sy + shelf_h - 3, P.WOOD_DARK, 0.15)
        x = x0 + 4
        n = 0
        while x < x1 - 6:
            bw = 3 + int(hash01(n, sy, seed) * 4)
            bh = shelf_h - 5 - int(hash01(n, sy + 1, seed) * 6)
            col = covers[int(hash01(n, sy + 2, seed) * len(covers))]
            c.rect(x, sy + shelf_h - 3 - bh, min(x + bw, x1 - 4), sy + shelf_h - 3, col,
                   cylinder(x, x + bw, 0.2, 0.75))
            c.hline(x, min(x + bw, x1 - 4), sy + shelf_h - bh, P.GOLD[3])
            x += bw + (1 if hash01(n, sy + 3, seed) < 0.2 else 0)
            n += 1
        c.rect(x0 + 2, sy + shelf_h - 3, x1 - 2, sy + shelf_h, P.WOOD, 0.7)


def rose_window(c, cx, cy, r, glass=None, lead=None):
    """A round stained-glass window: petals of coloured glass in a stone ring."""
    glass = glass or (P.RED_CLOTH, P.BLUE_CLOTH, P.GOLD, P.GREEN_CLOTH, P.PURPLE_CLOTH)
    lead = lead or P.INK
    c.ellipse(cx, cy, r + 4, r + 4, P.MARBLE, 0.55, outline=P.MARBLE[0])

    def sector(x, y):
        a = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
        return int(((a + math.pi) / (2 * math.pi)) * 12) % 12

    def ring(x, y):
        return math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r

    for k, col in enumerate(glass * 3):
        if k >= 12:
            break
        c.fill((cx - r, cy - r, cx + r + 1, cy + r + 1),
               lambda x, y, k=k: ring(x, y) <= 1 and sector(x, y) == k,
               col, lambda x, y: 0.95 - 0.45 * ring(x, y), lit=False)
    for k in range(12):
        a = k * math.pi / 6
        c.line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), lead)
    for rr in (0.35, 0.7):
        for k in range(72):
            a = k * math.pi / 36
            c.put(int(cx + r * rr * math.cos(a)), int(cy + r * rr * math.sin(a)), lead)
    c.ellipse(cx, cy, r * 0.18, r * 0.18, P.GOLD, 0.95, lit=False, outline=lead)


def shadow_ellipse(c, cx, cy, rx, ry, colour=None):
    """A cast shadow on the floor: a solid core with a dithered rim."""
    colour = colour or P.INK
    for y in range(int(cy - ry), int(cy + ry) + 1):
        for x in range(int(cx - rx), int(cx + rx) + 1):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = dx * dx + dy * dy
            if d <= 0.45 or (d <= 1 and (x + y) % 2 == 0):
                c.put(x, y, colour)


def backdrop(c, wall, floor, floor_top, block=(30, 15), seed=1, wall_v=(0.25, 0.45), floor_v=(0.2, 0.5),
             tile=50, horizon=None):
    """The plain room behind a scene: a block wall down to floor_top and a tiled floor."""
    blocks(c, (0, 0, c.width, floor_top), wall, block[0], block[1], vgrad(0, floor_top, *wall_v), seed=seed)
    perspective_floor(c, horizon=floor_top - 70 if horizon is None else horizon, top=floor_top,
                      colours=floor, tile=tile, near=floor_v[1], far=floor_v[0])
    c.rect(0, floor_top, c.width, floor_top + 2, wall, 0.05)


def staircase(c, x0, x1, bottom, top, steps, colours, width_top=None):
    """Stairs climbing straight away from the viewer: treads narrow and lighten as they rise."""
    width_top = (x1 - x0) * 0.55 if width_top is None else width_top
    cx = (x0 + x1) / 2.0
    for k in range(steps):
        t0, t1 = k / float(steps), (k + 1) / float(steps)
        y_lo, y_hi = bottom - (bottom - top) * t0, bottom - (bottom - top) * t1
        half = ((x1 - x0) + (width_top - (x1 - x0)) * t0) / 2.0
        riser = (y_lo - y_hi) * 0.6
        c.rect(cx - half, y_hi, cx + half, y_hi + (y_lo - y_hi) - riser, colours, 0.7 - 0.3 * t0)
        c.rect(cx - half, y_lo - riser, cx + half, y_lo, colours, 0.3 - 0.15 * t0)
        c.hline(cx - half, cx + half, y_hi, colours[-1])


def throne(c, cx, foot, h, wood=None, cloth=None):
    """A tall throne seen from the front: back, gold finials, red cushion and a dais."""
    wood = wood or P.GOLD
    cloth = cloth or P.RED_CLOTH
    w = h * 0.42
    c.rect(cx - w * 0.8, foot - h * 0.08, cx + w * 0.8, foot, P.MARBLE, vgrad(foot - h * 0.08, foot, 0.8, 0.4),
           outline=P.MARBLE[1])
    top = foot - h
    c.arch(cx - w / 2, top, cx + w / 2, foot - h * 0.35, wood, vgrad(top, foot, 0.9, 0.45), outline=wood[1])
    c.arch(cx - w / 2 + 4, top + 6, cx + w / 2 - 4, foot - h * 0.38, cloth, vgrad(top, foot, 0.75, 0.3))
    emblem_crown(c, cx, top + h * 0.2, w * 0.18)
    c.rect(cx - w * 0.62, foot - h * 0.4, cx + w * 0.62, foot - h * 0.3, cloth, 0.65, outline=cloth[0])
    c.rect(cx - w * 0.6, foot - h * 0.3, cx + w * 0.6, foot - h * 0.08, wood, vgrad(foot - h * 0.3, foot, 0.7, 0.3),
           outline=wood[1])
    for side in (-1, 1):
        x = cx + side * w * 0.6
        c.rect(x - 3, foot - h * 0.55, x + 3, foot - h * 0.08, wood, cylinder(x - 3, x + 3, 0.3, 1.0), outline=wood[1])
        c.ellipse(x, foot - h * 0.57, 4, 4, wood, 0.9, outline=wood[1])
    return foot - h * 0.4   # the seat's top
