"""Event 06: the zombie, revived and refreshed.

Pink-cheeked and sparkling, he stretches happily in a ray of light from a
small window; the mop and the placard lie thrown aside."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1006
SIZE = (355, 185)

FLOOR_TOP = 126
WINDOW = (250, 18, 276, 54)


def paint(c):
    c.ambient = 0.0
    c.add_light(190, 120, 110, 0.5)
    M.backdrop(c, P.STONE_MOSS, P.STONE_COLD, FLOOR_TOP, block=(26, 13), seed=105, wall_v=(0.25, 0.45))
    M.window(c, *WINDOW, P.SKY_DAY, frame=P.STONE_WARM)
    # the ray of morning light, dithered over the wall and floor
    c.fill((130, 20, 290, 185), lambda x, y: abs((x - 263) + (y - 40) * 0.55) < 12 + (y - 40) * 0.22 and y > 52
           and (x + y) % 2 == 0, P.GOLD, 0.95, lit=False)
    F.person(c, 180, 176, 116, arms="raise", **dict(F.ZOMBIE, skin=P.SKIN, face="happy"))
    for x, y, s in ((120, 40, 4), (240, 70, 3), (130, 100, 3), (226, 30, 5), (250, 110, 3)):
        F.sparkle(c, x, y, s)
    F.capsule(c, 40, 172, 110, 160, 1.6, P.WOOD, 0.6)
    c.ellipse(36, 174, 10, 4, P.WHITE_CLOTH, 0.45, outline=P.WHITE_CLOTH[0])
    c.poly([(280, 168), (318, 160), (322, 178), (284, 182)], P.WHITE_CLOTH, 0.7, outline=P.WOOD[1])
