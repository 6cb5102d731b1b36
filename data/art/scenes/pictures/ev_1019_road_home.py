"""Event 19 (the final screen): the castle on its hill at sunset.

The heroine, seen from behind, walks away down the road; the sky is calm and
the bottom left is kept quiet for the closing lines."""
import figures as F
import motifs as M
import palettes as P
from paint import vgrad, hgrad

PICTURE = 1019
SIZE = (355, 185)

TOWERS = ((176, 30, 20), (146, 52, 14), (208, 48, 14), (124, 70, 10), (232, 66, 10))   # (x, top, half width)


def paint(c):
    c.ambient = 0.0
    M.sky(c, (0, 0, 355, 185), P.SKY_DUSK, 0.2, 1.0, stars=12, seed=19)
    c.ellipse(290, 112, 22, 22, P.FIRE, M.radial(290, 112, 22, 1.0, 0.6), lit=False)
    for y, w in ((96, 50), (104, 70)):                                   # thin clouds across the sun
        c.rect(290 - w, y, 290 + w, y + 2, P.SKY_DUSK, 0.65, lit=False)
    M.mountains(c, (0, 96, 355, 140), P.PURPLE_CLOTH, 6, seed=5, v=0.25)
    # the hill and the castle upon it
    c.ellipse(176, 150, 140, 50, P.LEAF, vgrad(100, 185, 0.15, 0.3), lit=False)
    c.rect(118, 84, 236, 112, P.STONE_COLD, 0.2, lit=False)
    for x, top, hw in TOWERS:
        c.rect(x - hw / 2, top, x + hw / 2, 112, P.STONE_COLD, hgrad(x - hw / 2, x + hw / 2, 0.15, 0.35), lit=False)
        c.poly([(x - hw / 2 - 2, top), (x, top - hw * 1.3), (x + hw / 2 + 2, top)], P.PURPLE_CLOTH,
               hgrad(x - hw, x + hw, 0.2, 0.5), lit=False)
        c.rect(x - 1, top + 6, x + 1, top + 11, P.FIRE, 0.9, lit=False)       # a lit window
    c.rect(172, 98, 180, 112, P.FIRE, 0.75, lit=False)
    c.rect(0, 140, 355, 185, P.LEAF, vgrad(140, 185, 0.2, 0.45), lit=False)
    # the road winding down from the gate towards the viewer
    c.fill((0, 112, 355, 185), lambda x, y: abs(x - (176 + 40 * M.math.sin((y - 112) / 16.0) * (y - 112) / 73.0))
           < 2 + (y - 112) * 0.32, P.STONE_WARM, vgrad(112, 185, 0.3, 0.6), lit=False)
    F.person(c, 200, 172, 34, back=True, arms="down", **F.HEROINE)
    for k, (x, y) in enumerate(((60, 150), (84, 158), (290, 150), (320, 162), (36, 170))):
        c.ellipse(x, y, 8, 5, P.LEAF, 0.5, lit=False, outline=P.LEAF[0])      # bushes by the road
