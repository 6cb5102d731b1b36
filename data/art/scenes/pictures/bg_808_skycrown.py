"""Battle background, the summit: the Sky Crown above the castle.

The grandest room of all: golden columns open to a night of stars and a full
moon, a great rose window, gold-trimmed purple drapes and a floor of marble."""
import motifs as M
import palettes as P
from paint import vgrad, cylinder

PICTURE = 808
SIZE = (353, 261)

FLOOR_TOP = 112
COLUMNS = (8, 70, 269, 331)


def paint(c):
    c.ambient = 0.05
    c.add_light(176, 50, 110, 0.35)
    M.sky(c, (0, 0, 353, FLOOR_TOP), P.SKY_NIGHT, 0.25, 0.95, stars=160, seed=9, moon=(292, 30, 13))
    M.mountains(c, (0, 84, 353, FLOOR_TOP), P.SKY_NIGHT, 5, seed=4, v=0.1)
    # a golden arcade against the sky
    c.rect(0, 0, 353, 12, P.GOLD, vgrad(0, 12, 1.0, 0.45), outline=P.GOLD[1])
    for x in range(0, 353, 16):
        c.ellipse(x + 8, 12, 7, 4, P.GOLD, 0.6, outline=P.GOLD[1])
    M.blocks(c, (112, 12, 241, FLOOR_TOP), P.MARBLE, 32, 12, vgrad(12, FLOOR_TOP, 0.55, 0.35), seed=88, jitter=0.08)
    c.rect(110, 12, 112, FLOOR_TOP, P.GOLD, 0.7)
    c.rect(241, 12, 243, FLOOR_TOP, P.GOLD, 0.7)
    M.rose_window(c, 176, 50, 36, glass=(P.MAGIC, P.GOLD, P.RED_CLOTH, P.BLUE_CLOTH, P.PURPLE_CLOTH))
    for x in COLUMNS:
        M.column(c, x, 22, FLOOR_TOP - 8, 14, P.GOLD, cap=P.GOLD, fluted=True)
    for x0, x1 in ((86, 128), (224, 266)):
        c.fill((x0, 12, x1, FLOOR_TOP), lambda x, y, x0=x0, x1=x1:
               (x < x0 + 18 + (y - 12) * 0.08) if x0 < 176 else (x > x1 - 18 - (y - 12) * 0.08),
               P.PURPLE_CLOTH, lambda x, y: 0.5 + 0.3 * M.math.sin(x * 0.7), outline=P.PURPLE_CLOTH[0])
    M.perspective_floor(c, horizon=30, top=FLOOR_TOP, colours=P.MARBLE, alt=P.PURPLE_CLOTH, tile=54,
                        near=0.75, far=0.35)
    M.carpet(c, FLOOR_TOP, 261, 50, 190, P.RED_CLOTH, trim=P.GOLD)
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 3, P.GOLD, vgrad(FLOOR_TOP, FLOOR_TOP + 3, 0.9, 0.4))
