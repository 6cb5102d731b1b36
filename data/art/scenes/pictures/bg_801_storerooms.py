"""Battle background, floor 2: the guards' storerooms.

Warm brick under heavy oak beams, crates and barrels stacked by the walls, a
weapon rack and the first purple banner of the castle."""
import motifs as M
import palettes as P
from paint import vgrad, cylinder

PICTURE = 801
SIZE = (353, 261)

FLOOR_TOP = 102
BEAMS = (0, 118, 236)      # x of the upright posts
TORCHES = (59, 295)


def paint(c):
    c.ambient = -0.08
    for x in TORCHES:
        M.torch_light(c, x, 52, radius=100, strength=0.55)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.STONE_WARM, 22, 10, vgrad(0, FLOOR_TOP, 0.18, 0.4), seed=21)
    c.rect(0, 0, 353, 12, P.WOOD, vgrad(0, 12, 0.25, 0.6), outline=P.WOOD[0])
    for x in BEAMS:
        c.rect(x, 12, x + 14, FLOOR_TOP, P.WOOD, cylinder(x, x + 14, 0.15, 0.7), outline=P.WOOD[0])
        c.poly([(x + 14, 12), (x + 34, 12), (x + 14, 32)], P.WOOD, 0.45, outline=P.WOOD[0])
    c.rect(340, 12, 353, FLOOR_TOP, P.WOOD, cylinder(340, 354, 0.15, 0.7), outline=P.WOOD[0])
    M.banner(c, 160, 14, 34, 62, P.PURPLE_CLOTH, M.emblem_crown)
    # weapon rack on the right wall
    c.rect(254, 40, 318, 44, P.WOOD, 0.6, outline=P.WOOD[0])
    for k, x in enumerate(range(260, 316, 11)):
        c.line(x, 96, x, 34, P.WOOD[3])
        c.poly([(x - 3, 34), (x, 24), (x + 3, 34)], P.STEEL, 0.8, outline=P.STEEL[1])
    M.perspective_floor(c, horizon=20, top=FLOOR_TOP, colours=P.WOOD, tile=60, near=0.5, far=0.15, grout=0.3)
    M.crate(c, 14, 70, 36, 34)
    M.crate(c, 44, 80, 28, 24, P.WOOD_DARK + (P.WOOD[4],))
    M.crate(c, 22, 44, 26, 26)
    M.barrel(c, 96, 72, 22, 32)
    M.barrel(c, 318, 70, 24, 34)
    M.crate(c, 225, 82, 22, 22)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.WOOD_DARK, 0.1)
    for x in TORCHES:
        M.torch(c, x, 52)
