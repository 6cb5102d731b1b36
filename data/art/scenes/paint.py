"""The brushes every scene is painted with.

A scene paints onto a Canvas with shapes (rectangles, polygons, ellipses, lines)
filled from a colour ramp (a short list of colours, darkest first).  Each pixel
gets a brightness value v in 0..1 -- constant, or a function of (x, y) for
gradients and rounded forms -- plus the light of the scene's lamps, and an
ordered 4 x 4 Bayer dither picks between the two nearest ramp colours.  That is
what keeps every picture in a small palette with pixel-art shading.
"""
import math

BAYER4 = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


def rgb(text):
    """'#rrggbb' -> (r, g, b)."""
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16))


def ramp(*colours):
    """A colour ramp from '#rrggbb' texts, darkest first."""
    return tuple(rgb(c) for c in colours)


def hash01(x, y, seed=0):
    """A fixed pseudo-random number in [0, 1) for a pixel (deterministic texture)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def value_noise(x, y, cell, seed=0):
    """Smooth noise in [0, 1): random values on a grid of `cell` pixels, blended."""
    gx, gy = x / cell, y / cell
    ix, iy = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - ix, gy - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash01(ix, iy, seed), hash01(ix + 1, iy, seed)
    c, d = hash01(ix, iy + 1, seed), hash01(ix + 1, iy + 1, seed)
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy


# --- brightness functions (v as a function of the pixel) -------------------

def vgrad(y0, y1, v0, v1):
    """Top-to-bottom gradient from v0 at y0 to v1 at y1."""
    span = float(y1 - y0) or 1.0
    return lambda x, y: v0 + (v1 - v0) * min(1.0, max(0.0, (y - y0) / span))


def hgrad(x0, x1, v0, v1):
    span = float(x1 - x0) or 1.0
    return lambda x, y: v0 + (v1 - v0) * min(1.0, max(0.0, (x - x0) / span))


def cylinder(x0, x1, dark, bright, light_at=0.35):
    """A round column lit from one side: brightest at light_at (0 left .. 1 right)."""
    width = float(x1 - x0) or 1.0

    def v(x, y):
        t = (x + 0.5 - x0) / width
        return dark + (bright - dark) * max(0.0, math.cos((t - light_at) * 2.4))
    return v


def sphere(cx, cy, r, dark, bright, lx=-0.5, ly=-0.6):
    """A ball lit from the direction (lx, ly)."""
    def v(x, y):
        dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
        dz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
        lz = math.sqrt(max(0.0, 1 - lx * lx - ly * ly))
        return dark + (bright - dark) * max(0.0, dx * lx + dy * ly + dz * lz)
    return v


def radial(cx, cy, r, inner, outer):
    def v(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
        return inner + (outer - inner) * min(1.0, d)
    return v


def grain(base, amount, cell=3, seed=0):
    """A constant or function brightness roughened by smooth noise."""
    def v(x, y):
        b = base(x, y) if callable(base) else base
        return b + (value_noise(x, y, cell, seed) - 0.5) * amount
    return v


class Canvas:
    """An RGB picture with lamps; all scene drawing goes through it."""

    def __init__(self, width, height, background=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [background] * (width * height)
        self.lights = []
        self.ambient = 0.0
        self._light_map = None

    # --- light ------------------------------------------------------------
    def add_light(self, cx, cy, radius, strength):
        """A lamp: brightens shaded pixels by up to `strength` within `radius`."""
        self.lights.append((cx, cy, radius, strength))
        self._light_map = None

    def light_at(self, x, y):
        if self._light_map is None:
            self._light_map = self._build_light_map()
        return self._light_map[y * self.width + x]

    def _build_light_map(self):
        lm = [self.ambient] * (self.width * self.height)
        for cx, cy, r, s in self.lights:
            for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
                for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 1)):
                    d = math.hypot(x - cx, y - cy) / r
                    if d < 1:
                        lm[y * self.width + x] += s * (1 - d) ** 1.5
        return lm

    # --- single pixels --------------------------------------------------
    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def pick(self, colours, v, x, y, lit=True):
        """The dithered ramp colour for brightness v at (x, y)."""
        if lit:
            v += self.light_at(x, y)
        t = max(0.0, min(1.0, v)) * (len(colours) - 1)
        i = int(t + (BAYER4[y & 3][x & 3] + 0.5) / 16.0)
        return colours[min(len(colours) - 1, i)]

    # --- filled shapes --------------------------------------------------
    def fill(self, box, inside, colours, v=0.5, lit=True, outline=None):
        """Paint every pixel of box (x0, y0, x1, y1, exclusive ends) where inside(x, y).

        outline: a colour for pixels of the shape that touch its outside."""
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        value = v if callable(v) else (lambda x, y, c=v: c)
        for y in range(y0, y1):
            for x in range(x0, x1):
                if not inside(x, y):
                    continue
                if outline is not None and not (inside(x - 1, y) and inside(x + 1, y)
                                                and inside(x, y - 1) and inside(x, y + 1)):
                    self.pixels[y * self.width + x] = outline
                else:
                    self.pixels[y * self.width + x] = self.pick(colours, value(x, y), x, y, lit)

    def rect(self, x0, y0, x1, y1, colours, v=0.5, lit=True, outline=None):
        self.fill((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1,
                  colours, v, lit, outline)

    def ellipse(self, cx, cy, rx, ry, colours, v=0.5, lit=True, outline=None):
        rx, ry = max(rx, 0.5), max(ry, 0.5)

        def inside(x, y):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            return dx * dx + dy * dy <= 1.0
        self.fill((cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1), inside,
                  colours, v, lit, outline)

    def poly(self, points, colours, v=0.5, lit=True, outline=None):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill((min(xs), min(ys), max(xs) + 1, max(ys) + 1),
                  lambda x, y: point_in_polygon(x + 0.5, y + 0.5, points),
                  colours, v, lit, outline)

    def arch(self, x0, y0, x1, y1, colours, v=0.5, lit=True, outline=None):
        """A round-topped opening: a half ellipse on a rectangle (y0 is the crown)."""
        rx = (x1 - x0) / 2.0
        ry = min(rx, (y1 - y0))
        cx, spring = x0 + rx, y0 + ry

        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            if y + 0.5 >= spring:
                return True
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - spring) / ry
            return dx * dx + dy * dy <= 1.0
        self.fill((x0, y0, x1, y1), inside, colours, v, lit, outline)

    # --- lines ----------------------------------------------------------
    def line(self, x0, y0, x1, y1, colour):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def hline(self, x0, x1, y, colour):
        for x in range(int(x0), int(x1)):
            self.put(x, int(y), colour)

    def vline(self, x, y0, y1, colour):
        for y in range(int(y0), int(y1)):
            self.put(int(x), y, colour)

    # --- whole-picture passes ---------------------------------------------
    def rows(self):
        w = self.width
        return [self.pixels[y * w:(y + 1) * w] for y in range(self.height)]


def point_in_polygon(px, py, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / ((yj - yi) or 1e-9) + xi:
            inside = not inside
        j = i
    return inside
