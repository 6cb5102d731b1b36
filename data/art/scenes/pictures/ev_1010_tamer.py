"""Event 10: the dragon tamer and her dragon.

A young woman in a feathered hat cracks her whip beside a big, friendly green
dragon with a ribbon on its horn, in a cavernous hall with straw and a feed bucket."""
import figures as F
import motifs as M
import palettes as P
from paint import hash01

PICTURE = 1010
SIZE = (355, 185)

FLOOR_TOP = 120


def paint(c):
    c.ambient = 0.0
    c.add_light(230, 40, 140, 0.35)
    M.backdrop(c, P.STONE_WARM, P.STONE_WARM, FLOOR_TOP, block=(48, 16), seed=110, wall_v=(0.25, 0.4))
    c.arch(180, 6, 290, FLOOR_TOP, P.STONE_WARM, 0.6, outline=P.STONE_WARM[1])
    M.sky(c, (186, 12, 284, FLOOR_TOP), P.SKY_DAY, 0.9, 0.5)
    c.arch(186, 12, 284, FLOOR_TOP, P.SKY_DAY, M.vgrad(12, FLOOR_TOP, 0.35, 0.9), lit=False)
    M.mountains(c, (186, 70, 284, FLOOR_TOP), P.STONE_COLD, 3, seed=3, v=0.5)
    for n in range(200):
        x = int(hash01(n, 1, 110) * 355)
        y = FLOOR_TOP + 2 + int(hash01(n, 2, 110) * 62)
        c.line(x, y, x + 4 + n % 4, y - 1 + n % 3, P.GOLD[2 + n % 3])
    M.shadow_ellipse(c, 236, 178, 70, 8)
    F.dragon(c, 240, 180, 150, ribbon=P.MARBLE_ROSE)
    tamer = F.person(c, 90, 178, 112, arms="out", **F.TAMER)
    (lx, ly), (rx, ry) = tamer["hands"]
    for k in range(40):                    # the whip, curling overhead
        a = k / 40.0
        c.put(int(rx + a * 60), int(ry - M.math.sin(a * 3.1) * 40 - a * 10), P.WOOD[1])
        c.put(int(rx + a * 60), int(ry - M.math.sin(a * 3.1) * 40 - a * 10 + 1), P.WOOD[3])
    c.fill((20, 150, 50, 180), lambda x, y: abs(x - 35) < 12 + (180 - y) * 0.1 and y > 152, P.WOOD,
           M.cylinder(20, 50, 0.15, 0.8), outline=P.WOOD[0])
    c.ellipse(35, 152, 14, 3, P.RED_CLOTH, 0.6, outline=P.WOOD[0])        # the bucket of feed
    c.rect(27, 162, 43, 168, P.WHITE_CLOTH, 0.8, lit=False)
