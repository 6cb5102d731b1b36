"""Battle background, floor 4: the archive of forms.

Panelled walls of bookshelves, a blue runner, a brass chandelier and paper
stacked to the ceiling: the kingdom's paperwork lives here."""
import motifs as M
import palettes as P
from paint import vgrad, hash01

PICTURE = 803
SIZE = (353, 261)

FLOOR_TOP = 104
SHELVES = ((4, 82), (271, 349))      # x ranges of the two shelves


def paint(c):
    c.ambient = 0.0
    c.add_light(176, 30, 150, 0.35)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.WOOD_DARK, 40, 26, 0.45, seed=41, mortar=P.WOOD_DARK[0])
    for x0, x1 in SHELVES:
        M.bookshelf(c, x0, 6, x1, FLOOR_TOP)
    # the back wall: a painted panel with the blue-and-gold crest
    c.rect(120, 10, 233, FLOOR_TOP, P.BLUE_CLOTH, vgrad(10, FLOOR_TOP, 0.35, 0.15), outline=P.GOLD[1])
    c.rect(124, 14, 229, 16, P.GOLD, 0.7)
    M.emblem_crown(c, 176, 40, 14)
    # towers of paper on the floor line
    for k, (x, h) in enumerate(((96, 44), (106, 30), (244, 52), (256, 36))):
        for y in range(FLOOR_TOP + 4 - h, FLOOR_TOP + 4, 3):
            wob = int(hash01(k, y, 5) * 3) - 1
            c.rect(x + wob, y, x + wob + 14, y + 3, P.WHITE_CLOTH, 0.85 - 0.3 * (y % 2), outline=P.WHITE_CLOTH[1])
    M.perspective_floor(c, horizon=30, top=FLOOR_TOP, colours=P.WOOD, tile=32, near=0.55, far=0.2, grout=0.2)
    M.carpet(c, FLOOR_TOP, 261, 80, 230, P.BLUE_CLOTH, trim=P.GOLD)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.WOOD_DARK, 0.2)
    M.chandelier(c, 176, 8, 40, P.BRONZE)
