#!/usr/bin/env python3
"""Writes the translation template data/po/veldran.pot: every text the game shows.

    tools/extract_texts.py [--root DIR] [--out FILE] [--check]

From the code: every literal inside Tr, Tr_Ctx, Tr_Noop and Tr_Noop_Ctx (xgettext reads
src/).  From the data: the scenario, one entry a scene page; the enemies' and skills'
names and the skills' effects of the two tables; the string table; the credits; the
desktop entry; the manual page, one entry a paragraph as po4a splits it (those with
Japanese in them: the rest stays as it is in every language); the browser page's own texts
(index.html's elements marked data-tr and data-tr-label, page.js's and loader.js's tr("...")
and say(e, "...")).  A text with fields ("{name}") is flagged python-brace-format, so msgfmt
--check holds every translation to the same fields.  --check writes nothing and fails when
the template in the tree lacks an entry the sources make or keeps one they no longer make
(line references aside; the build and the tests run it).
"""
import argparse
import glob
import html.parser
import os
import re
import subprocess
import sys
import tempfile

import polib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import scene_text  # noqa: E402

KEYWORDS = ["Tr", "Tr_Ctx:1c,2", "Tr_Noop", "Tr_Noop_Ctx:1c,2"]
FIELD = re.compile(r"\{[A-Za-z_][A-Za-z0-9_]*\}")
HERO_ROW = "*999"


def code_entries(root):
    sources = sorted(glob.glob(os.path.join(root, "src", "**", "*.cpp"), recursive=True) +
                     glob.glob(os.path.join(root, "src", "**", "*.h"), recursive=True))
    sources = [os.path.relpath(p, root) for p in sources]
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "code.pot")
        command = ["xgettext", "--from-code=UTF-8", "--language=C++", "--add-comments=Translators:",
                   "--no-wrap", "--sort-by-file", "-o", out]
        command += ["--keyword=" + k for k in KEYWORDS] + sources
        env = dict(os.environ, LC_ALL="C.UTF-8")  # xgettext reads UTF-8 only in a UTF-8 locale
        subprocess.run(command, cwd=root, check=True, env=env, stderr=subprocess.PIPE)
        if not os.path.exists(out):  # xgettext writes nothing when it finds nothing
            return []
        return list(polib.pofile(out, wrapwidth=0))


def entry(msgid, where, comment, context=None):
    e = polib.POEntry(msgid=msgid, msgstr="", occurrences=[where], comment=comment)
    if context:
        e.msgctxt = context
    return e


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def scenario_entries(root):
    rel = "data/script/scenario.txt"
    found = []
    for number, line in enumerate(read_lines(os.path.join(root, rel)), 1):
        record = scene_text.parse_record(line)
        if not record:
            continue
        key, text, command = record
        pages = scene_text.pages(text)
        for i, page in enumerate(pages, 1):
            note = f"scene {key}, page {i} of {len(pages)}"
            if command.startswith("H") and i == len(pages):
                note += "; its last two lines are the choices of the buttons 1番 and 2番"
            found.append(entry(scene_text.to_catalogue(page), (rel, str(number)), note))
    return found


def table_rows(root, rel):
    for number, line in enumerate(read_lines(os.path.join(root, rel)), 1):
        fields = line.split(",")
        if len(fields) >= 3 and (fields[0][:1] in "*%") and fields[0] not in ("*番号", "%番号"):
            yield number, fields


def table_entries(root):
    found = []
    rel = "data/tables/enemies.csv"
    for number, fields in table_rows(root, rel):
        if fields[0] != HERO_ROW and fields[1].strip():
            found.append(entry(fields[1], (rel, str(number)), f"enemy {fields[0][1:]}", "enemy"))
    rel = "data/tables/skills.csv"
    for number, fields in table_rows(root, rel):
        if fields[0].startswith("*") and fields[1].strip():
            found.append(entry(fields[1], (rel, str(number)), f"skill {fields[0][1:]}", "skill"))
        elif fields[0].startswith("%") and fields[2].strip():
            found.append(entry(fields[2], (rel, str(number)),
                               f"skill effect {fields[0][1:]}: shown after the skill's power in the battle's skill list",
                               "skill effect"))
    return found


def string_table_entries(root):
    rel = "data/strings.txt"
    found = []
    for number, line in enumerate(read_lines(os.path.join(root, rel)), 1):
        if "\t" in line and not line.startswith("#"):
            key, text = line.split("\t", 1)
            found.append(entry(text, (rel, str(number)), f"string table {key}: a battle button or a status label"))
    return found


def credits_entries(root):
    rel = "data/credits.txt"
    found = []
    final = False
    for number, line in enumerate(read_lines(os.path.join(root, rel)), 1):
        line = line.rstrip()
        if not line or line.startswith("#"):
            continue
        if line == "[final]":
            final = True
            continue
        note = ("the credit line under \"The End...\" (at most 21 full-width characters wide)" if final
                else "an entry of the staff roll")
        found.append(entry(line, (rel, str(number)), note, "credits"))
    return found


DESKTOP_NOTES = {
    "Name": "the desktop entry's Name: the game's name in menus",
    "GenericName": "the desktop entry's GenericName",
    "Comment": "the desktop entry's Comment",
    "Keywords": "the desktop entry's Keywords: words to find the game by, each followed by a semicolon",
}


def desktop_entries(root):
    rel = "data/desktop/veldran.desktop"
    found = []
    for number, line in enumerate(read_lines(os.path.join(root, rel)), 1):
        m = re.match(r"^(Name|GenericName|Comment|Keywords)\[ja\]=(.*)$", line)
        if m:
            found.append(entry(m.group(2), (rel, str(number)), DESKTOP_NOTES[m.group(1)], "desktop entry"))
    return found


