"""Event 17: goodbye at the great gate.

The castle gate stands open at sunrise; the captains, their mother, the zombie,
the dragon tamer and her dragon, Chahal and the king all wave; the heroine,
seen from behind, waves back as she leaves."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad

PICTURE = 1017
SIZE = (355, 185)

GROUND = 130
GATE = (96, 18, 260, GROUND)
FAREWELL = (                             # (x, height, look) along the gate, left to right
    (118, 46, F.CAPTAIN), (138, 56, F.BIG_CAPTAIN), (160, 52, F.MOTHER), (180, 46, dict(F.ZOMBIE, skin=P.SKIN, face="happy")),
    (200, 48, F.TAMER), (222, 50, F.CHAHAL), (242, 40, F.KING),
)


def paint(c):
    c.ambient = 0.05
    c.add_light(177, 100, 200, 0.3)
    M.sky(c, (0, 0, 355, GROUND), P.SKY_DUSK, 0.35, 1.0, stars=0)
    c.ellipse(300, 118, 24, 24, P.FIRE, 1.0, lit=False)                       # the rising sun
    M.mountains(c, (0, 90, 355, GROUND), P.PURPLE_CLOTH, 5, seed=6, v=0.3)
    M.blocks(c, (60, 0, 296, GROUND), P.STONE_COLD, 30, 14, vgrad(0, GROUND, 0.35, 0.5), seed=117)
    for x0, x1 in ((40, 90), (266, 316)):                               # gate towers
        M.blocks(c, (x0, 0, x1, GROUND), P.STONE_COLD, 25, 14, vgrad(0, GROUND, 0.45, 0.6), seed=x0)
        for bx in range(x0, x1, 12):
            c.rect(bx, 0, bx + 7, 6, P.STONE_COLD, 0.7, outline=P.STONE_COLD[0])
    for x in (64, 290):
        M.banner(c, x - 11, 14, 22, 56, P.PURPLE_CLOTH, M.emblem_crown)
    x0, y0, x1, y1 = GATE
    c.arch(x0 - 6, y0 - 6, x1 + 6, y1, P.STONE_WARM, 0.55, outline=P.STONE_WARM[0])
    c.arch(x0, y0, x1, y1, P.STONE_WARM, vgrad(y0, y1, 0.15, 0.35))
    for side, x in ((-1, x0), (1, x1)):                                 # the open door leaves
        c.poly([(x, y0 + 40), (x - side * 18, y0 + 50), (x - side * 18, y1 + 6), (x, y1)], P.WOOD,
               lambda px, py: 0.5 - (0.2 if px % 8 == 0 else 0), outline=P.WOOD[0])
    c.rect(0, GROUND, 355, 185, P.LEAF, vgrad(GROUND, 185, 0.35, 0.7))
    c.poly([(150, GROUND), (206, GROUND), (260, 185), (96, 185)], P.STONE_WARM, vgrad(GROUND, 185, 0.35, 0.7))
    F.dragon(c, 258, GROUND + 4, 70, ribbon=P.MARBLE_ROSE)
    for x, h, look in FAREWELL:
        F.person(c, x, GROUND + 4, h, arms="up", **look)
    F.person(c, 176, 186, 62, back=True, arms="up", **F.HEROINE)
