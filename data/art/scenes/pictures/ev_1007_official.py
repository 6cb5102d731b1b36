"""Event 07: the important person.

A round, pompous official in a towering wig and a sash holds up a form from
behind a desk piled with towers of paper and a row of stamps."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad, hash01

PICTURE = 1007
SIZE = (355, 185)

FLOOR_TOP = 118
DESK = (80, 124, 275, 185)


def paint(c):
    c.add_light(177, 40, 160, 0.4)
    M.backdrop(c, P.WOOD_DARK, P.WOOD, FLOOR_TOP, block=(40, 26), seed=107, wall_v=(0.4, 0.5))
    M.bookshelf(c, 4, 4, 70, FLOOR_TOP)
    M.bookshelf(c, 285, 4, 351, FLOOR_TOP)
    F.person(c, 177, 170, 120, arms="raise", **F.OFFICIAL)
    F.paper(c, 116, 28, 26, 34, lines=5)       # the form held high
    x0, y0, x1, y1 = DESK
    c.rect(x0, y0, x1, y0 + 8, P.WOOD, vgrad(y0, y0 + 8, 0.85, 0.5), outline=P.WOOD[0])
    c.rect(x0 + 6, y0 + 8, x1 - 6, y1, P.WOOD, vgrad(y0, y1, 0.5, 0.25), outline=P.WOOD[0])
    for px in range(x0 + 20, x1 - 20, 40):
        c.rect(px, y0 + 16, px + 30, y1 - 8, P.WOOD, 0.35, outline=P.WOOD[1])
    for k, (x, h) in enumerate(((86, 70), (104, 52), (240, 80), (258, 60))):   # towers of forms
        for y in range(y0 - h, y0, 3):
            wob = int(hash01(k, y, 7) * 3) - 1
            c.rect(x + wob, y, x + wob + 16, y + 3, P.WHITE_CLOTH, 0.9 - 0.35 * (y % 2), outline=P.WHITE_CLOTH[1])
    for k, x in enumerate((140, 156, 172, 188, 204)):                        # stamps
        c.rect(x, y0 - 10, x + 4, y0 - 2, P.WOOD, 0.6, outline=P.WOOD[0])
        c.ellipse(x + 2, y0 - 11, 3, 2, (P.RED_CLOTH, P.BLUE_CLOTH, P.GREEN_CLOTH)[k % 3], 0.7)
        c.rect(x - 1, y0 - 2, x + 5, y0, P.RED_CLOTH if k % 2 else P.BLUE_CLOTH, 0.4)