JAPANESE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")


def manual_entries(root):
    """The manual page's paragraphs as po4a splits them (its markup B<...> I<...> kept)."""
    rel = "data/desktop/veldran.6"
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "manual.pot")
        subprocess.run(["po4a-updatepo", "-f", "man", "-m", os.path.join(root, rel), "-M", "UTF-8", "-p", out],
                       check=True, capture_output=True)
        found = []
        for e in polib.pofile(out, wrapwidth=0):
            if not JAPANESE.search(e.msgid):
                continue
            kind = (e.comment or "").replace("type: ", "")
            note = "the manual page (po4a's markup: B<bold>, I<italic>)" + (f", {kind}" if kind else "")
            where = [(rel, line) for _, line in e.occurrences] or [(rel, "0")]
            m = entry(e.msgid, where[0], note, "manual page")
            m.flags = [f for f in e.flags if f == "no-wrap"]
            found.append(m)
        return found


def own_entries():
    return [entry("日本語", ("src/platform/language.cpp", "0"),
                  "the name of your language, written in your language (the settings screen lists it)",
                  "language name")]


PAGE = "src/platform/web/page"


class _MarkedTexts(html.parser.HTMLParser):
    """The texts of index.html's elements marked data-tr (their text) and data-tr-label
    (their aria-label), with their lines."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found, self.open = [], None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "data-tr-label" in a:
            self.found.append((a.get("aria-label", ""), self.getpos()[0]))
        if "data-tr" in a:
            self.open = ["", self.getpos()[0]]

    def handle_data(self, data):
        if self.open is not None:
            self.open[0] += data

    def handle_endtag(self, tag):
        if self.open is not None:
            self.found.append((self.open[0].strip(), self.open[1]))
            self.open = None


def page_entries(root):
    found = []
    rel = PAGE + "/index.html"
    parser = _MarkedTexts()
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        parser.feed(f.read())
    for text, line in parser.found:
        if text:
            found.append(entry(text, (rel, str(line)), "the browser page around the game", "web page"))
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "page.pot")
        subprocess.run(["xgettext", "--from-code=UTF-8", "--language=JavaScript", "--keyword=tr", "--keyword=say:2",
                        "--no-wrap", "-o", out, PAGE + "/page.js", PAGE + "/loader.js"], cwd=root, check=True,
                       stderr=subprocess.PIPE,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))
        if os.path.exists(out):
            for e in polib.pofile(out, wrapwidth=0):
                found.append(entry(e.msgid, e.occurrences[0], "the browser page around the game", "web page"))
    return found


def merge(groups):
    """One entry per text and context, keeping every place and note."""
    merged, order = {}, []
    for e in (e for group in groups for e in group):
        key = (e.msgctxt, e.msgid)
        if key not in merged:
            merged[key] = e
            order.append(key)
            continue
        m = merged[key]
        m.occurrences += [o for o in e.occurrences if o not in m.occurrences]
        for attr in ("comment", "tcomment"):
            extra = getattr(e, attr)
            if extra and extra not in (getattr(m, attr) or ""):
                setattr(m, attr, (getattr(m, attr) + "\n" if getattr(m, attr) else "") + extra)
    return [merged[k] for k in order]


def template(root):
    pot = polib.POFile(wrapwidth=0)
    pot.metadata = {
        "Project-Id-Version": "veldran",
        "Report-Msgid-Bugs-To": "",
        "POT-Creation-Date": "",
        "PO-Revision-Date": "YEAR-MO-DA HO:MI+ZONE",
        "Last-Translator": "FULL NAME <EMAIL@ADDRESS>",
        "Language-Team": "LANGUAGE <LL@li.org>",
        "Language": "",
        "MIME-Version": "1.0",
        "Content-Type": "text/plain; charset=UTF-8",
        "Content-Transfer-Encoding": "8bit",
    }
    pot.header = ("Translation template of VELDRAN's texts, written by tools/extract_texts.py.\n"
                  "How to translate: docs/translating.md.")
    groups = [own_entries(), scenario_entries(root), table_entries(root), string_table_entries(root),
              credits_entries(root), desktop_entries(root), manual_entries(root), page_entries(root), code_entries(root)]
    for e in merge(groups):
        e.flags = [f for f in e.flags if f not in ("c-format", "no-c-format")]  # no text is a printf format
        if FIELD.search(e.msgid) and "python-brace-format" not in e.flags:
            e.flags.append("python-brace-format")
        pot.append(e)
    return str(pot) + "\n"


def entry_keys(catalogue):
    """What a translator translates: context, text and flags; not where in the sources it is."""
    return {(e.msgctxt or "", e.msgid, e.msgid_plural or "", tuple(sorted(e.flags))) for e in catalogue}


def compare_entries(in_tree, made):
    """The entries the sources make but the template lacks, and those it keeps for nothing.
    Line references are left out: moving a line of code does not make the template stale."""
    old, new = entry_keys(in_tree), entry_keys(made)
    return sorted(new - old), sorted(old - new)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=here)
    parser.add_argument("--out")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    out = args.out or os.path.join(args.root, "data", "po", "veldran.pot")
    text = template(args.root)
    if args.check:
        missing, stale = compare_entries(polib.pofile(out, wrapwidth=0), polib.pofile(text, wrapwidth=0))
        if missing or stale:
            lines = [f"  new in the sources: {k}" for k in missing] + [f"  no longer in the sources: {k}" for k in stale]
            sys.exit(f"{out} is not what the sources make: run tools/extract_texts.py\n" + "\n".join(lines[:20]))
        return
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
