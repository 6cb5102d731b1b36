#!/usr/bin/env python3
"""Frames per second of Draw_View_Shifted (one scroll frame of the map view) on the headless
surface.  Builds bench/draw_view.cpp against the game's compiled objects in BUILD_DIR and runs it.

usage: bench/draw_view.py [BUILD_DIR] [FRAMES]   (default: build 20000)
"""
import glob
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    frames = sys.argv[2] if len(sys.argv) > 2 else "20000"
    core = os.path.join(build, "CMakeFiles", "veldran_core.dir")
    objects = []
    for obj in sorted(glob.glob(os.path.join(core, "**", "*.o"), recursive=True)):
        rel = os.path.relpath(obj, core)[:-2]  # "src/dungeon/view.cpp" or "gen/resources_data.S"
        # Objects of sources deleted since they were built would clash with their successors.
        if rel.startswith("gen" + os.sep) or os.path.exists(os.path.join(ROOT, rel)):
            objects.append(obj)
    if not objects:
        sys.exit("draw_view: no compiled game objects under %s (build the game first)" % build)
    libs = subprocess.run(["pkg-config", "--libs", "sdl2", "SDL2_ttf", "SDL2_image", "SDL2_mixer", "fontconfig",
                           "libmpg123"], capture_output=True, text=True, check=True).stdout.split()
    exe = os.path.join(build, "bench_draw_view")
    cmd = ["g++", "-std=c++20", "-O2", "-I", os.path.join(ROOT, "src"), "-I", os.path.join(build, "gen"),
           os.path.join(ROOT, "bench", "draw_view.cpp"), *objects, *libs, "-o", exe]
    subprocess.run(cmd, check=True)
    subprocess.run([exe, build, frames], check=True)


if __name__ == "__main__":
    main()
