#!/usr/bin/env python3
"""Writes the recordings of the game's pieces into the program folder: bgmN.ogg beside each
bgmN.mid, rendered by veldran-render-music with the synthesiser, its soundfont and settings.
The window plays a recording instead of synthesising the piece it was made from.

  make_recordings.py --program-dir DIR --renderer veldran-render-music --stamps DIR

A recording is made again only when its piece, the renderer or the soundfont changed (a
stamp in the stamps folder remembers each one's inputs).  Without a soundfont nothing is
made and the build goes on: the window then synthesises the pieces where it finds one.
"""
import argparse
import concurrent.futures
import glob
import hashlib
import os
import subprocess
import sys
import tempfile

NO_SOUNDFONT = 3  # the renderer's exit code when it finds no soundfont
# Where the renderer looks for the soundfont, in its order (platform/media/media_fluid.cpp).
SOUNDFONTS = ["/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
              "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def soundfont_key():
    """What names the soundfont the renderer will use: its path, size and time."""
    chosen = os.environ.get("VELDRAN_SOUNDFONT") or next((p for p in SOUNDFONTS if os.path.exists(p)), "")
    if not chosen or not os.path.exists(chosen):
        return "none"
    st = os.stat(chosen)
    return "%s %d %d" % (os.path.realpath(chosen), st.st_size, int(st.st_mtime))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program-dir", required=True)
    parser.add_argument("--renderer", required=True)
    parser.add_argument("--stamps", required=True, help="a folder of the build for what each recording was made of")
    args = parser.parse_args()
    stamps = args.stamps
    os.makedirs(stamps, exist_ok=True)
    tool = hashlib.sha256(read(args.renderer)).hexdigest()
    font = soundfont_key()
    todo = []
    for mid in sorted(glob.glob(os.path.join(args.program_dir, "bgm*.mid"))):
        name = os.path.basename(mid)[:-4]
        key = hashlib.sha256(read(mid) + tool.encode() + font.encode()).hexdigest()
        stamp = os.path.join(stamps, name + ".inputs")
        ogg = os.path.join(args.program_dir, name + ".ogg")
        if os.path.exists(ogg) and os.path.exists(stamp) and read(stamp).decode() == key:
            continue
        todo.append((mid, ogg, stamp, key))
    if not todo:
        return

    def render(job):
        mid, ogg, stamp, key = job
        with tempfile.TemporaryDirectory(dir=stamps) as tmp:
            result = subprocess.run([args.renderer, tmp, mid], capture_output=True, text=True)
            if result.returncode == NO_SOUNDFONT:
                return "none"
            if result.returncode != 0:
                return "failed: " + result.stderr.strip()
            os.replace(os.path.join(tmp, os.path.basename(ogg)), ogg)
        with open(stamp, "w") as f:
            f.write(key)
        return "ok"

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(render, todo))
    if "none" in results:
        print("make_recordings: no soundfont: the pieces are not recorded (the window synthesises them)")
    failed = [(job[0], r) for job, r in zip(todo, results) if r.startswith("failed")]
    for mid, why in failed:
        print("make_recordings: %s: %s" % (mid, why), file=sys.stderr)
    made = results.count("ok")
    if made:
        print("make_recordings: %d recording%s made" % (made, "" if made == 1 else "s"))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
