#!/usr/bin/env python3
"""Writes the desktop entry with every language's fields.

    tools/localize_desktop.py SOURCE OUT CATALOGUE.po ...

The source data/desktop/veldran.desktop holds the Japanese fields (Name[ja], GenericName[ja],
Comment[ja], Keywords[ja]); each catalogue adds its own (GenericName[en]=...) from its
entries of the context "desktop entry", and the field without a language (GenericName=),
which a desktop in any other language shows, is the English one (the Japanese one when there
is no English catalogue).
"""
import os
import re
import sys

import polib

CONTEXT = "desktop entry"
FIELD = re.compile(r"^(Name|GenericName|Comment|Keywords)\[ja\]=(.*)$")
DEFAULT_LANGUAGE = "en"


def translations(paths):
    """{code: {japanese: translation}} of the catalogues' desktop-entry entries."""
    found = {}
    for path in paths:
        code = os.path.splitext(os.path.basename(path))[0]
        found[code] = {e.msgid: e.msgstr for e in polib.pofile(path, wrapwidth=0)
                       if e.msgctxt == CONTEXT and e.msgstr and not e.obsolete and "fuzzy" not in e.flags}
    return found


def localize(lines, by_language):
    out = []
    for line in lines:
        m = FIELD.match(line)
        if not m:
            out.append(line)
            continue
        key, japanese = m.groups()
        out.append(f"{key}={by_language.get(DEFAULT_LANGUAGE, {}).get(japanese, japanese)}")
        out.append(line)
        out += [f"{key}[{code}]={texts[japanese]}" for code, texts in sorted(by_language.items()) if japanese in texts]
    return out


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, out, catalogues = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(localize(lines, translations(catalogues))) + "\n")


if __name__ == "__main__":
    main()
