"""Battle background, floor 3: the overtime corridor, long after everyone went home.

Mossy green stone, tall moonlit windows, cobwebs in the corners and pale
green lamps; the gloomiest floor, where the tired dead still work."""
import motifs as M
import palettes as P
from paint import vgrad

PICTURE = 802
SIZE = (353, 261)

FLOOR_TOP = 104
WINDOWS = (34, 130, 202, 298)     # left edges of the four windows
LAMPS = (108, 245)


def paint(c):
    c.ambient = -0.1
    for x in LAMPS:
        c.add_light(x, 44, 70, 0.5)
    for x in WINDOWS:
        c.add_light(x + 10, 70, 55, 0.3)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.STONE_MOSS, 26, 13, vgrad(0, FLOOR_TOP, 0.2, 0.42), seed=31)
    for x in WINDOWS:
        M.window(c, x, 14, x + 22, 66, P.SKY_NIGHT, frame=P.STONE_COLD, stars=6, seed=x, sky_v=(0.7, 0.3))
    M.window(c, 166, 14, 188, 66, P.SKY_NIGHT, frame=P.STONE_COLD, moon=(177, 30, 6), sky_v=(0.85, 0.35))
    for x in LAMPS:
        c.rect(x - 1, 20, x + 1, 36, P.IRON, 0.4)
        c.ellipse(x, 44, 6, 8, P.GLOW_GREEN, M.radial(x, 42, 9, 1.0, 0.3), lit=False, outline=P.IRON[1])
        c.rect(x - 7, 52, x + 7, 54, P.IRON, 0.5)
    M.cobweb(c, 0, 0, 34)
    M.cobweb(c, 352, 0, 30, flip=True)
    M.cracks(c, (0, 0, 353, FLOOR_TOP), 9, P.STONE_MOSS[0], seed=8)
    M.perspective_floor(c, horizon=35, top=FLOOR_TOP, colours=P.STONE_COLD, tile=40, near=0.38, far=0.1)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.STONE_MOSS, 0.05)
