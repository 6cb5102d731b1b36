"""Battle background, floor 6: the dragon hall.

A high hall open to the daytime sky through three great arches, mountains
beyond, thick columns scorched at the foot and straw for the dragons to nest in."""
import motifs as M
import palettes as P
from paint import vgrad, hash01

PICTURE = 805
SIZE = (353, 261)

FLOOR_TOP = 108
ARCHES = ((20, 96), (138, 215), (257, 333))   # x ranges of the arches


def paint(c):
    c.ambient = 0.05
    for x0, x1 in ARCHES:
        c.add_light((x0 + x1) / 2, 70, 80, 0.3)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.STONE_WARM, 48, 16, vgrad(0, FLOOR_TOP, 0.3, 0.5), seed=61, jitter=0.15)
    for x0, x1 in ARCHES:
        c.arch(x0 - 5, 5, x1 + 5, FLOOR_TOP, P.STONE_WARM, 0.65, outline=P.STONE_WARM[1])
        M.sky(c, (x0, 10, x1, FLOOR_TOP), P.SKY_DAY, 0.85, 0.45)
        c.arch(x0, 10, x1, FLOOR_TOP, P.SKY_DAY, vgrad(10, FLOOR_TOP, 0.35, 0.95), lit=False)
        for k in range(3):
            cx = x0 + 12 + int(hash01(k, x0, 3) * (x1 - x0 - 24))
            cy = 36 + int(hash01(k, x0, 4) * 20)
            c.ellipse(cx, cy, 10, 3, P.WHITE_CLOTH, 0.95, lit=False)
            c.ellipse(cx + 5, cy - 2, 6, 3, P.WHITE_CLOTH, 1.0, lit=False)
        M.mountains(c, (x0, 62, x1, FLOOR_TOP), P.STONE_COLD, 3, seed=x0 % 7, v=0.5)
        M.mountains(c, (x0, 80, x1, FLOOR_TOP), P.LEAF, 4, seed=x0 % 5 + 2, v=0.45)
    # thick piers between the arches, scorched at the foot
    for x in (104, 226):
        c.rect(x, 0, x + 26, FLOOR_TOP, P.STONE_WARM, M.cylinder(x, x + 26, 0.15, 0.8), outline=P.STONE_WARM[0])
        c.fill((x, FLOOR_TOP - 30, x + 26, FLOOR_TOP),
               lambda px, py: py > FLOOR_TOP - 10 - 20 * M.value_noise(px, 0, 6, 9), P.WOOD_DARK, 0.3)
    M.perspective_floor(c, horizon=30, top=FLOOR_TOP, colours=P.STONE_WARM, tile=70, near=0.6, far=0.3)
    for n in range(220):
        x = int(hash01(n, 1, 61) * 353)
        y = FLOOR_TOP + 2 + int(hash01(n, 2, 61) ** 1.3 * 150)
        c.line(x, y, x + 4 + n % 5, y - 1 + n % 3, P.GOLD[2 + n % 3])
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.STONE_WARM, 0.1)
