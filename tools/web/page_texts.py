#!/usr/bin/env python3
"""Writes the browser page's texts.js: the translations of the page's own texts (the entries
of the context "web page") in every catalogue, keyed by their Japanese.

    tools/web/page_texts.py OUT CATALOGUE.po ...

page.js finds a language's texts there (window.VELDRAN_PAGE_TEXTS[code]); a language with a
catalogue is one the page can speak, even before the game has started.
"""
import json
import os
import sys

import polib

CONTEXT = "web page"


def texts(path):
    return {e.msgid: e.msgstr for e in polib.pofile(path, wrapwidth=0)
            if e.msgctxt == CONTEXT and e.msgstr and not e.obsolete and "fuzzy" not in e.flags}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out, catalogues = sys.argv[1], sys.argv[2:]
    table = {os.path.splitext(os.path.basename(p))[0]: texts(p) for p in sorted(catalogues)}
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/web/page_texts.py from the catalogues: the page's own texts in each\n"
                "// language but Japanese, keyed by their Japanese.\n")
        f.write("window.VELDRAN_PAGE_TEXTS = " + json.dumps(table, ensure_ascii=False, indent=1, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main()
