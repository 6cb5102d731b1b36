#!/usr/bin/env python3
"""Frames per second of Draw_View_Shifted (one scroll frame of the map view) on the headless
surface.  Runs bench_draw_view, which the build makes from bench/draw_view.cpp.

usage: bench/draw_view.py [BUILD_DIR] [FRAMES]   (default: build 20000)
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    frames = sys.argv[2] if len(sys.argv) > 2 else "20000"
    exe = os.path.join(build, "bench_draw_view")  # built with the game
    if not os.path.exists(exe):
        sys.exit("draw_view: %s is missing (build the game first)" % exe)
    subprocess.run([exe, build, frames], check=True)


if __name__ == "__main__":
    main()
