"""Event 20: the curry party after the duel.

The heroine, Chahal and his apprentice sit at a long table with plates of
curry, red-faced and sweating from the spice, thumbs up."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad, hash01

PICTURE = 1020
SIZE = (355, 185)

FLOOR_TOP = 118
TABLE_Y = 132
JARS = (P.RED_CLOTH, P.GOLD, P.GREEN_CLOTH, P.BRONZE)


def paint(c):
    c.add_light(177, 110, 170, 0.45)
    M.backdrop(c, P.MARBLE_ROSE, P.STONE_WARM, FLOOR_TOP, block=(36, 18), seed=120, wall_v=(0.3, 0.45))
    c.rect(8, 40, 347, 43, P.WOOD, 0.6, outline=P.WOOD[0])
    for j in range(30):
        jx = 12 + j * 11
        c.rect(jx, 28, jx + 8, 40, JARS[int(hash01(j, 2, 20) * 4)], M.cylinder(jx, jx + 8, 0.2, 0.9), outline=P.INK)
    M.chandelier(c, 177, 4, 44, P.BRONZE)
    flushed = dict(flushed=True, face="grin")
    F.person(c, 86, 176, 100, arms="up", **dict(F.HEROINE, **flushed))
    F.person(c, 180, 176, 110, arms="up", **dict(F.CHAHAL, **flushed))
    F.person(c, 274, 176, 90, arms="up", **dict(F.APPRENTICE, **flushed))
    for x, y in ((60, 70), (116, 64), (150, 60), (214, 56), (250, 76), (300, 74)):
        F.sweat(c, x, y, 4)
    # the long table with its white cloth and plates of curry
    c.rect(0, TABLE_Y, 355, TABLE_Y + 12, P.WHITE_CLOTH, vgrad(TABLE_Y, TABLE_Y + 12, 1.0, 0.6))
    c.rect(0, TABLE_Y + 12, 355, 185, P.WHITE_CLOTH, lambda x, y: 0.55 + 0.15 * M.math.sin(x * 0.3) - (y - TABLE_Y) / 120.0,
           outline=P.WHITE_CLOTH[0])
    for x in (86, 180, 274):
        c.ellipse(x, TABLE_Y + 5, 26, 6, P.WHITE_CLOTH, 0.95, outline=P.WHITE_CLOTH[1])
        c.ellipse(x - 6, TABLE_Y + 5, 12, 3.5, P.FIRE, 0.45, lit=False)              # curry
        c.ellipse(x + 9, TABLE_Y + 5, 9, 3, P.WHITE_CLOTH, 1.0, lit=False)           # rice
        c.rect(x + 20, TABLE_Y - 2, x + 22, TABLE_Y + 8, P.STEEL, 0.8)               # spoon
        for k in range(3):
            F.steam(c, x - 10 + k * 8, TABLE_Y - 2, 10, k + x)
