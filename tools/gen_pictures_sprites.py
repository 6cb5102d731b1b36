#!/usr/bin/env python3
"""Builds the game's small pictures and enemy sprites from data/art/sprites/.

Writes <out>/pictures/<resource number>.png for the tile strip 625, the digits 600,
the hearts 601, the effect strips 650-652 and 851, the ending strips 700 and 701,
the shopkeeper 610, the brick texture 615, the title logo 616 and the enemy sprites
900-920.

Two kinds of source feed it (both plain text, see docs/content.md):
  *.pix    hand-drawn pixel grids, one character per pixel, with a palette block;
  *.shape  sprites described as shaded shapes (ellipses, boxes, polygons, strokes)
           that are lit from the top left, quantised to a four-step colour ramp and
           outlined, plus small grids stamped on top for faces and details;
and procedural.txt holds the parameters of the textures and effect strips made by
code (bricks, walls, bursts, fire, ice, sparks, the meadow row).

Black (0,0,0) is the transparent key of every sprite, so drawn dark pixels are never
pure black.  Everything is deterministic: random textures use fixed seeds.
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
import png  # noqa: E402

KEY = (0, 0, 0)


class SourceError(Exception):
    """A malformed source file; the message names the file and line."""


# ----------------------------------------------------------------------------
# Images: lists of rows of (r, g, b); KEY marks transparent pixels.
# ----------------------------------------------------------------------------

def blank(w, h, colour=KEY):
    return [[colour] * w for _ in range(h)]


def paste(dst, src, x0, y0, keyed=True):
    for y, row in enumerate(src):
        ty = y0 + y
        if 0 <= ty < len(dst):
            line = dst[ty]
            for x, c in enumerate(row):
                tx = x0 + x
                if 0 <= tx < len(line) and not (keyed and c == KEY):
                    line[tx] = c


def mirrored(img):
    return [list(reversed(row)) for row in img]


def strip(frames):
    """Frames side by side (all the same height)."""
    return [sum((f[y] for f in frames), []) for y in range(len(frames[0]))]


def no_key(c):
    """A drawn colour that must show: pure black would be transparent."""
    c = tuple(max(0, min(255, int(round(v)))) for v in c)
    return (1, 1, 1) if c == KEY else c


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ----------------------------------------------------------------------------
# Text sources: palettes, grids and shape commands.
# ----------------------------------------------------------------------------

class Source:
    def __init__(self, path):
        self.path = path
        self.palette = {".": KEY}
        self.grids = {}       # name -> list of strings
        self.size = None
        self.materials = {}   # name -> dict(colour=..., flat=bool, ...)
        self.commands = []    # (line number, words)


def parse_rgb(words, where):
    try:
        rgb = tuple(int(v) for v in words)
    except ValueError:
        raise SourceError("%s: colour must be three numbers" % where)
    if len(rgb) != 3 or any(v < 0 or v > 255 for v in rgb):
        raise SourceError("%s: colour must be three numbers 0..255" % where)
    return rgb


def load_source(path, seen=None):
    seen = set() if seen is None else seen
    if path in seen:
        raise SourceError("%s: included twice" % path)
    seen.add(path)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise SourceError("%s: cannot read (%s)" % (path, e.strerror))
    src = Source(path)
    i = 0
    while i < len(lines):
        where = "%s:%d" % (path, i + 1)
        words = lines[i].split("#")[0].split()
        i += 1
        if not words:
            continue
        key = words[0]
        if key == "include":
            other = load_source(os.path.join(os.path.dirname(path), words[1]), seen)
            src.palette.update(other.palette)
            src.grids.update(other.grids)
            src.materials.update(other.materials)
        elif key == "palette":
            i = read_palette(src, lines, i, path)
        elif key == "grid":
            i = read_grid(src, lines, i, words, where)
        elif key == "size":
            src.size = (int_arg(words, 1, where), int_arg(words, 2, where))
        elif key == "material":
            read_material(src, words, where)
        else:
            src.commands.append((where, words))
    return src


def int_arg(words, k, where):
    try:
        return int(words[k])
    except (IndexError, ValueError):
        raise SourceError("%s: '%s' needs a whole number as argument %d" % (where, words[0], k))


def read_palette(src, lines, i, path):
    while i < len(lines):
        where = "%s:%d" % (path, i + 1)
        text = lines[i].split("#")[0] if not lines[i].lstrip().startswith("#") else ""
        i += 1
        words = text.split()
        if not words:
            continue
        if words == ["end"]:
            return i
        if len(words[0]) != 1 or words[0] == ".":
            raise SourceError("%s: palette entries are one character (not '.') and a colour" % where)
        src.palette[words[0]] = parse_rgb(words[1:], where)
    raise SourceError("%s: palette block has no 'end'" % path)


def read_grid(src, lines, i, words, where):
    if len(words) != 4:
        raise SourceError("%s: write 'grid NAME WIDTH HEIGHT'" % where)
    name, w, h = words[1], int_arg(words, 2, where), int_arg(words, 3, where)
    rows = []
    while len(rows) < h:
        if i >= len(lines):
            raise SourceError("%s: grid '%s' ends after %d of %d rows" % (where, name, len(rows), h))
        row = lines[i].rstrip()
        i += 1
        if len(row) != w:
            raise SourceError("%s:%d: row of grid '%s' has %d characters, expected %d"
                              % (src.path, i, name, len(row), w))
        rows.append(row)
    src.grids[name] = (rows, where)
    return i


def read_material(src, words, where):
    if len(words) < 5:
        raise SourceError("%s: write 'material NAME R G B [flat] [noline] [nooutline]'" % where)
    flags = set(words[5:])
    unknown = flags - {"flat", "noline", "nooutline", "glow"}
    if unknown:
        raise SourceError("%s: unknown material flag %s" % (where, sorted(unknown)[0]))
    src.materials[words[1]] = {"colour": parse_rgb(words[2:5], where), "flags": flags}


def grid_image(src, name, palette=None):
    """Decodes a named grid into an image with the source's palette."""
    if name not in src.grids:
        raise SourceError("%s: no grid named '%s'" % (src.path, name))
    rows, where = src.grids[name]
    pal = palette or src.palette
    img = []
    for dy, row in enumerate(rows):
        line = []
        for ch in row:
            if ch not in pal:
                raise SourceError("%s: grid '%s' row %d uses '%s', which the palette lacks"
                                  % (where, name, dy + 1, ch))
            line.append(pal[ch])
        img.append(line)
    return img


