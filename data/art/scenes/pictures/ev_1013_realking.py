"""Event 13: the real king -- tiny, old, crown over his eyes.

He stands on the throne's seat to look taller; his cape spills down over the
edge and along the floor."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1013
SIZE = (355, 185)

FLOOR_TOP = 124


def paint(c):
    c.add_light(177, 70, 140, 0.45)
    M.backdrop(c, P.MARBLE, P.MARBLE, FLOOR_TOP, block=(58, 20), seed=113, wall_v=(0.35, 0.5), floor_v=(0.35, 0.7))
    M.carpet(c, FLOOR_TOP - 2, 185, 60, 170, P.RED_CLOTH, trim=P.GOLD)
    seat = M.throne(c, 177, 170, 168)
    c.poly([(160, seat), (194, seat), (204, 178), (232, 184), (150, 184)], P.PURPLE_CLOTH,
           lambda x, y: 0.55 + 0.2 * M.math.sin(x * 0.4), outline=P.PURPLE_CLOTH[0])
    F.person(c, 177, seat + 1, 62, arms="out", **F.KING)
    for x, y in ((130, 40), (222, 52)):
        F.sweat(c, x, y, 3)
