"""Battle background, floor 8: the marble antechamber before the throne.

White marble and gold, fluted columns, a rose window of stained glass,
banners with the royal crown, two chandeliers and the red carpet."""
import motifs as M
import palettes as P
from paint import vgrad

PICTURE = 807
SIZE = (353, 261)

FLOOR_TOP = 108
COLUMNS = (18, 88, 250, 320)
CHANDELIERS = (70, 283)


def paint(c):
    c.ambient = 0.05
    c.add_light(176, 40, 90, 0.3)
    for x in CHANDELIERS:
        c.add_light(x, 30, 70, 0.3)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.MARBLE, 58, 20, vgrad(0, FLOOR_TOP, 0.3, 0.5), seed=81, jitter=0.08)
    c.rect(0, 0, 353, 9, P.GOLD, vgrad(0, 9, 0.9, 0.4), outline=P.GOLD[1])
    M.rose_window(c, 176, 44, 30)
    for x in COLUMNS:
        M.column(c, x, 20, FLOOR_TOP - 8, 14, P.MARBLE, cap=P.GOLD, fluted=True)
    for x in (124, 207):
        M.banner(c, x, 12, 22, 76, P.PURPLE_CLOTH, M.emblem_crown)
    for x in CHANDELIERS:
        M.chandelier(c, x, 10, 34)
    M.perspective_floor(c, horizon=28, top=FLOOR_TOP, colours=P.MARBLE, alt=P.MARBLE_ROSE, tile=50,
                        near=0.75, far=0.35)
    M.carpet(c, FLOOR_TOP, 261, 60, 200, P.RED_CLOTH, trim=P.GOLD)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.GOLD, 0.4)
