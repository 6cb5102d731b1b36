"""Event 08: the special guard captain, the floor-1 captain's big brother.

Taller and meaner, double plume and polished armour, a spear in each hand;
his bandaged little brother peeks out from behind him."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1008
SIZE = (355, 185)

FLOOR_TOP = 124


def paint(c):
    c.ambient = 0.0
    for x in (50, 305):
        M.torch_light(c, x, 46, 100, 0.5)
    M.backdrop(c, P.STONE_COLD, P.STONE_COLD, FLOOR_TOP, block=(44, 14), seed=108, wall_v=(0.3, 0.45))
    for x in (90, 250):
        M.column(c, x, 16, FLOOR_TOP - 8, 16, P.STONE_COLD)
    M.banner(c, 164, 6, 26, 60, P.PURPLE_CLOTH, M.emblem_sword)
    for x in (50, 305):
        M.torch(c, x, 46)
    # little brother first, so the big one stands in front of him
    small = F.person(c, 226, 176, 78, arms="hold", **dict(F.CAPTAIN, face="teary"))
    hx, hy, hr = small["head"]
    c.rect(hx - hr, hy + hr * 0.05, hx + hr, hy + hr * 0.3, P.WHITE_CLOTH, 0.9, outline=P.WHITE_CLOTH[1])
    c.rect(hx + hr * 0.2, hy - hr * 0.6, hx + hr * 0.7, hy - hr * 0.1, P.WHITE_CLOTH, 0.9, outline=P.WHITE_CLOTH[1])
    M.shadow_ellipse(c, 170, 178, 46, 6)
    big = F.person(c, 170, 180, 150, arms="out", **dict(F.BIG_CAPTAIN, body=P.STEEL, tall=1.1))
    (lx, ly), (rx, ry) = big["hands"]
    F.spear(c, lx, ly + 30, lx - 8, 8)
    F.spear(c, rx, ry + 30, rx + 8, 8)
    for k in range(3):
        F.sparkle(c, 150 + k * 22, 96 + (k % 2) * 10, 2)    # the armour gleams
