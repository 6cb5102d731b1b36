#!/usr/bin/env python3
"""Checks a catalogue before it ships: prints each fault and exits 1 when there is one.

    tools/check_catalogue.py [--template POT] [--partial] CATALOGUE.po ...

msgfmt --check first (the header, the fields of python-brace-format entries), then: no
fuzzy and no obsolete entry; every entry of the template is in the catalogue and translated
(--partial leaves out untranslated entries); each translation keeps the fields {name} and
the scene escapes \\s, \\k, \\gNN of its text (the pictures in order); a choice page ends with
its two choice lines; the heroine's default name fits the save (8 characters of code page
932); the game's texts use only characters of code page 932.
"""
import argparse
import os
import re
import subprocess
import sys

import polib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import scene_text  # noqa: E402

FIELD = re.compile(r"\{[A-Za-z_][A-Za-z0-9_]*\}")
NAME_LENGTH = 8
DEFAULT_NAME = "ジャンヌ"
OUTSIDE_THE_GAME = {"desktop entry", "manual page", "web page"}  # texts the game never draws


def fits_cp932(text):
    try:
        text.encode("cp932")
        return True
    except UnicodeEncodeError:
        return False


def where(e):
    return e.occurrences[0][0] + ":" + e.occurrences[0][1] if e.occurrences else "?"


def entry_faults(e):
    faults = []
    if sorted(FIELD.findall(e.msgid)) != sorted(FIELD.findall(e.msgstr)):
        faults.append(f"fields {sorted(set(FIELD.findall(e.msgid)))} are not those of the translation")
    want, got = scene_text.markers(e.msgid), scene_text.markers(e.msgstr)
    if sorted(want) != sorted(got) or [m for m in want if m.startswith("\\g")] != [m for m in got if m.startswith("\\g")]:
        faults.append(f"escapes {want} come through as {got}")
    if "choices of the buttons" in (e.comment or ""):
        lines = e.msgstr.split("\n")
        if len(lines) < 3 or not lines[-2].lstrip().startswith("1") or not lines[-1].lstrip().startswith("2"):
            faults.append("a choice page must end with its two lines, the first starting with 1, the second with 2")
    if e.msgctxt not in OUTSIDE_THE_GAME and not fits_cp932(e.msgstr):
        bad = "".join(sorted({ch for ch in e.msgstr if not fits_cp932(ch)}))
        faults.append(f"characters outside code page 932: {bad}")
    if e.msgid == DEFAULT_NAME and not e.msgctxt and len(e.msgstr) > NAME_LENGTH:
        faults.append(f"the heroine's default name is longer than {NAME_LENGTH} characters")
    return faults


def check(path, template, partial):
    faults = []
    result = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)
    if result.returncode != 0:
        faults.append(result.stderr.strip())
    po = polib.pofile(path, wrapwidth=0)
    have = {(e.msgctxt, e.msgid) for e in po if not e.obsolete}
    if template:
        for e in polib.pofile(template, wrapwidth=0):
            if (e.msgctxt, e.msgid) not in have:
                faults.append(f"{where(e)}: {e.msgid[:40]!r} is not in the catalogue (msgmerge it)")
    for e in po:
        if e.obsolete:
            faults.append(f"obsolete entry {e.msgid[:40]!r}")
            continue
        if "fuzzy" in e.flags:
            faults.append(f"{where(e)}: fuzzy entry {e.msgid[:40]!r}")
        if not e.msgstr:
            if not partial:
                faults.append(f"{where(e)}: no translation of {e.msgid[:40]!r}")
            continue
        faults += [f"{where(e)}: {e.msgid[:40]!r}: {f}" for f in entry_faults(e)]
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--template", default=os.path.join(here, "data", "po", "veldran.pot"))
    parser.add_argument("--partial", action="store_true", help="untranslated entries are no fault")
    parser.add_argument("catalogues", nargs="+")
    args = parser.parse_args()
    failed = False
    for path in args.catalogues:
        faults = check(path, args.template, args.partial)
        for f in faults:
            print(f"{path}: {f}")
        failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
