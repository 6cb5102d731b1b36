#!/usr/bin/env python3
"""Writes the manual page in one language: the Japanese source as it is, or translated by a
catalogue's entries of the context "manual page" (po4a does the translating).

    tools/translate_manual.py SOURCE OUT [--po CATALOGUE.po]

The source data/desktop/veldran.6 is written in Japanese, one line a paragraph; po4a splits
it into the entries tools/extract_texts.py puts into the template.  An entry a catalogue
lacks stays Japanese.  A page in a language that breaks its lines between any two
characters (Japanese, or a catalogue with "X-Line-Break: characters") gets a break point
after each of its wide characters: the formatter would not break such a line anywhere else.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import polib

CONTEXT = "manual page"
LINE_BREAK_FIELD = "X-Line-Break"
# A wide character followed by anything but an escape, the end of the line or a mark that
# never starts a line (、。）」 and the like).
WIDE = re.compile(r"([\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef])(?=[^\\\n、。，．）」』】〉》・ー…：；！？])")


def with_break_points(text):
    """After every wide character of a text line, groff's zero-width break point \\:; the
    lines are set ragged (no adjusting after the title), as such a text is."""
    lines = []
    for line in text.split("\n"):
        if not line.startswith((".", "'")):
            line = WIDE.sub(lambda m: m.group(1) + "\\:", line)
        lines.append(line)
        if line.startswith(".TH "):
            lines.append(".na")
    return "\n".join(lines)


def manual_catalogue(po, out):
    """The catalogue's manual-page entries without their context, as po4a reads them (it
    knows no contexts); returns whether the language breaks lines between characters."""
    catalogue = polib.pofile(po, wrapwidth=0)
    picked = polib.POFile(wrapwidth=0)
    picked.metadata = {"Content-Type": "text/plain; charset=UTF-8"}
    for e in catalogue:
        if e.msgctxt == CONTEXT and e.msgstr and not e.obsolete and "fuzzy" not in e.flags:
            picked.append(polib.POEntry(msgid=e.msgid, msgstr=e.msgstr))
    picked.save(out)
    return catalogue.metadata.get(LINE_BREAK_FIELD, "") == "characters"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("source")
    parser.add_argument("out")
    parser.add_argument("--po", help="the catalogue to translate by; none: the Japanese page")
    args = parser.parse_args()
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    if not args.po:
        with open(args.source, encoding="utf-8") as f:
            text = with_break_points(f.read())
    else:
        with tempfile.TemporaryDirectory() as tmp:
            po = os.path.join(tmp, "manual.po")
            characters = manual_catalogue(args.po, po)
            page = os.path.join(tmp, "page.6")
            result = subprocess.run(["po4a-translate", "-f", "man", "-m", args.source, "-M", "UTF-8", "-p", po,
                                     "-l", page, "-L", "UTF-8", "-k", "0"], capture_output=True, text=True)
            problems = [l for l in result.stderr.splitlines() if l.strip() and "is deprecated" not in l]
            if result.returncode != 0 or problems:
                sys.exit("translate_manual.py: po4a-translate: " + "\n".join(problems or [result.stderr]))
            with open(page, encoding="utf-8") as f:
                text = f.read()
            if characters:
                text = with_break_points(text)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
