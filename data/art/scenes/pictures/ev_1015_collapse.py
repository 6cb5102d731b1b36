"""Event 15: the Great King falls apart.

The armour lies in a heap of golden plates and bolts, smoke puffing up; its
crown rolls away across the floor.  The heroine lowers her sword."""
import figures as F
import motifs as M
import palettes as P
from paint import hash01, sphere

PICTURE = 1015
SIZE = (355, 185)

FLOOR_TOP = 124


def paint(c):
    c.add_light(180, 120, 150, 0.45)
    M.backdrop(c, P.MARBLE, P.MARBLE, FLOOR_TOP, block=(58, 20), seed=115, wall_v=(0.3, 0.45), floor_v=(0.35, 0.65))
    for x in (30, 318):
        M.column(c, x, 16, FLOOR_TOP - 8, 14, P.MARBLE, cap=P.GOLD, fluted=True)
    M.shadow_ellipse(c, 190, 176, 84, 8)
    for n in range(34):                                 # the heap of plates
        x = 130 + int(hash01(n, 1, 15) * 120)
        y = 176 - int(hash01(n, 2, 15) * 40 * (1 - abs(x - 190) / 70.0))
        r = 9 + int(hash01(n, 3, 15) * 10)
        c.ellipse(x, y, r, r * 0.7, P.GOLD, sphere(x, y - 2, r, 0.15, 1.0), outline=P.GOLD[0])
    c.ellipse(190, 140, 20, 17, P.GOLD, sphere(190, 134, 20, 0.2, 1.0), outline=P.GOLD[0])   # the dented head
    for side in (-1, 1):
        c.line(190 + side * 10, 134, 190 + side * 4, 140, P.INK)
        c.line(190 + side * 4, 134, 190 + side * 10, 140, P.INK)
    for n in range(14):                                 # loose bolts
        x = 110 + int(hash01(n, 4, 15) * 170)
        y = 168 + int(hash01(n, 5, 15) * 14)
        c.rect(x, y, x + 4, y + 2, P.IRON, 0.7, outline=P.IRON[0])
    for n in range(7):                                  # smoke
        x = 150 + n * 13
        y = 100 - (n % 3) * 14
        c.ellipse(x, y, 14 - n % 3 * 2, 10, P.WHITE_CLOTH, M.radial(x - 4, y - 4, 16, 0.9, 0.3), lit=False)
    M.emblem_crown(c, 300, 162, 13)                     # the crown, rolling away
    for k in range(3):
        c.hline(262, 280, 154 + k * 6, P.WHITE_CLOTH[3])
    F.person(c, 66, 180, 112, arms="down", **dict(F.HEROINE, face="normal"))
    F.sword(c, 78, 146, 38, 70)
