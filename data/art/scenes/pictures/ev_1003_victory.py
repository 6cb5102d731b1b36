"""Event 03: victory!  The heroine flashes a V sign at the foot of the open stairs
while the beaten foe lies flat behind her, eyes swirling, stars round his head."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1003
SIZE = (355, 185)

FLOOR_TOP = 118


def paint(c):
    c.ambient = 0.0
    c.add_light(250, 20, 120, 0.45)       # daylight falling down the stairs
    M.backdrop(c, P.STONE_COLD, P.STONE_WARM, FLOOR_TOP, block=(36, 18), seed=103)
    c.rect(190, 0, 320, FLOOR_TOP, P.STONE_COLD, 0.1, lit=False)
    M.staircase(c, 196, 314, FLOOR_TOP + 2, 0, 10, P.STONE_WARM, width_top=70)
    M.banner(c, 150, 8, 24, 64, P.PURPLE_CLOTH, M.emblem_star)
    F.lying(c, 200, 150, 100, F.CAPTAIN)
    M.shadow_ellipse(c, 96, 178, 30, 5)
    F.person(c, 96, 180, 118, arms="up", **dict(F.HEROINE, face="happy"))
    F.sword(c, 58, 178, 50, -75)
    for k, (x, y) in enumerate(((40, 30), (150, 40), (20, 90), (160, 100))):
        F.sparkle(c, x, y, 3 + k % 2)
