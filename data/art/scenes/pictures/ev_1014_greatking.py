"""Event 14: the Great King -- a giant golden suit of armour shaped like a king.

It towers over the throne room with a painted cartoon face and a crown; through
a little window in its chest the tiny real king works the levers.  The heroine,
seen from behind, squares up to it."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad, sphere, cylinder

PICTURE = 1014
SIZE = (355, 185)

FLOOR_TOP = 128
CX = 200               # the armour's centre line


def paint(c):
    c.ambient = -0.05
    c.add_light(CX, 80, 160, 0.45)
    M.backdrop(c, P.MARBLE, P.MARBLE, FLOOR_TOP, block=(58, 20), seed=114, wall_v=(0.25, 0.4), floor_v=(0.3, 0.6))
    for x in (20, 330):
        M.column(c, x, 16, FLOOR_TOP - 8, 14, P.MARBLE, cap=P.GOLD, fluted=True)
    M.carpet(c, FLOOR_TOP - 2, 185, 70, 180, P.RED_CLOTH, trim=P.GOLD, cx=CX)
    M.shadow_ellipse(c, CX, 178, 80, 8)
    for side in (-1, 1):                               # legs and big boots
        x = CX + side * 26
        c.rect(x - 13, 134, x + 13, 170, P.GOLD, cylinder(x - 13, x + 13, 0.2, 0.95), outline=P.GOLD[0])
        c.ellipse(x + side * 4, 174, 20, 9, P.GOLD, sphere(x, 170, 20, 0.15, 0.9), outline=P.GOLD[0])
    for side in (-1, 1):                               # arms with round fists
        F.capsule(c, CX + side * 56, 70, CX + side * 82, 128, 11, P.GOLD, 0.55)
        c.ellipse(CX + side * 84, 134, 14, 13, P.GOLD, sphere(CX + side * 84, 132, 14, 0.2, 1.0), outline=P.GOLD[0])
        c.ellipse(CX + side * 58, 66, 20, 16, P.GOLD, sphere(CX + side * 58, 62, 20, 0.2, 1.0), outline=P.GOLD[0])
    c.ellipse(CX, 100, 60, 44, P.GOLD, sphere(CX, 92, 60, 0.2, 1.0), outline=P.GOLD[0])   # the barrel chest
    c.rect(CX - 52, 126, CX + 52, 136, P.RED_CLOTH, 0.55, outline=P.GOLD[0])
    # the window in the chest and the tiny king inside
    c.rect(CX - 14, 88, CX + 14, 112, P.WOOD_DARK, 0.15, outline=P.GOLD[1])
    F.head(c, CX, 102, 7, **F.KING)
    c.rect(CX - 10, 109, CX - 8, 112, P.IRON, 0.8)
    c.rect(CX + 8, 108, CX + 10, 112, P.IRON, 0.8)
    # the head: a painted cartoon face under a great crown
    c.ellipse(CX, 44, 28, 22, P.GOLD, sphere(CX, 34, 28, 0.25, 1.0), outline=P.GOLD[0])
    for side in (-1, 1):
        c.ellipse(CX + side * 11, 38, 7, 8, P.WHITE_CLOTH, 0.95, lit=False, outline=P.INK)
        c.ellipse(CX + side * 9, 40, 3, 4, P.SKY_NIGHT, 0.2, lit=False)
        c.line(CX + side * 4, 27, CX + side * 19, 24 - 0, P.INK)
    c.poly([(CX - 12, 52), (CX + 12, 52), (CX, 58)], P.RED_CLOTH, 0.4, lit=False, outline=P.INK)
    for side in (-1, 1):
        c.ellipse(CX + side * 12, 55, 9, 3, P.HAIR_GREY, 0.9)                 # painted moustache
    F.head(c, CX, 24, 18, **dict(headgear="crown", skin=P.GOLD, hair=None, hair_style=None, face="eyes_hidden"))
    # the heroine, from behind, small in the foreground
    F.person(c, 62, 182, 70, back=True, arms="out", **F.HEROINE)
    F.sword(c, 82, 150, 30, -60)