# ----------------------------------------------------------------------------
# Shape sprites: primitives lit from the top left, quantised to a colour ramp.
# ----------------------------------------------------------------------------

LIGHT = (-0.498, -0.647, 0.577)       # unit vector towards the light (up-left, front)
LEVELS = (0.86, 0.45, 0.2)            # light above these -> highlight, base, shadow, else deep
FLAGS = {"flat", "noline", "line"}


def ramp(base):
    """Five colours for a material: contour line, deep, shadow, base, highlight.

    Shadows lean towards violet and highlights towards warm white, which keeps
    a small palette lively."""
    r, g, b = base
    line = (r * 0.25 + 10, g * 0.2 + 7, b * 0.28 + 16)
    deep = (r * 0.5 + 6, g * 0.45 + 3, b * 0.55 + 14)
    shadow = (r * 0.74 + 2, g * 0.7, b * 0.78 + 10)
    high = mix(base, (255, 250, 225), 0.42)
    return [no_key(c) for c in (line, deep, shadow, base, high)]


class Shape:
    """One primitive, rasterised: pixel -> light value."""

    def __init__(self, pixels, opts, mat):
        self.pixels, self.opts, self.mat = pixels, opts, mat


def split_args(words, where):
    """Splits command words into geometry numbers/points and options."""
    geo, opts = [], {}
    for w in words:
        if "=" in w:
            k, v = w.split("=", 1)
            try:
                opts[k] = float(v)
            except ValueError:
                raise SourceError("%s: option %s needs a number" % (where, k))
        elif w in FLAGS or w == "mirror":
            opts[w] = True
        else:
            try:
                geo.append(tuple(float(v) for v in w.split(",")) if "," in w else float(w))
            except ValueError:
                raise SourceError("%s: cannot read '%s' as a number or point" % (where, w))
    return geo, opts


def numbers(geo, n, where, name):
    if len(geo) != n or any(isinstance(g, tuple) for g in geo):
        raise SourceError("%s: %s needs %d numbers" % (where, name, n))
    return geo


def points(geo, least, where, name):
    if len(geo) < least or any(not (isinstance(g, tuple) and len(g) == 2) for g in geo):
        raise SourceError("%s: %s needs at least %d points written x,y" % (where, name, least))
    return geo


def ellipse_light(w, h, cx, cy, rx, ry):
    out = {}
    rx, ry = max(rx, 0.5), max(ry, 0.5)
    for y in range(max(0, int(cy - ry) - 1), min(h, int(cy + ry) + 2)):
        for x in range(max(0, int(cx - rx) - 1), min(w, int(cx + rx) + 2)):
            nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            r2 = nx * nx + ny * ny
            if r2 <= 1.0:
                nz = math.sqrt(1.0 - r2)
                out[(x, y)] = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
    return out


