#!/usr/bin/env python3
"""Paints the large pictures: battle backgrounds 800-808, black 1000, event pictures 1001-1020.

Each picture is a small Python module in data/art/scenes/pictures/ that names its
resource number (PICTURE), its size (SIZE) and paints it (paint(canvas)) with the
brushes of data/art/scenes/paint.py.  Output: <out>/pictures/<number>.png.

    python3 tools/gen_pictures_scenes.py --root . --out build/gen
"""
import argparse
import importlib.util
import os
import sys

sys.dont_write_bytecode = True  # keep compiled caches out of the scene sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import png  # noqa: E402

BACKGROUND_SIZE = (353, 261)
EVENT_SIZE = (355, 185)
EXPECTED = dict([(n, BACKGROUND_SIZE) for n in range(800, 809)]
                + [(n, EVENT_SIZE) for n in range(1000, 1021)])


class SceneError(Exception):
    pass


def load_module(path):
    name = "scene_" + os.path.splitext(os.path.basename(path))[0]
    module_spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(module_spec)
    try:
        module_spec.loader.exec_module(module)
    except Exception as exc:  # a broken scene source must give one clear line
        raise SceneError("%s: cannot be read: %s: %s" % (path, type(exc).__name__, exc))
    for field in ("PICTURE", "SIZE", "paint"):
        if not hasattr(module, field):
            raise SceneError("%s: lacks %s" % (path, field))
    return module


def load_scenes(scene_dir, require_all=True):
    """All picture modules by resource number; every expected number exactly once."""
    pictures_dir = os.path.join(scene_dir, "pictures")
    if not os.path.isdir(pictures_dir):
        raise SceneError("%s: no such folder" % pictures_dir)
    sys.path.insert(0, scene_dir)  # the modules import paint, palettes, motifs, figures
    scenes = {}
    for file_name in sorted(os.listdir(pictures_dir)):
        if not file_name.endswith(".py") or file_name.startswith("_"):
            continue
        path = os.path.join(pictures_dir, file_name)
        module = load_module(path)
        number = module.PICTURE
        if number not in EXPECTED:
            raise SceneError("%s: picture %r is not one of 800-808, 1000-1020" % (path, number))
        if number in scenes:
            raise SceneError("%s: picture %d is also painted by %s" % (path, number, scenes[number].__file__))
        if tuple(module.SIZE) != EXPECTED[number]:
            raise SceneError("%s: picture %d must be %d x %d" % ((path, number) + EXPECTED[number]))
        scenes[number] = module
    missing = sorted(set(EXPECTED) - set(scenes))
    if missing and require_all:
        raise SceneError("%s: no module paints picture(s) %s" % (pictures_dir, ", ".join(map(str, missing))))
    return scenes


def render(module):
    from paint import Canvas
    width, height = module.SIZE
    canvas = Canvas(width, height)
    try:
        module.paint(canvas)
    except Exception as exc:
        raise SceneError("%s: painting failed: %s: %s" % (module.__file__, type(exc).__name__, exc))
    if (canvas.width, canvas.height) != (width, height) or len(canvas.pixels) != width * height:
        raise SceneError("%s: the canvas changed size" % module.__file__)
    return canvas.rows()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="repository root")
    parser.add_argument("--out", required=True, help="generated-content folder")
    parser.add_argument("--only", type=int, nargs="*", help="paint just these picture numbers")
    args = parser.parse_args(argv)
    out_dir = os.path.join(args.out, "pictures")
    try:
        scenes = load_scenes(os.path.join(args.root, "data", "art", "scenes"), not args.only)
        os.makedirs(out_dir, exist_ok=True)
        for number in sorted(scenes):
            if args.only and number not in args.only:
                continue
            width, height = scenes[number].SIZE
            png.write(os.path.join(out_dir, "%d.png" % number), width, height, render(scenes[number]))
    except SceneError as exc:
        print("gen_pictures_scenes: %s" % exc, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
