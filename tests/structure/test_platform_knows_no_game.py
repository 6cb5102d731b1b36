#!/usr/bin/env python3
"""The platform layer offers bindings, focus and the settings screen without knowing the game.

The game's words are read from the game's own side, so a new action or global is covered as
soon as it exists:
  - the actions the game adds to the keys every window reads (src/core/game_keys.cpp: those
    that play a hot_keys:: code), their names in the settings file and their labels (the
    settings screen shows every label from the table it is given);
  - the map's hot keys (src/core/game_keys.h), as character literals and by their names
    (keys::Status once stood in the platform's key set);
  - the battle menu's empty caption "------" (told by a tab stop now, never by its text).
None of them may appear in the code of src/platform/ (comments aside; a comment may explain by
the game's example).  The game's globals cannot reach it either: structure_layers refuses an
include of core/ there.  A fixture with a planted name shows that each check can fail.

  python3 tests/structure/test_platform_knows_no_game.py --root .
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))
from checks import Checks  # noqa: E402

# A literal that is platform vocabulary by coincidence, with the reason.
ALLOWED = {
    ("media/media.cpp", "status"): "the media control interface's own verb",
}

ENTRY = re.compile(r'\{\s*"(\w+)"\s*,\s*Tr_Noop\("([^"]+)"\)\s*,\s*([\w:]+)\s*,')
HOT_KEY = re.compile(r"(\w+)\s*=\s*'(.)'")
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CHAR = re.compile(r"'((?:[^'\\\n]|\\.))'")


def strip_comments(code):
    """The code without its comments; string and character literals are kept whole."""
    out, i, n = [], 0, len(code)
    while i < n:
        if code.startswith("//", i):
            j = code.find("\n", i)
            i = n if j < 0 else j
        elif code.startswith("/*", i):
            j = code.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif code[i] in "\"'":
            quote, j = code[i], i + 1
            while j < n and code[j] != quote and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            out.append(code[i:j + 1])
            i = j + 1
        else:
            out.append(code[i])
            i += 1
    return "".join(out)


def game_words(root):
    """What the game alone knows: its own actions' names and labels, and the hot keys."""
    table = (root / "src/core/game_keys.cpp").read_text(encoding="utf-8")
    entries = ENTRY.findall(table)
    own_names = {name for name, _, code in entries if code.startswith("hot_keys::")}
    labels = {label for _, label, code in entries if code.startswith("hot_keys::")}
    keys_header = (root / "src/core/game_keys.h").read_text(encoding="utf-8")
    hot = keys_header[keys_header.index("namespace hot_keys"):]
    hot_keys = HOT_KEY.findall(hot[:hot.index("}")])
    hot_letters = {letter for _, letter in hot_keys}
    hot_names = {name for name, _ in hot_keys}
    return entries, own_names, labels, hot_letters | {"keys::" + n for n in hot_names}


def problems_in(rel, code, own_names, labels, hot):
    """hot: the hot keys' letters, and their names as keys:: once had them."""
    found = []
    hot_letters = {k for k in hot if len(k) == 1}
    code = strip_comments(code)
    for literal in STRING.findall(code):
        if literal.lower() in own_names and (rel, literal.lower()) not in ALLOWED:
            found.append('the game\'s action "%s"' % literal)
        if literal in labels:
            found.append('the game\'s label "%s"' % literal)
        if literal == "------":
            found.append('the battle menu\'s empty caption "------"')
    for letter in CHAR.findall(code):
        if letter in hot_letters:
            found.append("the hot key '%s'" % letter)
    without_literals = CHAR.sub("", STRING.sub("", code))
    for qualified in re.findall(r"\b(?:hot_)?keys::\w+", without_literals):
        if qualified in hot or qualified.startswith("hot_keys::"):
            found.append("the hot key %s" % qualified)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    root = pathlib.Path(parser.parse_args().root).resolve()
    c = Checks()
    entries, own_names, labels, hot = game_words(root)
    c.check(len(entries) >= 10 and len(own_names) == len(labels) > 0 and len(hot) >= 2 * len(own_names),
            "the game's action table and hot keys are read",
            "%d actions, own %s, hot keys %s" % (len(entries), sorted(own_names), sorted(hot)))

    # Each check can fail: a planted line of each kind is found.
    planted = ('{"shop", "x"}; int k = \'Q\'; f("ステータス"); g("------"); h(keys::Status, hot_keys::Load);\n'
               '// a comment may say "shop", \'Q\' and keys::Status\n')
    found = problems_in("forms/planted.cpp", planted, own_names, labels, hot)
    kinds = ['action "shop"', 'label "ステータス"', '"------"', "hot key 'Q'", "hot key keys::Status",
             "hot key hot_keys::Load"]
    c.check(all(any(k in f for f in found) for k in kinds) and not any("comment" in f for f in found),
            "a planted action, hot key (by letter and by name), label and blank caption are each found",
            found)

    checked = 0
    for path in sorted((root / "src/platform").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        rel = str(path.relative_to(root / "src/platform"))
        found = problems_in(rel, path.read_text(encoding="utf-8"), own_names, labels, hot)
        c.check(not found, "src/platform/%s knows nothing of the game" % rel, "; ".join(found))
        checked += 1
    c.check(checked > 50, "the platform's sources were read", checked)
    sys.exit(c.finish("test_platform_knows_no_game.py"))


if __name__ == "__main__":
    main()
