"""Battle background, floor 1: the damp cellar where she wakes.

Cold rough blocks, one barred slit of moonlight, two smoky torches, chains,
moss and straw; the humblest room of the castle."""
import motifs as M
import palettes as P
from paint import vgrad, hash01, value_noise

PICTURE = 800
SIZE = (353, 261)

WALL = P.STONE_COLD
FLOOR = P.STONE_WARM
FLOOR_TOP = 100          # where the back wall meets the floor
TORCHES = (62, 291)      # x of the two torches
BLOCK = (34, 17)         # block width and height


def paint(c):
    c.ambient = -0.15
    for x in TORCHES:
        M.torch_light(c, x, 46, radius=110, strength=0.65)
    c.add_light(176, 30, 70, 0.25)           # moonlight from the slit
    M.blocks(c, (0, 0, 353, FLOOR_TOP), WALL, BLOCK[0], BLOCK[1], vgrad(0, FLOOR_TOP, 0.12, 0.32), seed=11)
    M.cracks(c, (20, 10, 333, FLOOR_TOP - 20), 7, WALL[0])
    M.window(c, 164, 8, 188, 34, P.SKY_NIGHT, frame=P.STONE_COLD, stars=5, sky_v=(0.8, 0.4))
    for x in (146, 206):
        M.chain(c, x, 0, 58)
        c.rect(x - 3, 58, x + 4, 62, P.IRON, 0.6, outline=P.IRON[0])
    # moss in patches along the foot of the wall and up the joints
    c.fill((0, FLOOR_TOP - 18, 353, FLOOR_TOP),
           lambda x, y: value_noise(x, 0, 23, 4) > 0.45
           and y > FLOOR_TOP - 18 * (value_noise(x, 0, 23, 4) - 0.45) * 2.2 - 6 * value_noise(x, 0, 4, 8),
           P.STONE_MOSS, M.grain(0.15, 0.5, 2, 6))
    M.perspective_floor(c, horizon=30, top=FLOOR_TOP, colours=FLOOR, tile=46, near=0.42, far=0.12)
    # straw bed at the left, a bucket at the right, straw strewn about
    c.ellipse(40, 132, 42, 11, P.GOLD, M.grain(vgrad(121, 143, 0.55, 0.2), 0.5, 2, 3), outline=P.GOLD[0])
    for n in range(140):
        x = int(hash01(n, 1, 21) * 353)
        y = FLOOR_TOP + 4 + int(hash01(n, 2, 21) ** 1.5 * 150)
        c.line(x, y, x + 3 + n % 4, y - 1 + n % 3, P.GOLD[1 + n % 3])
    M.shadow_ellipse(c, 312, 140, 17, 5)
    c.fill((298, 112, 326, 140), lambda x, y: abs(x + 0.5 - 312) < 11 + (140 - y) * 0.1,
           P.WOOD, M.cylinder(298, 326, 0.1, 0.75), outline=P.WOOD[0])
    c.ellipse(312, 113, 13, 3, P.WATER, 0.45, outline=P.WOOD[0])
    for band in (118, 132):
        c.rect(300, band, 325, band + 2, P.IRON, M.cylinder(300, 325, 0.1, 0.8))
    c.rect(0, FLOOR_TOP, 353, FLOOR_TOP + 2, P.STONE_COLD, 0.05)
    for x in TORCHES:
        M.torch(c, x, 46)
