#!/usr/bin/env python3
"""The translations: the template holds every text the game shows, and every shipped
catalogue translates all of it.

    python3 tests/content/test_translations.py --root <repo root> --gen <gen dir>

1. data/po/veldran.pot is what tools/extract_texts.py makes of the sources now.
2. No Japanese literal in src/ stands outside the markers Tr, Tr_Ctx, Tr_Noop and Tr_Noop_Ctx,
   but for the few the game never shows as they are (listed below with the reason): a text
   written without a marker would never reach a catalogue.
3. Every data/po/*.po passes tools/check_catalogue.py: merged with the template, nothing
   fuzzy or obsolete, every entry translated, fields and scene escapes kept.
"""
import argparse
import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

JAPANESE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
MARKED = re.compile(r"\bTr(?:_Ctx|_Noop|_Noop_Ctx)?\s*\(\s*(?:\"[^\"]*\"\s*,\s*)?$")

# Japanese literals that are not texts to translate.
NOT_SHOWN = {
    "ＭＳ ゴシック": "the font's name",
    "日本語": "the key of every language's own name (tools/extract_texts.py writes its entry)",
    "０": "a full-width digit the line breaking knows",
    "９": "a full-width digit the line breaking knows",
    "－": "a full-width minus the line breaking knows",
    "−": "a minus the line breaking knows",
    "→": "the start menu's and the shop's cursor",
    "　": "the start menu's blank beside the cursor",
    "▼": "the shop's mark that a key turns the page",
    "ｎ": "the shop's typing escape, full-width",
    "ｇ": "the shop's typing escape, full-width",
}
# Files whose Japanese is data or matching, not a text shown: the autoplayer and the monkey read
# and type the game's own words; the tool's tables (their headings, file names and default text) are the
# designers' files.
NOT_SHOWN_FILES = ("src/autoplay/", "src/tool/table_file.cpp", "src/tool/tool_tables.cpp", "src/tool/default_table.cpp",
                   "src/shop/shop_text.cpp")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return "\n".join(re.sub(r'//(?=(?:[^"]*"[^"]*")*[^"]*$).*', "", line) for line in text.split("\n"))


def unmarked_literals(root):
    found = []
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.*"), recursive=True)):
        rel = os.path.relpath(path, root)
        if not rel.endswith((".cpp", ".h")) or rel.startswith(NOT_SHOWN_FILES):
            continue
        with open(path, encoding="utf-8") as f:
            text = strip_comments(f.read())
        for m in LITERAL.finditer(text):
            body = m.group(0)[1:-1]
            if not JAPANESE.search(body) or body in NOT_SHOWN:
                continue
            before = text[max(0, m.start() - 2000):m.start()]
            # A literal that goes on a marked one ("..." "..." "...") counts as marked too.
            joined = before.rstrip()
            while True:
                shorter = re.sub(r'"(?:[^"\\\n]|\\.)*"\s*$', "", joined).rstrip()
                if shorter == joined:
                    break
                joined = shorter
            if MARKED.search(before) or MARKED.search(joined):
                continue
            line = text.count("\n", 0, m.start()) + 1
            found.append(f"{rel}:{line}: {m.group(0)}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen")
    args = parser.parse_args()
    c = Checks()
    tools = os.path.join(args.root, "tools")
    r = subprocess.run([sys.executable, os.path.join(tools, "extract_texts.py"), "--root", args.root, "--check"],
                       capture_output=True, text=True)
    c.check(r.returncode == 0, "the template is what the sources make", r.stderr.strip())
    unmarked = unmarked_literals(args.root)
    c.check(not unmarked, "every Japanese literal of src/ is marked for the catalogue", "\n".join(unmarked))
    catalogues = sorted(glob.glob(os.path.join(args.root, "data", "po", "*.po")))
    c.check(bool(catalogues), "there is a catalogue besides Japanese")
    for po in catalogues:
        r = subprocess.run([sys.executable, os.path.join(tools, "check_catalogue.py"), po],
                           capture_output=True, text=True)
        lines = r.stdout.strip().split("\n")
        detail = "\n".join(lines[:30]) + (f"\n... and {len(lines) - 30} more" if len(lines) > 30 else "")
        c.check(r.returncode == 0, f"{os.path.basename(po)} translates every text and keeps its markers", detail)
    sys.exit(c.finish("test_translations.py"))


if __name__ == "__main__":
    main()