def inside_poly(px, py, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def seg_dist(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def mask_of(kind, geo, w, h, where):
    """The set of pixels a non-elliptic primitive covers."""
    if kind == "rect":
        x0, y0, x1, y1 = numbers(geo, 4, where, "rect")
        return {(x, y) for y in range(max(0, int(y0)), min(h, int(y1) + 1))
                for x in range(max(0, int(x0)), min(w, int(x1) + 1))}
    if kind == "poly":
        pts = points(geo, 3, where, "poly")
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return {(x, y) for y in range(max(0, int(min(ys))), min(h, int(max(ys)) + 1))
                for x in range(max(0, int(min(xs))), min(w, int(max(xs)) + 1))
                if inside_poly(x + 0.5, y + 0.5, pts)}
    if kind == "line":
        if not geo or isinstance(geo[0], tuple):
            raise SourceError("%s: line needs a width, then points" % where)
        width, pts = geo[0], points(geo[1:], 2, where, "line")
        r = width / 2.0
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        out = set()
        for y in range(max(0, int(min(ys) - r) - 1), min(h, int(max(ys) + r) + 2)):
            for x in range(max(0, int(min(xs) - r) - 1), min(w, int(max(xs) + r) + 2)):
                if any(seg_dist(x + 0.5, y + 0.5, pts[k], pts[k + 1]) <= r for k in range(len(pts) - 1)):
                    out.add((x, y))
        return out
    if kind == "dot":
        pts = points(geo, 1, where, "dot")
        return {(int(x), int(y)) for x, y in pts if 0 <= x < w and 0 <= y < h}
    raise SourceError("%s: unknown shape '%s'" % (where, kind))


def pillow_light(mask, bevel):
    """Light of a flat shape whose rim is rounded over `bevel` pixels."""
    dist = {p: 1e9 for p in mask}
    order = sorted(mask, key=lambda p: (p[1], p[0]))
    steps = ((-1, 0, 1.0), (0, -1, 1.0), (-1, -1, 1.414), (1, -1, 1.414))
    for sweep in (order, order[::-1]):
        sign = 1 if sweep is order else -1
        for (x, y) in sweep:
            best = dist[(x, y)]
            for dx, dy, c in steps:
                q = (x + dx * sign, y + dy * sign)
                best = min(best, dist.get(q, 0.0) + c)
            dist[(x, y)] = best
    height = {}
    for p, d in dist.items():
        t = min(1.0, max(0.0, (d - 0.5) / bevel))
        height[p] = bevel * math.sqrt(max(0.0, 1.0 - (1.0 - t) ** 2))
    out = {}
    for (x, y) in mask:
        gx = (height.get((x + 1, y), 0.0) - height.get((x - 1, y), 0.0)) / 2.0
        gy = (height.get((x, y + 1), 0.0) - height.get((x, y - 1), 0.0)) / 2.0
        n = math.sqrt(gx * gx + gy * gy + 1.0)
        out[(x, y)] = (-gx * LIGHT[0] - gy * LIGHT[1] + LIGHT[2]) / n
    return out


def primitive(kind, geo, opts, w, h, where):
    """Rasterises one primitive into {pixel: light}."""
    if kind in ("ellipse", "circle"):
        if kind == "circle":
            cx, cy, r = numbers(geo, 3, where, "circle")
            rx = ry = r
        else:
            cx, cy, rx, ry = numbers(geo, 4, where, "ellipse")
        lit = ellipse_light(w, h, cx, cy, rx, ry)
    else:
        mask = mask_of(kind, geo, w, h, where)
        default = geo[0] / 2.0 if kind == "line" else {"rect": 3.0, "poly": 3.0}.get(kind, 1.0)
        lit = pillow_light(mask, max(0.5, opts.get("bevel", default)))
    if lit:   # a gentle top-to-bottom fall-off over the whole primitive
        ys = [p[1] for p in lit]
        top, span = min(ys), max(ys) - min(ys) + 1
        shade, falloff = opts.get("shade", 0.0), opts.get("falloff", 0.1)
        lit = {p: v + falloff * (0.5 - (p[1] - top) / span) + shade for p, v in lit.items()}
    return lit


def mirror_geo(kind, geo, axis):
    """Geometry reflected so that pixel column x lands on column axis - x.

    Boxes and dots are given in pixel columns; centres and polygon points in
    continuous coordinates (pixel x spans x .. x + 1)."""
    if kind == "rect":
        x0, y0, x1, y1 = geo
        return [axis - x1, y0, axis - x0, y1]
    if kind == "dot":
        return [(axis - g[0], g[1]) for g in geo]
    if kind in ("ellipse", "circle"):
        return [axis + 1 - geo[0]] + list(geo[1:])
    return [(axis + 1 - g[0], g[1]) if isinstance(g, tuple) else g for g in geo]


SHAPES = ("ellipse", "circle", "rect", "poly", "line", "dot")


class Layer:
    """Who owns each pixel of a shape sprite, and how brightly it is lit."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.owner = [[-1] * w for _ in range(h)]
        self.light = [[0.0] * w for _ in range(h)]
        self.fixed = {}
        self.prims = []   # (material name or None for stamps, options)

    def add(self, lit, mat, opts):
        self.prims.append((mat, opts))
        k = len(self.prims) - 1
        for (x, y), v in lit.items():
            self.owner[y][x] = k
            self.light[y][x] = v

    def stamp(self, img, x0, y0):
        self.prims.append((None, {}))
        k = len(self.prims) - 1
        for dy, row in enumerate(img):
            for dx, c in enumerate(row):
                x, y = x0 + dx, y0 + dy
                if c != KEY and 0 <= x < self.w and 0 <= y < self.h:
                    self.owner[y][x] = k
                    self.fixed[(x, y)] = c

    def cut(self, pixels):
        for (x, y) in pixels:
            self.owner[y][x] = -1


def run_shape_commands(src):
    if not src.size:
        raise SourceError("%s: no 'size W H' line" % src.path)
    layer = Layer(*src.size)
    axis = None
    for where, words in src.commands:
        key = words[0]
        if key == "sym":
            axis = int_arg(words, 1, where)
        elif key == "nosym":
            axis = None
        elif key == "place":
            place_grid(src, layer, words, where, axis)
        elif key == "cut":
            if len(words) < 2 or words[1] not in SHAPES:
                raise SourceError("%s: write 'cut SHAPE ...'" % where)
            geo, opts = split_args(words[2:], where)
            layer.cut(primitive(words[1], geo, opts, layer.w, layer.h, where))
            if axis is not None:
                layer.cut(primitive(words[1], mirror_geo(words[1], geo, axis), opts, layer.w, layer.h, where))
        elif key in SHAPES:
            if len(words) < 2 or words[1] not in src.materials:
                raise SourceError("%s: '%s' needs a material defined before it" % (where, key))
            geo, opts = split_args(words[2:], where)
            layer.add(primitive(key, geo, opts, layer.w, layer.h, where), words[1], opts)
            if axis is not None:
                mgeo = mirror_geo(key, geo, axis)
                layer.add(primitive(key, mgeo, opts, layer.w, layer.h, where), words[1], opts)
        else:
            raise SourceError("%s: unknown command '%s'" % (where, key))
    return layer


def place_grid(src, layer, words, where, axis):
    if len(words) < 4:
        raise SourceError("%s: write 'place GRID X Y [mirror]'" % where)
    img = grid_image(src, words[1])
    x0, y0 = int_arg(words, 2, where), int_arg(words, 3, where)
    if "mirror" in words[4:]:
        img = mirrored(img)
    layer.stamp(img, x0, y0)
    if axis is not None:
        layer.stamp(mirrored(img), axis - (x0 + len(img[0]) - 1), y0)


def level_of(v, x, y, dither=0.03):
    """Ramp index 1..4 (deep..highlight) for a light value, checker-dithered near the steps."""
    level = 4
    for t in LEVELS:
        if v >= t + dither or (v >= t - dither and (x + y) % 2 == 0):
            return level
        level -= 1
    return 1


def render_shape(src):
    layer = run_shape_commands(src)
    ramps = {name: ramp(m["colour"]) for name, m in src.materials.items()}
    img = blank(layer.w, layer.h)
    for y in range(layer.h):
        for x in range(layer.w):
            k = layer.owner[y][x]
            if k >= 0:
                img[y][x] = pixel_colour(src, layer, ramps, x, y, k)
    return img


def pixel_colour(src, layer, ramps, x, y, k):
    mat, opts = layer.prims[k]
    if mat is None:
        return no_key(layer.fixed[(x, y)])
    flags = src.materials[mat]["flags"]
    if "nooutline" not in flags and touches(layer, x, y, lambda j: j < 0):
        return ramps[mat][0]

    def covers(j):   # a primitive above this one draws a contour line onto it
        if j <= k:
            return False
        jmat, jopts = layer.prims[j]
        return jmat is not None and "noline" not in jopts and "noline" not in src.materials[jmat]["flags"] \
            and (jmat != mat or "line" in jopts)
    if "nooutline" not in flags and touches(layer, x, y, covers):
        return ramps[mat][0]
    if "flat" in flags or "flat" in opts:
        return ramps[mat][int(opts.get("level", 3))]
    return ramps[mat][level_of(layer.light[y][x], x, y)]


def touches(layer, x, y, test):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        if 0 <= nx < layer.w and 0 <= ny < layer.h and test(layer.owner[ny][nx]):
            return True
    return False


def render_shape_file(root, rel):
    return render_shape(load_source(sprite_path(root, rel)))


def sprite_path(root, rel):
    return os.path.join(root, "data", "art", "sprites", rel)


# ----------------------------------------------------------------------------
# Parameters of the procedural pictures (procedural.txt: [section] key = numbers).
# ----------------------------------------------------------------------------

class Params:
    def __init__(self, path):
        self.path, self.sections = path, {}
        section = None
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
        except OSError as e:
            raise SourceError("%s: cannot read (%s)" % (path, e.strerror))
        for n, line in enumerate(lines, 1):
            text = line.split("#")[0].strip()
            if not text:
                continue
            if text.startswith("[") and text.endswith("]"):
                section = self.sections.setdefault(text[1:-1].strip(), {})
            elif "=" in text and section is not None:
                key, value = (t.strip() for t in text.split("=", 1))
                try:
                    section[key] = [float(v) for v in value.replace(",", " ").split()]
                except ValueError:
                    raise SourceError("%s:%d: '%s' must be numbers" % (path, n, key))
            else:
                raise SourceError("%s:%d: expected '[section]' or 'key = numbers'" % (path, n))

    def get(self, section, key, count=None):
        values = self.sections.get(section, {}).get(key)
        if values is None:
            raise SourceError("%s: [%s] lacks '%s'" % (self.path, section, key))
        if count is not None and len(values) != count:
            raise SourceError("%s: [%s] %s needs %d numbers" % (self.path, section, key, count))
        return values if count != 1 else values[0]

    def colour(self, section, key):
        return tuple(int(v) for v in self.get(section, key, 3))

    def colours(self, section, key):
        v = self.get(section, key)
        if len(v) % 3:
            raise SourceError("%s: [%s] %s needs colours of three numbers" % (self.path, section, key))
        return [tuple(int(c) for c in v[i:i + 3]) for i in range(0, len(v), 3)]


def value_noise(seed, period_x, period_y, cell):
    """Smooth noise in 0..1 that wraps at (period_x, period_y) pixels."""
    rng = random.Random(seed)
    gx, gy = max(1, period_x // cell), max(1, period_y // cell)
    grid = [[rng.random() for _ in range(gx)] for _ in range(gy)]

    def at(x, y):
        fx, fy = x * gx / period_x, y * gy / period_y
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a, b = grid[iy % gy][ix % gx], grid[iy % gy][(ix + 1) % gx]
        c, d = grid[(iy + 1) % gy][ix % gx], grid[(iy + 1) % gy][(ix + 1) % gx]
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty
    return at


def pick(colours, t):
    """The colour of a ramp (darkest first) for t in 0..1."""
    k = int(max(0.0, min(0.999, t)) * len(colours))
    return colours[k]


# ----------------------------------------------------------------------------
# Brick and stone textures (seamless in both directions).
# ----------------------------------------------------------------------------

def brick_texture(p, name, w, h):
    """Bricks in offset rows; `period` rows repeat so the picture tiles vertically."""
    bw, bh = (int(v) for v in p.get(name, "brick", 2))
    offset = int(p.get(name, "offset", 1))
    period = int(p.get(name, "period", 1))
    colours = p.colours(name, "colours")
    mortar = p.colour(name, "mortar")
    seed = int(p.get(name, "seed", 1))
    rng = random.Random(seed)
    per_row, rows = max(1, w // bw), max(1, period // bh)
    bases = [[mix(rng.choice(colours), (128, 128, 128), rng.uniform(-0.08, 0.08))
              for _ in range(per_row)] for _ in range(rows)]
    grain = value_noise(seed + 1, w, period, 3)
    moss = moss_setup(p, name, w, period, seed)
    img = blank(w, h)
    for y in range(h):
        row = (y // bh) % rows
        yy, shift = y % bh, (row % 2) * offset
        for x in range(w):
            xx = (x + shift) % bw
            if yy == bh - 1 or xx == bw - 1:
                img[y][x] = no_key(mortar)
                continue
            base = bases[row][((x + shift) // bw) % per_row]
            img[y][x] = no_key(brick_pixel(base, xx, yy, bw, bh, grain(x, y % period), x, y))
            if moss and moss(x, y % period, yy):
                img[y][x] = no_key(moss(x, y % period, yy))
    return img


def brick_pixel(base, xx, yy, bw, bh, grain, x, y):
    if yy == 0 or xx == 0:
        return mix(base, (255, 245, 225), 0.22)
    if yy == bh - 2 or xx == bw - 2:
        return mix(base, (20, 14, 30), 0.3)
    if grain > 0.62 or (grain > 0.57 and (x + y) % 2 == 0):
        return mix(base, (255, 245, 225), 0.08)
    if grain < 0.36 or (grain < 0.41 and (x + y) % 2 == 0):
        return mix(base, (20, 14, 30), 0.14)
    return base


def moss_setup(p, name, w, h, seed):
    """Optional moss creeping over the bricks: returns a pixel test or None."""
    if "moss" not in p.sections.get(name, {}):
        return None
    greens = p.colours(name, "moss")
    amount = p.get(name, "moss_amount", 1)
    field = value_noise(seed + 7, w, h, 6)
    fine = value_noise(seed + 9, w, h, 2)

    def at(x, y, yy):
        v = field(x, y) + 0.25 * fine(x, y) - 0.1 * yy / 10.0
        if v < 1.0 - amount:
            return None
        return pick(greens, (v - (1.0 - amount)) / amount * 1.6 + 0.2 * fine(x, y))
    return at


def stone_blocks(p, name, w, h):
    """Large bevelled blocks: the dark castle wall."""
    bw, bh = (int(v) for v in p.get(name, "block", 2))
    colours = p.colours(name, "colours")
    mortar = p.colour(name, "mortar")
    seed = int(p.get(name, "seed", 1))
    rng = random.Random(seed)
    cols, rows = max(1, w // bw), max(1, h // bh)
    bases = [[rng.choice(colours) for _ in range(cols * 2)] for _ in range(rows)]
    grain = value_noise(seed + 3, w, h, 4)
    img = blank(w, h)
    for y in range(h):
        row = (y // bh) % rows
        shift = (row % 2) * (bw // 2)
        yy = y % bh
        for x in range(w):
            xx = (x + shift) % bw
            base = bases[row][((x + shift) // bw) % (cols * 2)]
            if yy == bh - 1 or xx == bw - 1:
                c = mortar
            elif yy <= 1 or xx <= 1:
                c = mix(base, (230, 230, 255), 0.25 if yy == 0 or xx == 0 else 0.12)
            elif yy >= bh - 3 or xx >= bw - 3:
                c = mix(base, (10, 8, 20), 0.35 if yy == bh - 2 or xx == bw - 2 else 0.18)
            else:
                g = grain(x, y)
                c = mix(base, (10, 8, 20), 0.15) if g < 0.38 else base
            img[y][x] = no_key(c)
    return img


# ----------------------------------------------------------------------------
# Effect strips (drawn additively by the game, so they are bright on black).
# ----------------------------------------------------------------------------

def burst_frames(p):
    s = "burst851"
    size = int(p.get(s, "size", 1))
    heat = p.colours(s, "colours")
    spikes = int(p.get(s, "spikes", 1))
    keys = ("core", "reach", "ring", "ring_width", "strength", "turn")
    table = [p.get(s, k, 5) for k in keys]
    frames = []
    for f in range(5):
        core, reach, ring, ring_w, strength, turn = (t[f] for t in table)
        img = blank(size, size)
        c = size / 2.0
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                r, a = math.hypot(dx, dy), math.atan2(dy, dx) + math.radians(turn)
                spike = abs(math.cos(spikes * a / 2.0)) ** 6
                lim = core + (reach - core) * spike
                v = max(0.0, 1.0 - r / lim) if lim > 0 else 0.0
                if ring_w > 0:
                    v = max(v, 0.75 * max(0.0, 1.0 - abs(r - ring) / ring_w))
                v *= strength
                if v > 0.06:
                    img[y][x] = no_key(pick(heat, v))
        frames.append(img)
    return strip(frames)


def fire_frames(p):
    s = "fire650"
    size, seed = int(p.get(s, "size", 1)), int(p.get(s, "seed", 1))
    heat = p.colours(s, "colours")
    radius = p.get(s, "radius", 5)
    rise = p.get(s, "rise", 1)
    noise = value_noise(seed, size, size * 4, 5)
    frames = []
    for f in range(5):
        img = blank(size, size)
        cx, cy, rad = size / 2.0, size * 0.62, radius[f]
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                if dy < 0:
                    dy /= rise
                d = math.hypot(dx, dy) / rad
                n = noise(x, (y + 7 * f) % (size * 4))
                v = 1.0 - d + 0.55 * (n - 0.5) - (0.15 if y < cy - rad else 0.0)
                if v > 0.05:
                    img[y][x] = no_key(pick(heat, v * 1.35))
        frames.append(img)
    return strip(frames)


def shape_image(where, size, materials, lines):
    """Renders shape commands made by code (same language as the .shape files)."""
    src = Source(where)
    src.size = size
    for name, (colour, flags) in materials.items():
        src.materials[name] = {"colour": colour, "flags": set(flags)}
    src.commands = [(where, line.split()) for line in lines]
    return render_shape(src)


def pt(x, y):
    return "%.2f,%.2f" % (x, y)


def ice_frames(p):
    s = "ice651"
    size = int(p.get(s, "size", 1))
    materials = {"ice": (p.colour(s, "ice"), ()), "core": (p.colour(s, "core"), ()),
                 "glint": (p.colour(s, "glint"), ("flat", "nooutline"))}
    turns, scales = p.get(s, "turn", 5), p.get(s, "scale", 5)
    rng = random.Random(int(p.get(s, "seed", 1)))
    frames = []
    for f in range(5):
        c, k = size / 2.0, scales[f]
        lines = []
        for arm in range(6):
            a = math.radians(turns[f] + arm * 60)
            length = (17 if arm % 2 == 0 else 12) * k
            half = 3.2 * k
            tip = (c + math.cos(a) * length, c + math.sin(a) * length)
            mid = c + math.cos(a) * length * 0.45, c + math.sin(a) * length * 0.45
            side = (-math.sin(a) * half, math.cos(a) * half)
            lines.append("poly ice %s %s %s %s" % (pt(c, c), pt(mid[0] + side[0], mid[1] + side[1]),
                                                    pt(*tip), pt(mid[0] - side[0], mid[1] - side[1])))
        lines.append("circle core %.2f %.2f %.2f" % (c, c, 4.5 * k))
        for _ in range(f * 2):
            gx, gy = rng.uniform(4, size - 5), rng.uniform(4, size - 5)
            lines.append("dot glint %s %s %s %s %s" % (pt(gx, gy), pt(gx + 1, gy), pt(gx - 1, gy),
                                                       pt(gx, gy + 1), pt(gx, gy - 1)))
        frames.append(shape_image("ice frame %d" % f, (size, size), materials, lines))
    return strip(frames)


def bolt_points(rng, size, reach):
    pts, x, y = [], size / 2.0 + rng.uniform(-3, 3), 0.0
    while y < reach:
        pts.append((x, y))
        y += rng.uniform(4, 7)
        x = max(6.0, min(size - 6.0, x + rng.uniform(-6, 6)))
    pts.append((size / 2.0, reach))
    return pts


def spark_frames(p):
    s = "spark652"
    size = int(p.get(s, "size", 1))
    core, glow, dim = p.colour(s, "core"), p.colour(s, "glow"), p.colour(s, "dim")
    reach, splash, fade = p.get(s, "reach", 5), p.get(s, "splash", 5), p.get(s, "fade", 5)
    rng = random.Random(int(p.get(s, "seed", 1)))
    frames = []
    for f in range(5):
        img = blank(size, size)
        pts = bolt_points(rng, size, reach[f])
        for y in range(size):
            for x in range(size):
                d = min(seg_dist(x + 0.5, y + 0.5, pts[k], pts[k + 1]) for k in range(len(pts) - 1))
                d2 = abs(math.hypot(x + 0.5 - size / 2.0, (y + 0.5 - reach[f]) * 2.0) - splash[f])
                if splash[f] > 0 and d2 < 1.2 and y < reach[f] + 2:
                    d = min(d, 0.4)
                colour = core if d < 1.0 else glow if d < 2.0 else dim if d < 3.5 else None
                if colour:
                    img[y][x] = no_key(mix((1, 1, 1), colour, fade[f]))
        frames.append(img)
    return strip(frames)


def heart_frames(root):
    """Ten hearts filled from the bottom: frame 0 empty, frame 9 full."""
    src = load_source(sprite_path(root, "hearts.pix"))
    shell, hollow, filled = (grid_image(src, n) for n in ("heart", "empty", "full"))
    rows = src.grids["heart"][0]
    inside = [y for y, row in enumerate(rows) if "f" in row]
    top, bottom = min(inside), max(inside)
    frames = []
    for f in range(10):
        line = bottom + 1 - (bottom - top + 1) * f / 9.0
        img = [list(r) for r in shell]
        for y in range(len(img)):
            for x in range(len(img[0])):
                if rows[y][x] == "f":
                    img[y][x] = filled[y][x] if y >= line - 0.01 else hollow[y][x]
        frames.append(img)
    return strip(frames)


# ----------------------------------------------------------------------------
# The ending's pictures: the meadow row 701 and the sleep shadows of 700.
# ----------------------------------------------------------------------------

def meadow_row(p):
    """A strip of meadow that repeats every `width` pixels; its top rows stay
    transparent so the walking figures show above the grass line."""
    s = "meadow701"
    w, h = int(p.get(s, "width", 1)), int(p.get(s, "height", 1))
    ground, seed = int(p.get(s, "ground", 1)), int(p.get(s, "seed", 1))
    grass = p.colours(s, "grass")
    rng = random.Random(seed)
    edge_noise = value_noise(seed, w, 8, 8)
    texture = value_noise(seed + 1, w, h, 3)
    broad = value_noise(seed + 2, w, h, 24)
    edge = [ground + int(round(3 * edge_noise(x, 0))) for x in range(w)]
    for _ in range(int(p.get(s, "blades", 1))):   # blades poking above the edge
        x = rng.randrange(w)
        edge[x] -= rng.randint(1, 3)
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            if y < edge[x]:
                continue
            depth = (y - ground) / float(h - ground)
            t = 0.78 - 0.55 * depth + 0.35 * (texture(x, y) - 0.5) + 0.25 * (broad(x, y) - 0.5)
            t += 0.06 if (x + y) % 2 else -0.06
            if y - edge[x] < 2:
                t = 0.95
            img[y][x] = no_key(pick(grass, t))
    paste(img, meadow_details(p, w, h), 0, 0)
    return img


def meadow_details(p, w, h):
    """Bushes and flowers, drawn three times side by side and cut from the middle
    so that the ones on the seam wrap around."""
    s = "meadow701"
    rng = random.Random(int(p.get(s, "seed", 1)) + 5)
    materials = {"leaf": (p.colour(s, "bush"), ()), "stone": (p.colour(s, "stone"), ())}
    petals = p.colours(s, "flowers")
    for k, c in enumerate(petals):
        materials["petal%d" % k] = (c, ("flat", "nooutline"))
    materials["heart"] = (p.colour(s, "flower_heart"), ("flat", "nooutline"))
    lines = []
    bush_y = p.get(s, "bush_y", 1)
    for k in range(int(p.get(s, "bushes", 1))):
        x, r = w + k * w / p.get(s, "bushes", 1) + rng.uniform(-4, 4), rng.uniform(11, 15)
        for dx in (-w, 0, w):
            lines.append("ellipse leaf %.1f %.1f %.1f %.1f" % (x + dx, bush_y + rng.uniform(-3, 3), r, r * 0.8))
    for _ in range(int(p.get(s, "stones", 1))):
        x, y = rng.uniform(w, 2 * w), rng.uniform(40, 90)
        for dx in (-w, 0, w):
            lines.append("ellipse stone %.1f %.1f 3.5 2.5" % (x + dx, y))
    flower_top = p.get(s, "flower_top", 1)
    for _ in range(int(p.get(s, "flowers_count", 1))):
        x, y = int(rng.uniform(w, 2 * w)), int(rng.uniform(flower_top, bush_y - 12))
        k = rng.randrange(len(petals))
        for dx in (-w, 0, w):
            lines.append("dot petal%d %d,%d %d,%d %d,%d %d,%d" % (k, x + dx - 1, y, x + dx + 1, y, x + dx, y - 1, x + dx, y + 1))
            lines.append("dot heart %d,%d" % (x + dx, y))
    wide = shape_image("meadow details", (3 * w, h), materials, lines)
    return [row[w:2 * w] for row in wide]


def sleep_frames(p):
    s = "sleep700"
    size = int(p.get(s, "size", 1))
    materials = {"mist": (p.colour(s, "mist"), ()), "zed": (p.colour(s, "zed"), ())}
    swell, lift = p.get(s, "swell", 4), p.get(s, "lift", 4)
    frames = []
    for f in range(4):
        k = swell[f]
        lines = ["ellipse mist 20 30 %.1f %.1f" % (13 * k, 7 * k),
                 "ellipse mist 13 26 %.1f %.1f" % (7 * k, 6 * k),
                 "ellipse mist 26 25 %.1f %.1f" % (8 * k, 6.5 * k)]
        for zx, zy, zs in ((24, 16, 6), (30, 7, 4)):
            y = zy - lift[f]
            lines.append("line zed 1.6 %s %s %s %s noline" % (pt(zx, y), pt(zx + zs, y), pt(zx, y + zs), pt(zx + zs, y + zs)))
        frames.append(shape_image("sleep frame %d" % f, (size, size), materials, lines))
    return frames


# ----------------------------------------------------------------------------
# The pictures, by resource number.
# ----------------------------------------------------------------------------

def in_cell(img, size, bottom_margin=1):
    """Places a frame smaller than its cell centred, standing on the cell's bottom."""
    h, w = len(img), len(img[0])
    if w > size or h > size:
        raise SourceError("a %d x %d frame does not fit a %d-pixel cell" % (w, h, size))
    cell = blank(size, size)
    paste(cell, img, (size - w) // 2, size - bottom_margin - h)
    return cell


def heroine_frames(root):
    """The heroine's eight map frames: down, up, left, right, two steps each."""
    src = load_source(sprite_path(root, "heroine.pix"))
    names = ("down_a", "down_b", "up_a", "up_b", "left_a", "left_b")
    frames = [in_cell(grid_image(src, n), 40) for n in names]
    return frames + [mirrored(frames[4]), mirrored(frames[5])]


def tile_strip(root, p):
    tiles = heroine_frames(root)
    tiles.append(brick_texture(p, "wall_brick", 40, 40))
    for name in ("stairs_up", "stairs_down", "warp", "boss", "flag"):
        tiles.append(render_shape_file(root, "tiles/%s.shape" % name))
    tiles.append(brick_texture(p, "wall_moss", 40, 40))
    tiles.append(stone_blocks(p, "wall_dark", 40, 40))
    return strip(tiles)


def digit_strip(root):
    src = load_source(sprite_path(root, "digits.pix"))
    return strip([in_cell(grid_image(src, str(d)), 14, 0) for d in range(10)])


def procession_strip(root, p):
    hero = heroine_frames(root)
    figures = [render_shape_file(root, "figures/%s.shape" % n) for n in ("shopgirl", "king", "dragon")]
    return strip([hero[0], hero[1], hero[6]] + figures + sleep_frames(p))


def enemy_sprites(root):
    """Sprite 899 + Pic for Pic 1..21, from enemies/NN_name.shape."""
    folder = sprite_path(root, "enemies")
    files = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        head = name.split("_", 1)[0]
        if name.endswith(".shape") and head.isdigit():
            if int(head) in files:
                raise SourceError("%s: two sprites for Pic %d" % (folder, int(head)))
            files[int(head)] = os.path.join("enemies", name)
    missing = [n for n in range(1, 22) if n not in files]
    if missing:
        raise SourceError("%s: no sprite for Pic %s" % (folder, ", ".join(map(str, missing))))
    return {899 + n: render_shape_file(root, files[n]) for n in range(1, 22)}


SIZES = {625: (640, 40), 600: (140, 14), 601: (200, 20), 851: (300, 60), 650: (200, 40),
         651: (200, 40), 652: (200, 40), 700: (400, 40), 701: (96, 216), 610: (100, 125),
         615: (140, 85), 616: (280, 85)}
SIZES.update({n: (128, 64) for n in range(900, 921)})


def build_all(root):
    p = Params(sprite_path(root, "procedural.txt"))
    pictures = {
        625: tile_strip(root, p),
        600: digit_strip(root),
        601: heart_frames(root),
        851: burst_frames(p),
        650: fire_frames(p),
        651: ice_frames(p),
        652: spark_frames(p),
        700: procession_strip(root, p),
        701: meadow_row(p),
        610: render_shape_file(root, "shopkeeper.shape"),
        615: brick_texture(p, "brick615", 140, 85),
        616: render_shape_file(root, "logo.shape"),
    }
    pictures.update(enemy_sprites(root))
    for number, img in pictures.items():
        w, h = SIZES[number]
        if len(img) != h or len(img[0]) != w:
            raise SourceError("picture %d came out %d x %d, expected %d x %d"
                              % (number, len(img[0]), len(img), w, h))
    return pictures


def contact_sheet(pictures, path, scale=2):
    """Every picture on a checkered ground (transparency shows as the checks)."""
    order = sorted(pictures)
    placed, x, y, row_h, width = [], 4, 4, 0, 1300
    for n in order:
        w, h = len(pictures[n][0]) * scale, len(pictures[n]) * scale
        if x + w > width - 4:
            x, y, row_h = 4, y + row_h + 6, 0
        placed.append((n, x, y))
        x, row_h = x + w + 6, max(row_h, h)
    sheet = [[(60, 62, 70) if (i // 8 + j // 8) % 2 else (90, 92, 100) for i in range(width)]
             for j in range(y + row_h + 4)]
    for n, px, py in placed:
        for yy, row in enumerate(pictures[n]):
            for xx, c in enumerate(row):
                if c != KEY:
                    for sy in range(scale):
                        line = sheet[py + yy * scale + sy]
                        for sx in range(scale):
                            line[px + xx * scale + sx] = c
    png.write(path, width, len(sheet), sheet)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", required=True, help="repository root")
    ap.add_argument("--out", required=True, help="generated-content folder")
    ap.add_argument("--sheet", help="also write a contact sheet PNG of every picture here")
    args = ap.parse_args()
    try:
        pictures = build_all(args.root)
    except SourceError as e:
        sys.exit("gen_pictures_sprites: %s" % e)
    folder = os.path.join(args.out, "pictures")
    os.makedirs(folder, exist_ok=True)
    for number, img in sorted(pictures.items()):
        png.write(os.path.join(folder, "%d.png" % number), len(img[0]), len(img), img)
    if args.sheet:
        contact_sheet(pictures, args.sheet)


if __name__ == "__main__":
    main()
