#!/usr/bin/env python3
"""Writes the tests' pseudo-language: a catalogue of every entry of the template, each text
a third longer than the English one (the Japanese where English has none), every letter
accented, the markers kept.

    python3 tests/i18n/make_pseudo.py TEMPLATE.pot ENGLISH.po OUT.mo

In the pseudo-language a text that went through the catalogue has no plain letter a-z and
no Japanese character: one that shows them did not (tests/i18n/test_pseudo_language.py
walks every screen for them), and a control too small for a longer translation shows it
overflow.  The markers come through unchanged: the fields {name}, the scene escapes \\s \\k
\\gNN and \\c, the line feeds, and the choice lines' numbers.
"""
import os
import re
import subprocess
import sys
import tempfile

import polib

CODE = "qps"  # the code of the pseudo-language, as other projects name theirs
# A marker, or a run of characters between markers.
MARKER = re.compile(r"\{[A-Za-z_][A-Za-z0-9_]*\}|\\[skc]|\\g[0-9]{2}|\\n|\n|[A-Z]<|>")
ACCENTED = dict(zip("aeiouycnszrlgkhjtwdbpmfvxqAEIOUYCNSZRLGKHJTWDBPMFVXQ",
                    "áéíóúýçñšžŕĺğķĥĵťŵďƀƥḿƒṽẋʠÁÉÍÓÚÝÇÑŠŽŔĹĞĶĤĴŤŴĎƁƤḾƑṼẊɊ"))
WIDE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
# The heroine's default name becomes the name of a new game, which the save keeps in code page
# 932: its letters are Greek ones (which that code page has), at most 8 of them.
DEFAULT_NAME = "ジャンヌ"
GREEK = dict(zip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                 "αβςδεφγηιξκλμνοπθρστυωψχυζΑΒΣΔΕΦΓΗΙΞΚΛΜΝΟΠΘΡΣΤΥΩΨΧΥΖ"))
NAME_LENGTH = 8


def stretch(piece):
    """The text between two markers, a third longer and accented: each word gets a letter
    more for every three it has; a Japanese character becomes two accented letters."""
    out = []
    for word in re.split(r"(\s+)", piece):
        if not word or word.isspace():
            out.append(word)
            continue
        letters = "".join("ĵá" if WIDE.match(ch) else ch for ch in word)
        alpha = [i for i, ch in enumerate(letters) if ch.isalpha()]
        extra = {alpha[i] for i in range(2, len(alpha), 3)}
        grown = "".join(ch + (ch if i in extra else "") for i, ch in enumerate(letters))
        out.append("".join(ACCENTED.get(ch, ch) for ch in grown))
    return "".join(out)


def pseudo(text):
    pieces, at = [], 0
    for m in MARKER.finditer(text):
        pieces.append(stretch(text[at:m.start()]))
        pieces.append(m.group(0))
        at = m.end()
    pieces.append(stretch(text[at:]))
    return "".join(pieces)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    template, english, out = sys.argv[1:]
    known = {(e.msgctxt, e.msgid): e.msgstr for e in polib.pofile(english, wrapwidth=0) if e.msgstr}
    po = polib.POFile(wrapwidth=0)
    po.metadata = {"Project-Id-Version": "veldran", "PO-Revision-Date": "2026-01-01 00:00+0000",
                   "Last-Translator": "tests/i18n/make_pseudo.py", "Language-Team": "none", "Language": CODE,
                   "MIME-Version": "1.0", "Content-Type": "text/plain; charset=UTF-8",
                   "Content-Transfer-Encoding": "8bit"}
    for e in polib.pofile(template, wrapwidth=0):
        base = known.get((e.msgctxt, e.msgid)) or e.msgid
        text = pseudo(base)
        if e.msgid == DEFAULT_NAME and not e.msgctxt:
            text = "".join(GREEK.get(ch, ch) for ch in stretch(base).translate({ord(a): b for b, a in ACCENTED.items()}))
            text = text[:NAME_LENGTH]
        po.append(polib.POEntry(msgctxt=e.msgctxt, msgid=e.msgid, msgstr=text, flags=list(e.flags)))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, CODE + ".po")
        po.save(path)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["msgfmt", "--check", "-o", out, path], check=True)


if __name__ == "__main__":
    main()
