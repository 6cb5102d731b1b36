"""Event 09: the captains' mother.

A stout lady in a frilly apron over her armour, a flower on her helmet, swings
a giant soup ladle like a mace, steaming with anger."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1009
SIZE = (355, 185)

FLOOR_TOP = 124


def paint(c):
    c.add_light(177, 50, 150, 0.45)
    M.backdrop(c, P.STONE_COLD, P.STONE_WARM, FLOOR_TOP, block=(44, 14), seed=109, wall_v=(0.3, 0.45))
    M.banner(c, 40, 6, 26, 60, P.PURPLE_CLOTH, M.emblem_sword)
    M.banner(c, 290, 6, 26, 60, P.PURPLE_CLOTH, M.emblem_sword)
    M.shadow_ellipse(c, 177, 178, 52, 7)
    mum = F.person(c, 177, 180, 128, arms="raise", **F.MOTHER)
    (lx, ly), (rx, ry) = mum["hands"]
    F.capsule(c, rx, ry + 4, rx + 30, ry - 14, 2.5, P.STEEL, 0.7)            # the ladle
    c.ellipse(rx + 40, ry - 20, 15, 11, P.STEEL, M.sphere(rx + 40, ry - 22, 15, 0.15, 1.0), outline=P.STEEL[0])
    hx, hy, hr = mum["head"]
    for k in range(4):
        F.steam(c, int(hx - hr + k * hr * 0.6), int(hy - hr * 1.4), 22, k)
    for k in range(2):                       # the anger mark
        c.line(hx + hr * 0.8 + k * 4, hy - hr * 0.9, hx + hr * 0.8 + k * 4, hy - hr * 0.5, P.RED_CLOTH[4])
        c.line(hx + hr * 0.6, hy - hr * 0.8 + k * 4, hx + hr * 1.2, hy - hr * 0.8 + k * 4, P.RED_CLOTH[4])
