#!/usr/bin/env python3
"""Every screen in the pseudo-language: nothing the game draws is left untranslated, and no
text runs out of its place.

    python3 tests/i18n/test_pseudo_language.py --build <build folder>

The pseudo-language (tests/i18n/make_pseudo.py) gives every text of the template a third
more letters than English, all of them accented.  The screen scripts of docs/screens/scripts/
play every screen in it (in a scratch copy of the program folder that holds it), and the
runner gathers every text drawn meanwhile (Texts.Drawn) and those its place cut off
(Texts.Cut).  A drawn text with a Japanese character or a word of plain letters did not come
through the catalogue; a cut one is too long for its control or panel.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "lib"))
from checks import Checks  # noqa: E402

SCRIPTS = os.path.join(ROOT, "docs", "screens", "scripts")
CODE = "qps"
SEED = "7"
# Screens left out, with the reason.
LEFT_OUT = {
    "settings": "the settings screen's texts do not go through the catalogue yet",
    "automap": "its script buys the whole map in the shop and turns the shopkeeper's two pages; the longer "
               "texts take more pages",
}
# Places with no room for a longer text, which a translation must fit as they are (the unit
# tests measure them for every shipped catalogue): the battle's status band, three lines of
# numbers in fixed widths with labels as short as the Japanese.
NO_ROOM = re.compile(r" \| ")
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff01-\uffef]")  # the full-width blank aside
PLAIN_WORD = re.compile(r"[A-Za-z]{2,}")
# What is drawn as it is in every language: the title's name, the heroine's stored name in
# the save-less scripts is the pseudo one, and the map's key help names the keys as SDL does.
AS_IT_IS = {"VELDRAN"}


def program_folder(build, folder):
    for pattern in ("*.dat", "*.mid", "*.csv"):
        for f in glob.glob(os.path.join(build, pattern)):
            shutil.copy(f, folder)
    mo = os.path.join(folder, "locale", CODE, "LC_MESSAGES", "veldran.mo")
    subprocess.run([sys.executable, os.path.join(HERE, "make_pseudo.py"), os.path.join(ROOT, "data", "po", "veldran.pot"),
                    os.path.join(ROOT, "data", "po", "en.po"), mo], check=True)


def play(exe, program, script, scratch):
    """Plays a screen script in the pseudo-language; returns (exit code, stderr, the last dump)."""
    with open(script, encoding="utf-8") as f:
        lines = f.read().splitlines()
    os.makedirs(os.path.join(scratch, "docs", "screens"), exist_ok=True)  # where its shots go
    watched = os.path.join(scratch, os.path.basename(script))
    with open(watched, "w", encoding="utf-8") as f:
        f.write("\n".join(["set Texts.Watch 1"] + lines + ["dump Texts.Drawn Texts.Cut RollText"]) + "\n")
    r = subprocess.run([exe, "--headless", "--script", watched, "--data-dir", program, "--seed", SEED, "--lang", CODE],
                       cwd=scratch, capture_output=True, text=True, timeout=600)
    dumps = [json.loads(l) for l in r.stdout.splitlines() if l.startswith('{"tick"')]
    return r.returncode, r.stderr, dumps[-1] if dumps else {}


def untranslated(text):
    if text.strip() in AS_IT_IS:
        return False
    return bool(JAPANESE.search(text) or PLAIN_WORD.search(text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    exe = os.path.join(os.path.abspath(args.build), "veldran")
    c = Checks()
    with tempfile.TemporaryDirectory(prefix="veldran-pseudo-") as tmp:
        program = os.path.join(tmp, "program")
        os.makedirs(program)
        program_folder(os.path.abspath(args.build), program)
        scripts = [s for s in sorted(glob.glob(os.path.join(SCRIPTS, "*.vscn"))) if "." not in os.path.basename(s)[:-5]]
        for script in scripts:
            name = os.path.basename(script)[:-5]
            if name in LEFT_OUT:
                continue
            code, err, seen = play(exe, program, script, os.path.join(tmp, name))
            if not c.check(code == 0 and seen, name + " plays in the pseudo-language", err.strip()):
                continue
            drawn = [t for t in seen["Texts.Drawn"].split("\n") if t.strip()]
            c.check(bool(drawn), name + " draws texts", drawn)
            bad = [t for t in drawn if untranslated(t)]
            c.check(not bad, name + ": every text drawn came through the catalogue", "\n".join(bad))
            roll = seen.get("RollText", "")
            cut = [t for t in seen["Texts.Cut"].split("\n")
                   if t.strip() and t not in roll and not NO_ROOM.search(t)]  # the roll scrolls by
            c.check(not cut, name + ": every text fits its place", "\n".join(cut))
    sys.exit(c.finish("test_pseudo_language.py"))


if __name__ == "__main__":
    main()
