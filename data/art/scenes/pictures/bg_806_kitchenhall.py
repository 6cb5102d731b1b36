"""Battle background, floor 7: the great kitchen of the curry champion.

Rose marble and brass, a roaring hearth with a cauldron, copper pans hung in
rows and shelves of spice jars in every colour; the air itself is warm."""
import motifs as M
import palettes as P
from paint import vgrad, sphere, hash01

PICTURE = 806
SIZE = (353, 261)

FLOOR_TOP = 106
HEARTH = (130, 223)       # x range of the hearth opening
JARS = (P.RED_CLOTH, P.GOLD, P.GREEN_CLOTH, P.BRONZE, P.PURPLE_CLOTH, P.FIRE)


def paint(c):
    c.ambient = 0.0
    c.add_light(176, 90, 120, 0.55)
    M.blocks(c, (0, 0, 353, FLOOR_TOP), P.MARBLE_ROSE, 36, 18, vgrad(0, FLOOR_TOP, 0.25, 0.45), seed=71, jitter=0.1)
    c.rect(0, 0, 353, 8, P.GOLD, vgrad(0, 8, 0.8, 0.4), outline=P.GOLD[1])
    # hearth: brass-trimmed arch with the fire and the cauldron
    c.arch(HEARTH[0] - 10, 22, HEARTH[1] + 10, FLOOR_TOP, P.STONE_WARM, 0.5, outline=P.GOLD[2])
    c.arch(HEARTH[0], 32, HEARTH[1], FLOOR_TOP, P.WOOD_DARK, 0.1, lit=False)
    c.ellipse(176, 100, 40, 16, P.FIRE, M.radial(176, 104, 40, 1.0, 0.15), lit=False)
    c.ellipse(176, 80, 26, 18, P.IRON, sphere(176, 80, 26, 0.1, 0.7), outline=P.INK)
    c.rect(146, 62, 206, 66, P.IRON, 0.6, outline=P.INK)
    # copper pans hung on a rail
    c.rect(12, 14, 110, 16, P.IRON, 0.5)
    c.rect(243, 14, 341, 16, P.IRON, 0.5)
    for k, x in enumerate((22, 48, 76, 100, 253, 279, 305, 331)):
        r = 8 + (k % 3) * 2
        c.vline(x, 16, 22, P.IRON[2])
        c.ellipse(x, 22 + r, r, r, P.BRONZE, sphere(x, 22 + r, r, 0.15, 1.0), outline=P.BRONZE[0])
    # spice shelves
    for y in (62, 84):
        for x0 in (8, 238):
            c.rect(x0, y, x0 + 106, y + 3, P.WOOD, 0.6, outline=P.WOOD[0])
            for j in range(9):
                jx = x0 + 4 + j * 11
                jar = JARS[int(hash01(j, y + x0, 7) * len(JARS))]
                c.rect(jx, y - 12, jx + 8, y, jar, M.cylinder(jx, jx + 8, 0.2, 0.9), outline=P.INK)
                c.rect(jx + 1, y - 14, jx + 7, y - 12, P.WOOD, 0.5)
    M.perspective_floor(c, horizon=24, top=FLOOR_TOP, colours=P.MARBLE_ROSE, alt=P.STONE_WARM, tile=48,
                        near=0.6, far=0.3)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.GOLD, 0.3)
