#!/usr/bin/env python3
"""Draws the desktop icon: the heroine from her map frame before a brick wall of the maze.

Writes <out>/icons/veldran-<N>.png for N = 32, 64, 128, 192, 256 and 512.  The icon is drawn
once at 32 x 32 from data/art/sprites/ (heroine.pix and the wall brick of procedural.txt) and
enlarged pixel for pixel, so every size is as sharp as the game's own picture.  The build runs
it with the other generators; the install copies 32 to 256 into the hicolor theme, the browser
version's page takes 32 (its tab's icon), 192 and 512 (the installed web app's).
Deterministic: the brick texture has a fixed seed.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import gen_pictures_sprites as sprites  # noqa: E402
import png  # noqa: E402

BASE = 32
SIZES = (32, 64, 128, 192, 256, 512)
FRAME = (20, 16, 28)     # a dark plum frame, the heroine's outline colour
GLOW = (250, 222, 120)   # her hair's light, behind her head


def draw(root):
    p = sprites.Params(sprites.sprite_path(root, "procedural.txt"))
    icon = sprites.brick_texture(p, "wall_brick", BASE, BASE)
    icon = [[sprites.mix(c, (0, 0, 0), 0.45) for c in row] for row in icon]  # the wall recedes
    icon = [[tuple(int(round(v)) for v in c) for c in row] for row in icon]
    cx, cy = BASE / 2 - 0.5, 11
    for y in range(BASE):
        for x in range(BASE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d < 13:
                icon[y][x] = tuple(int(round(v)) for v in sprites.mix(icon[y][x], GLOW, 0.35 * (1 - d / 13)))
    heroine = sprites.grid_image(sprites.load_source(sprites.sprite_path(root, "heroine.pix")), "down_a")
    # Head and shoulders: her boots go below the bottom edge.
    sprites.paste(icon, heroine, (BASE - len(heroine[0])) // 2, 2)
    for i in range(BASE):
        for x, y in ((i, 0), (i, BASE - 1), (0, i), (BASE - 1, i)):
            icon[y][x] = FRAME
    return icon


def enlarged(img, scale):
    return [[c for c in row for _ in range(scale)] for row in img for _ in range(scale)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", required=True, help="repository root")
    ap.add_argument("--out", required=True, help="generated-content folder")
    args = ap.parse_args()
    try:
        icon = draw(args.root)
    except sprites.SourceError as e:
        sys.exit("gen_icon: %s" % e)
    folder = os.path.join(args.out, "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        img = enlarged(icon, size // BASE)
        data = png.encode(size, size, img)
        path = os.path.join(folder, "veldran-%d.png" % size)
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
