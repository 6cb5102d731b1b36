"""Battle background, floor 5: the guard hall of the captains.

Dressed grey ashlar between round columns, purple banners with the crossed
sword, shields on the wall and a chequered floor polished for parades."""
import motifs as M
import palettes as P
from paint import vgrad, sphere

PICTURE = 804
SIZE = (353, 261)

FLOOR_TOP = 106
COLUMNS = (26, 114, 223, 311)      # left edges of the columns
TORCHES = (70, 283)


def paint(c):
    c.ambient = 0.0
    for x in TORCHES:
        M.torch_light(c, x, 50, radius=90, strength=0.45)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.STONE_COLD, 44, 14, vgrad(0, FLOOR_TOP, 0.3, 0.5), seed=51, jitter=0.12)
    c.rect(0, 0, 353, 8, P.STONE_COLD, 0.7, outline=P.STONE_COLD[1])
    for x in COLUMNS:
        M.column(c, x, 17, FLOOR_TOP - 8, 16, P.STONE_COLD)
    for x in (146, 186):
        M.banner(c, x, 12, 22, 70, P.PURPLE_CLOTH, M.emblem_sword)
    for x in (70, 283):
        c.ellipse(x, 76, 11, 12, P.RED_CLOTH, sphere(x, 76, 12, 0.2, 1.0), outline=P.IRON[0])
        c.rect(x - 1, 66, x + 1, 88, P.GOLD, 0.7)
        c.rect(x - 9, 75, x + 9, 77, P.GOLD, 0.7)
    M.perspective_floor(c, horizon=26, top=FLOOR_TOP, colours=P.STONE_COLD, alt=P.STONE_WARM, tile=44,
                        near=0.6, far=0.25)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.STONE_COLD, 0.1)
    for x in TORCHES:
        M.torch(c, x, 50)
