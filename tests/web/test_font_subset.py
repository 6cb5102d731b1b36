#!/usr/bin/env python3
"""The browser version's font: IPAGothic cut to code page 932 (tools/web/make_assets.py).

Every character that the game's texts hold must be in it (the scenario, the tables, the
string table, the credits, and the texts written in the sources), every character of the
code page that the whole font has must be kept, and each kept glyph must be drawn exactly as
the desktop's whole font draws it: the same outline, hinting program and metrics.

  test_font_subset.py --root SOURCE --gen BUILD/gen --assets BUILD/web-assets
"""
import argparse
import glob
import os
import re
import sys
import unittest

from fontTools.ttLib import TTFont

FULL_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
ARGS = None


def read(path, encoding="utf-8"):
    with open(path, "rb") as f:
        data = f.read()
    return data if encoding is None else data.decode(encoding)


def cp932_characters(table_path):
    text = read(table_path)
    chars = set()
    for name, side in (("kCp932Decode", 1), ("kCp932Encode", 0)):
        start = text.index(name)
        for pair in re.findall(r"\{0x([0-9A-Fa-f]+),0x([0-9A-Fa-f]+)\}", text[start:text.index("};", start)]):
            chars.add(int(pair[side], 16))
    return {c for c in chars if c >= 0x20}


def game_texts(root, gen):
    """(where, text) for every text the game shows."""
    for rel in ("script/scenario.txt", "strings.txt", "credits.txt", "tables/floors.txt"):
        path = os.path.join(root, "data", rel)
        yield rel, read(path)
    for path in sorted(glob.glob(os.path.join(gen, "tables", "*.csv"))):
        data = read(path, None)
        try:
            yield os.path.basename(path), data.decode("utf-8")
        except UnicodeDecodeError:
            yield os.path.basename(path), data.decode("cp932")
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.cpp"), recursive=True)):
        for text in literal.findall(read(path)):
            if any(ord(c) > 0x7F for c in text):
                yield os.path.relpath(path, root), text


class FontSubset(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.subset = TTFont(os.path.join(ARGS.assets, "ipag.ttf"))
        cls.full = TTFont(FULL_FONT)
        cls.subset_map = cls.subset.getBestCmap()
        cls.full_map = cls.full.getBestCmap()

    def test_every_game_text_has_its_glyphs(self):
        missing = {}
        for where, text in game_texts(ARGS.root, ARGS.gen):
            for c in text:
                if ord(c) >= 0x20 and c not in "\r\n\t" and ord(c) not in self.subset_map:
                    missing.setdefault(c, where)
        self.assertEqual(missing, {}, "characters the browser's font lacks, with a file that shows them")

    def test_nothing_of_the_code_page_is_lost(self):
        wanted = cp932_characters(os.path.join(ARGS.gen, "cp932_table.inc"))
        lost = sorted(c for c in wanted if c in self.full_map and c not in self.subset_map)
        self.assertEqual(["U+%04X" % c for c in lost], [])
        # And it is a subset: no character outside the code page came along.
        extra = sorted(c for c in self.subset_map if c >= 0x20 and c not in wanted)
        self.assertEqual(["U+%04X" % c for c in extra], [])

    def test_kept_glyphs_draw_as_the_whole_font_draws_them(self):
        full_glyf, sub_glyf = self.full["glyf"], self.subset["glyf"]
        full_hmtx, sub_hmtx = self.full["hmtx"], self.subset["hmtx"]
        differ = []
        for code, name in sorted(self.subset_map.items()):
            a, b = full_glyf[self.full_map[code]], sub_glyf[name]
            same = (a.numberOfContours == b.numberOfContours and
                    full_hmtx[self.full_map[code]] == sub_hmtx[name])
            if same and a.numberOfContours > 0:
                same = (list(a.coordinates) == list(b.coordinates) and list(a.flags) == list(b.flags) and
                        list(a.endPtsOfContours) == list(b.endPtsOfContours) and
                        a.program.getBytecode() == b.program.getBytecode())
            if not same:
                differ.append("U+%04X" % code)
        self.assertEqual(differ, [])
        # The programs every glyph runs under: the font's own, and its control values.
        for table in ("fpgm", "prep", "cvt ", "gasp", "OS/2", "hhea", "head"):
            if table in self.full:
                a, b = self.full[table], self.subset[table]
                if table == "head":  # the subsetter stamps its own time and checksum
                    self.assertEqual((a.unitsPerEm, a.flags, a.indexToLocFormat), (b.unitsPerEm, b.flags, b.indexToLocFormat))
                elif table in ("OS/2", "hhea"):
                    for field in ("ascent", "descent", "lineGap", "sTypoAscender", "sTypoDescender",
                                  "usWinAscent", "usWinDescent"):
                        if hasattr(a, field):
                            self.assertEqual(getattr(a, field), getattr(b, field), f"{table}.{field}")
                else:
                    self.assertEqual(a.compile(self.full), b.compile(self.subset), table)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen", required=True)
    parser.add_argument("--assets", required=True)
    ARGS, rest = parser.parse_known_args()
    if not os.path.exists(os.path.join(ARGS.assets, "ipag.ttf")):
        if os.environ.get("VELDRAN_WEB_REQUIRED") == "1":
            sys.exit(f"{ARGS.assets}/ipag.ttf is missing")
        print(f"{ARGS.assets}/ipag.ttf is missing (cmake --build build --target web_assets makes it): nothing to test")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
