"""Event 18: back home in her own cottage bed.

Morning through a little window; the heroine peeks out from under the quilt
with one eye open -- on her pillow lies a new letter with the king's seal."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad

PICTURE = 1018
SIZE = (355, 185)

FLOOR_TOP = 140


def paint(c):
    c.ambient = 0.05
    c.add_light(250, 40, 160, 0.45)
    c.rect(0, 0, 355, FLOOR_TOP, P.WOOD, lambda x, y: 0.5 - (0.3 if x % 24 == 0 else 0) + (0.1 if x % 24 == 1 else 0))
    c.rect(0, 0, 355, 8, P.WOOD_DARK, 0.4)
    M.window(c, 232, 22, 272, 70, P.SKY_DAY, frame=P.WOOD, sky_v=(0.95, 0.55))
    c.ellipse(246, 34, 6, 6, P.FIRE, 1.0, lit=False)
    c.rect(40, 30, 84, 70, P.WOOD_DARK, 0.3, outline=P.WOOD[0])                # a little picture of the castle
    c.rect(43, 33, 81, 67, P.SKY_DUSK, vgrad(33, 67, 1.0, 0.4), lit=False)
    c.poly([(50, 67), (52, 48), (56, 44), (60, 48), (62, 56), (70, 56), (70, 44), (74, 40), (78, 44), (78, 67)],
           P.STONE_COLD, 0.2, lit=False)
    M.perspective_floor(c, horizon=60, top=FLOOR_TOP, colours=P.WOOD, tile=50, near=0.55, far=0.3)
    # the bed: headboard, pillow, quilt
    c.rect(96, 70, 112, 170, P.WOOD, M.cylinder(96, 112, 0.2, 0.8), outline=P.WOOD[0])
    c.rect(100, 120, 300, 164, P.WOOD, 0.35, outline=P.WOOD[0])
    c.ellipse(148, 112, 34, 13, P.WHITE_CLOTH, vgrad(99, 125, 1.0, 0.6), outline=P.WHITE_CLOTH[1])
    F.head(c, 150, 110, 18, **dict(F.HEROINE, face="wink", hair_style="messy"))
    c.poly([(120, 118), (300, 112), (300, 150), (112, 156)], P.RED_CLOTH,
           lambda x, y: 0.55 + 0.2 * M.math.sin(x * 0.15 + y * 0.2), outline=P.RED_CLOTH[0])
    for x in range(140, 300, 20):                                         # quilt patches
        c.line(x, 116, x - 4, 152, P.RED_CLOTH[2])
    F.paper(c, 172, 94, 22, 15, lines=2, stamp=False)
    c.ellipse(183, 106, 3.5, 3.5, P.RED_CLOTH, 0.7, outline=P.RED_CLOTH[0])     # the royal seal
    c.rect(290, 60, 300, 170, P.WOOD, M.cylinder(290, 300, 0.2, 0.8), outline=P.WOOD[0])
