"""Event 16: the tiny king sits on the floor in tears; the heroine crouches and
pats his crown.  The minister and the captains peek in at the door."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1016
SIZE = (355, 185)

FLOOR_TOP = 122
DOOR = (262, 30, 330, FLOOR_TOP)


def paint(c):
    c.add_light(150, 90, 150, 0.45)
    M.backdrop(c, P.MARBLE, P.MARBLE, FLOOR_TOP, block=(58, 20), seed=116, wall_v=(0.3, 0.45), floor_v=(0.35, 0.65))
    x0, y0, x1, y1 = DOOR
    c.arch(x0 - 5, y0 - 5, x1 + 5, y1, P.GOLD, 0.6, outline=P.GOLD[0])
    c.arch(x0, y0, x1, y1, P.WOOD_DARK, 0.1, lit=False)
    F.head(c, 278, 62, 11, **F.MINISTER)
    F.head(c, 298, 80, 11, **F.CAPTAIN)
    F.head(c, 314, 64, 12, **F.BIG_CAPTAIN)
    c.arch(x1 - 6, y0, x1 + 18, y1, P.WOOD, 0.45, outline=P.WOOD[0])      # the half-open door leaf
    M.banner(c, 40, 6, 24, 60, P.PURPLE_CLOTH, M.emblem_crown)
    M.carpet(c, FLOOR_TOP - 2, 185, 50, 150, P.RED_CLOTH, trim=P.GOLD, cx=150)
    # the king, sitting with his cape around him
    c.ellipse(188, 170, 30, 12, P.PURPLE_CLOTH, lambda x, y: 0.5 + 0.2 * M.math.sin(x * 0.4), outline=P.PURPLE_CLOTH[0])
    F.person(c, 188, 172, 56, arms="hold", **dict(F.KING, face="teary", headgear="big_crown"))
    for side in (-1, 1):
        F.sweat(c, 188 + side * 14, 150, 2)             # tears flying
    # the heroine crouching beside him, one hand on his crown
    F.person(c, 136, 180, 84, arms="out", **dict(F.HEROINE, face="happy"))
