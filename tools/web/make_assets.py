#!/usr/bin/env python3
"""Writes the browser version's program folder from a desktop build.

  make_assets.py --program-dir BUILD --cp932-table TABLE --out DIR

DIR gets what the game reads from its folder: Teki.dat and Waza.dat, the ten bgmN.mid (the
music devices read each piece's length from them), bgmN.ogg, the desktop build's recordings of
the pieces (Ogg Vorbis, as its synthesiser plays them: tools/make_recordings.py), and ipag.ttf,
IPAGothic cut to the characters that code page 932 holds (every text of the game is stored in
it; the name box takes nothing else).  Each output is made again only when its inputs changed.
"""
import argparse
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode())
        h.update(b"\0")
    return h.hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


STAMPS = None  # the folder beside the output that remembers each file's inputs


def stamp_of(out):
    return os.path.join(STAMPS, os.path.basename(out) + ".inputs")


def up_to_date(out, key):
    stamp = stamp_of(out)
    return os.path.exists(out) and os.path.exists(stamp) and read(stamp).decode() == key


def mark(out, key):
    with open(stamp_of(out), "w") as f:
        f.write(key)


def copy_if_changed(src, dst):
    if os.path.exists(dst) and read(src) == read(dst):
        return
    shutil.copyfile(src, dst)


def cp932_characters(table_path):
    """Every character the codec decodes to or encodes from, as the generated tables list them."""
    text = read(table_path).decode()
    chars = set()
    for name, side in (("kCp932Decode", 1), ("kCp932Encode", 0)):
        start = text.index(name)
        block = text[start:text.index("};", start)]
        for pair in re.findall(r"\{0x([0-9A-Fa-f]+),0x([0-9A-Fa-f]+)\}", block):
            chars.add(int(pair[side], 16))
    return sorted(c for c in chars if c >= 0x20)


def subset_font(table_path, out):
    target = os.path.join(out, "ipag.ttf")
    chars = cp932_characters(table_path)
    key = digest(read(FONT), ",".join(map(str, chars)))
    if up_to_date(target, key):
        return
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join("U+%04X" % c for c in chars))
        unicodes = f.name
    try:
        # Outlines, hinting programs and every other table kept as they are: the glyphs
        # must come out pixel for pixel as the desktop's whole font draws them.
        subprocess.run(["pyftsubset", FONT, "--unicodes-file=" + unicodes, "--output-file=" + target,
                        "--hinting", "--passthrough-tables", "--notdef-outline", "--name-IDs=*",
                        "--name-languages=*", "--layout-features=*", "--glyph-names"], check=True)
    finally:
        os.unlink(unicodes)
    mark(target, key)
    print("make_assets: ipag.ttf (%d characters)" % len(chars))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program-dir", required=True, help="the desktop build's program folder")
    parser.add_argument("--cp932-table", required=True, help="the codec's generated tables")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    global STAMPS
    STAMPS = args.out.rstrip("/") + ".stamps"
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(STAMPS, exist_ok=True)
    for name in ("Teki.dat", "Waza.dat"):
        src = os.path.join(args.program_dir, name)
        if not os.path.exists(src):
            sys.exit("make_assets: %s is missing from %s (build the desktop game first)" % (name, args.program_dir))
        copy_if_changed(src, os.path.join(args.out, name))
    # The compiled catalogues, one folder a language, as the desktop's program folder has them.
    for mo in sorted(glob.glob(os.path.join(args.program_dir, "locale", "*", "LC_MESSAGES", "veldran.mo"))):
        dst = os.path.join(args.out, os.path.relpath(mo, args.program_dir))
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        copy_if_changed(mo, dst)
    pieces = sorted(glob.glob(os.path.join(args.program_dir, "bgm*.mid")))
    if len(pieces) != 10:
        sys.exit("make_assets: %s holds %d music pieces, not 10" % (args.program_dir, len(pieces)))
    for mid in pieces:
        ogg = mid[:-4] + ".ogg"
        if not os.path.exists(ogg):
            sys.exit("make_assets: %s is missing: the desktop build records the pieces only where a General MIDI "
                     "soundfont is installed (Debian package timgm6mb-soundfont)" % ogg)
        copy_if_changed(mid, os.path.join(args.out, os.path.basename(mid)))
        copy_if_changed(ogg, os.path.join(args.out, os.path.basename(ogg)))
    if not shutil.which("pyftsubset"):
        sys.exit("make_assets: pyftsubset is missing (Debian package fonttools)")
    subset_font(args.cp932_table, args.out)


if __name__ == "__main__":
    main()
