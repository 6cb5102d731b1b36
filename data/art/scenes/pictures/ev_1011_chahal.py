"""Event 11: Chahal, the curry champion.

A turbaned cook with a grand moustache behind a giant steaming curry pot; his
nervous apprentice clutches a ladle; spice jars line the shelves."""
import figures as F
import motifs as M
import palettes as P
from paint import hash01

PICTURE = 1011
SIZE = (355, 185)

FLOOR_TOP = 126
JARS = (P.RED_CLOTH, P.GOLD, P.GREEN_CLOTH, P.BRONZE, P.PURPLE_CLOTH, P.FIRE)


def paint(c):
    c.add_light(160, 150, 120, 0.5)
    M.backdrop(c, P.MARBLE_ROSE, P.STONE_WARM, FLOOR_TOP, block=(36, 18), seed=111, wall_v=(0.3, 0.45))
    for y in (36, 66):
        c.rect(8, y, 347, y + 3, P.WOOD, 0.6, outline=P.WOOD[0])
        for j in range(30):
            jx = 12 + j * 11
            jar = JARS[int(hash01(j, y, 11) * len(JARS))]
            c.rect(jx, y - 12, jx + 8, y, jar, M.cylinder(jx, jx + 8, 0.2, 0.9), outline=P.INK)
            c.rect(jx + 1, y - 14, jx + 7, y - 12, P.WOOD, 0.5)
    F.person(c, 150, 176, 140, arms="out", **F.CHAHAL)
    apprentice = F.person(c, 286, 178, 86, arms="hold", **F.APPRENTICE)
    (lx, ly), (rx, ry) = apprentice["hands"]
    F.capsule(c, lx, ly, lx - 6, ly - 40, 1.5, P.WOOD, 0.6)
    c.ellipse(lx - 8, ly - 44, 6, 4, P.STEEL, 0.7, outline=P.STEEL[0])
    F.sweat(c, 300, 94, 3)
    # the giant pot, fire below, curry and steam above
    c.ellipse(150, 180, 70, 10, P.FIRE, 0.8, lit=False)
    c.fill((80, 120, 222, 182), lambda x, y: abs(x - 150) < 70 - (y - 150) ** 2 / 60.0 and y >= 124, P.IRON,
           M.cylinder(80, 222, 0.1, 0.8), outline=P.INK)
    c.ellipse(150, 124, 70, 9, P.BRONZE, 0.6, outline=P.INK)
    c.ellipse(150, 125, 62, 6, P.FIRE, lambda x, y: 0.35 + 0.2 * M.value_noise(x, y, 4, 3), lit=False)
    for k in range(6):
        F.steam(c, 100 + k * 20, 116, 28, k)
