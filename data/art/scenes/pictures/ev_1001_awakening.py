"""Event 01: the heroine wakes on a straw bed in a bare stone chamber.

She sits up yawning, hair a mess; her sword leans by the bed and a paper
"winner's ticket" is pinned to the door.  A torch lights the room."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad

PICTURE = 1001
SIZE = (355, 185)

FLOOR_TOP = 122
TORCH = (120, 52)
DOOR = (262, 40, 322, FLOOR_TOP)


def paint(c):
    c.ambient = -0.1
    M.torch_light(c, TORCH[0], TORCH[1], radius=150, strength=0.6)
    M.backdrop(c, P.STONE_COLD, P.STONE_WARM, FLOOR_TOP, block=(32, 16), seed=101, wall_v=(0.15, 0.35))
    x0, y0, x1, y1 = DOOR
    c.arch(x0 - 4, y0 - 4, x1 + 4, y1, P.STONE_COLD, 0.6, outline=P.STONE_COLD[0])
    c.arch(x0, y0, x1, y1, P.WOOD, lambda x, y: 0.45 - (0.2 if (x - x0) % 12 == 0 else 0), outline=P.WOOD[0])
    for by in (y0 + 22, y1 - 18):
        c.rect(x0, by, x1, by + 4, P.IRON, 0.45, outline=P.IRON[0])
    c.ellipse(x0 + 8, (y0 + y1) / 2 + 8, 3, 3, P.IRON, 0.8, outline=P.IRON[0])
    # the ticket, pinned with a nail: gold border, red seal
    c.rect(280, 56, 306, 74, P.GOLD, 0.8, outline=P.GOLD[1])
    F.paper(c, 282, 58, 22, 14, lines=2, stamp=True)
    c.put(293, 57, P.IRON[1])
    # straw bed and the heroine sitting up in it, stretching and yawning
    c.ellipse(112, 160, 90, 20, P.GOLD, M.grain(vgrad(132, 168, 0.65, 0.2), 0.5, 2, 1), outline=P.GOLD[1])
    F.person(c, 96, 160, 96, arms="raise", **dict(F.HEROINE, hair_style="messy", face="sleepy"))
    c.ellipse(96, 147, 10, 3, P.RED_CLOTH, 0.5, lit=False)       # the wide yawn
    c.poly([(40, 168), (44, 146), (70, 136), (118, 134), (176, 142), (186, 168)], P.BLUE_CLOTH,
           lambda x, y: 0.6 + 0.18 * M.math.sin(x * 0.2) - (y - 134) / 70.0, outline=P.BLUE_CLOTH[0])
    F.sword(c, 208, 160, 56, -100)
    M.torch(c, TORCH[0], TORCH[1])
    F.steam(c, 116, 126, 8, 1)
