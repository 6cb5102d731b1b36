"""Event 04: the man of hand power.

A huge bald muscle man grins while he squeezes a grip trainer, veins popping
and sweat flying; cracked walnut shells litter the floor."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1004
SIZE = (355, 185)

FLOOR_TOP = 124


def paint(c):
    c.ambient = 0.0
    c.add_light(177, 60, 140, 0.4)
    M.backdrop(c, P.STONE_WARM, P.WOOD, FLOOR_TOP, block=(22, 10), seed=104, wall_v=(0.2, 0.4))
    for x in (20, 300):
        c.rect(x, 0, x + 14, FLOOR_TOP, P.WOOD, M.cylinder(x, x + 14, 0.15, 0.7), outline=P.WOOD[0])
    M.shadow_ellipse(c, 177, 176, 56, 7)
    info = F.person(c, 177, 180, 150, arms="hold", **F.MUSCLE)
    for hx, hy in info["hands"]:
        c.rect(hx - 2, hy - 12, hx + 2, hy + 2, P.RED_CLOTH, 0.6, outline=P.INK)   # grip trainer handles
    (lx, ly), (rx, ry) = info["hands"]
    c.line(lx, ly - 12, rx, ry - 12, P.STEEL[4])
    c.line(lx, ly - 11, rx, ry - 11, P.STEEL[2])
    for k in range(6):                    # veins on the arms
        c.put(int(lx - 18 + k * 3), int(ly - 30 + (k % 2)), P.RED_CLOTH[3])
        c.put(int(rx + 18 - k * 3), int(ry - 30 + (k % 2)), P.RED_CLOTH[3])
    for x, y in ((120, 40), (236, 46), (110, 70), (250, 76)):
        F.sweat(c, x, y, 4)
    for k, x in enumerate((70, 86, 262, 280, 300, 52)):   # cracked walnuts
        y = 160 + (k * 7) % 16
        c.ellipse(x, y, 5, 4, P.BRONZE, M.sphere(x, y, 5, 0.2, 0.9), outline=P.WOOD[0])
        c.line(x - 3, y, x + 3, y - 1, P.WOOD[0])
