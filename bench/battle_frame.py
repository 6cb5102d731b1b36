#!/usr/bin/env python3
"""Battle frame times (Render_Effects with the scene and a few dozen objects, and with a full
table of 2101) on the headless surface, and the power gauge's 15 ms pass interval (median and
spread).  Builds bench/battle_frame.cpp against the game's compiled objects in BUILD_DIR.

usage: bench/battle_frame.py [BUILD_DIR] [--window]
  --window  time the gauge passes in the real window (needs a display) instead of the
            virtual clock; the frame times are headless figures and are skipped then
"""
import glob
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    args = [a for a in sys.argv[1:] if a != "--window"]
    window = "--window" in sys.argv[1:]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    core = os.path.join(build, "CMakeFiles", "veldran_core.dir")
    objects = []
    for obj in sorted(glob.glob(os.path.join(core, "**", "*.o"), recursive=True)):
        rel = os.path.relpath(obj, core)[:-2]
        # Objects of sources deleted since they were built would clash with their successors.
        if rel.startswith("gen" + os.sep) or os.path.exists(os.path.join(ROOT, rel)):
            objects.append(obj)
    if not objects:
        sys.exit("battle_frame: no compiled game objects under %s (build the game first)" % build)
    libs = subprocess.run(["pkg-config", "--libs", "sdl2", "SDL2_ttf", "SDL2_image", "SDL2_mixer", "fontconfig",
                           "libmpg123"], capture_output=True, text=True, check=True).stdout.split()
    exe = os.path.join(build, "bench_battle_frame")
    cmd = ["g++", "-std=c++20", "-O2", "-I", os.path.join(ROOT, "src"), "-I", os.path.join(build, "gen"),
           os.path.join(ROOT, "bench", "battle_frame.cpp"), *objects, *libs, "-o", exe]
    subprocess.run(cmd, check=True)
    subprocess.run([exe, build] + (["--window"] if window else []), check=True)


if __name__ == "__main__":
    main()
