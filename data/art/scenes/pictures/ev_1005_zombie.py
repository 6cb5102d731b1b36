"""Event 05: a tired zombie worker slumps on the stairs.

Grey-green skin, dark rings under the eyes, ragged work clothes, a mop in his
hand and an "overtime" placard hanging from his neck."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1005
SIZE = (355, 185)

FLOOR_TOP = 126


def paint(c):
    c.ambient = -0.05
    c.add_light(70, 40, 70, 0.45)
    c.add_light(290, 40, 70, 0.45)
    M.backdrop(c, P.STONE_MOSS, P.STONE_COLD, FLOOR_TOP, block=(26, 13), seed=105, wall_v=(0.15, 0.35))
    M.staircase(c, 100, 254, FLOOR_TOP + 4, 10, 8, P.STONE_COLD, width_top=90)
    for x in (70, 290):
        c.ellipse(x, 40, 7, 9, P.GLOW_GREEN, M.radial(x, 38, 10, 1.0, 0.3), lit=False, outline=P.IRON[1])
    M.cobweb(c, 0, 0, 40)
    M.cobweb(c, 354, 0, 36, flip=True)
    info = F.person(c, 177, 168, 112, arms="down", **F.ZOMBIE)
    F.capsule(c, 214, 70, 226, 176, 1.6, P.WOOD, 0.6)                    # the mop
    c.ellipse(228, 176, 12, 5, P.WHITE_CLOTH, 0.45, outline=P.WHITE_CLOTH[0])
    hx, hy, hr = info["head"]
    c.line(hx - 12, hy + hr, 162, 120, P.WOOD[3])
    c.line(hx + 12, hy + hr, 192, 120, P.WOOD[3])
    c.rect(156, 118, 198, 140, P.WHITE_CLOTH, 0.8, outline=P.WOOD[1])
    for k in range(3):                     # the placard's three big characters
        x = 161 + k * 13
        c.rect(x, 123, x + 8, 125, P.RED_CLOTH, 0.3, lit=False)
        c.rect(x + 3, 121, x + 5, 136, P.RED_CLOTH, 0.3, lit=False)
        c.rect(x, 130, x + 8, 132, P.RED_CLOTH, 0.3, lit=False)
    for k in range(3):
        F.steam(c, 140 + k * 5, 40 - k * 4, 10, k)   # sighs
