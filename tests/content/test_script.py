#!/usr/bin/env python3
"""Content test of the scenario script data/script/scenario.txt.

The script is read the way the game reads it: LF becomes CR LF (as the build embeds it),
a record is found by the first occurrence of its key, its fields run up to the next ASCII
comma, and its text is stepped through like the message window types it (page waits,
picture changes, name and heal escapes). The record graph below is the one the game's
floor scenes, choices and battles are wired to.
"""
import argparse
import os
import re
import sys
import unicodedata
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

# number: (command, pages, pictures in order, name escapes, heal escapes)
RECORD_GRAPH = {
    1: ("002", 1, [], 0, 0),
    2: ("H005-003", 12, [1], 0, 0),
    3: ("O", 7, [0], 0, 0),
    5: ("D", 3, [0], 0, 0),
    6: ("H008-009", 3, [2], 0, 0),
    8: ("B004-010", 3, [], 0, 0),
    9: ("O", 4, [], 0, 0),
    10: ("U", 6, [3, 0], 0, 0),
    20: ("022", 3, [4], 0, 0),
    22: ("B009-023", 1, [], 0, 0),
    23: ("024", 5, [3, 0], 0, 0),
    24: ("025", 1, [0], 0, 0),
    25: ("U", 1, [], 0, 0),
    30: ("H031-032", 6, [5], 0, 0),
    31: ("B014-033", 2, [], 0, 0),
    32: ("D", 6, [0], 0, 0),
    33: ("034", 6, [6, 0], 0, 0),
    34: ("U", 2, [0], 0, 0),
    40: ("B020-043", 7, [7], 3, 0),
    43: ("U", 5, [0], 0, 0),
    50: ("B024-053", 5, [8], 2, 0),
    53: ("B050-054", 7, [0, 9], 1, 0),
    54: ("U", 7, [0], 0, 0),
    60: ("H061-062", 8, [10], 0, 0),
    61: ("B029-063", 2, [0], 0, 0),
    62: ("B052-064", 2, [0], 0, 0),
    63: ("066", 1, [], 0, 0),
    64: ("066", 1, [], 0, 0),
    66: ("U", 5, [], 0, 0),
    70: ("H071-072", 5, [11], 0, 0),
    71: ("C033-073", 3, [0], 0, 0),
    72: ("C051-073", 3, [0], 0, 0),
    73: ("U", 7, [20, 0], 0, 0),
    80: ("B037-081", 3, [12], 0, 0),
    81: ("B038-082", 12, [12, 0, 13], 1, 0),
    82: ("L039-083\r\n", 13, [14], 1, 1),
    83: ("E", 8, [15, 16, 17, 0, 18], 0, 0),
}

# The text label is 337 pixels wide and holds three lines of the 15-pixel font.
LABEL_WIDTH = 337
LABEL_LINES = 3
FULL_WIDTH_PX = 15
HALF_WIDTH_PX = 8
LONGEST_NAME = "Ｗ" * 8  # the options panel takes at most 8 characters
DEFAULT_NAME = "ジャンヌ"


def leading_number(s):
    m = re.match(r"\s*([+-]?\d+)", s)
    return int(m.group(1)) if m else 0


def load_record(script, number):
    """(text, command) as the game's lookup finds them, or None when the key is absent."""
    key = "*%03d" % number
    at = script.find(key)
    if at < 0:
        return None
    fields = script[at + 1:].split(",", 3)
    if len(fields) < 4:
        return None
    return fields[1], fields[2]


def step_text(text):
    """Type the text like the message window: the captions of its pages and what the escapes did."""
    pages, pictures = [], []
    names = heals = 0
    p = 0
    while True:
        caption = ""
        while True:
            if p >= len(text):
                p += 1
                break
            two = text[p:p + 2]
            piece = ""
            if two == "\\g":
                pictures.append(leading_number(text[p + 2:p + 4]))
                p += 3
            elif two == "\\n":
                piece = "\n"
                p += 1
            elif two == "\\c":
                p += 1
                break
            elif two == "\\s":
                piece = LONGEST_NAME
                names += 1
                p += 1
            elif two == "\\k":
                heals += 1
                p += 1
            else:
                piece = text[p]
            p += 1
            caption += piece
        pages.append(caption)
        p += 1
        if p >= len(text) or text[p] == ",":
            return pages, pictures, names, heals


def line_width(line):
    return sum(FULL_WIDTH_PX if unicodedata.east_asian_width(c) in "WFA" else HALF_WIDTH_PX for c in line)


def check_source_form(c, raw):
    c.check("\r" not in raw, "the script uses LF line ends only")
    keys = [int(k) for k in re.findall(r"^\*(\d{3})", raw, re.M)]
    c.check(sorted(keys) == sorted(RECORD_GRAPH), f"the script holds exactly the 37 records (found {sorted(keys)})")
    c.check(len(keys) == len(set(keys)), "no record number appears twice")
    c.check(len(re.findall(r"\*\d{3}", raw)) == len(keys), "record keys appear only at line starts")
    try:
        c.check(raw.encode("cp932").decode("cp932") == raw, "the script survives the code page 932 round trip")
    except UnicodeEncodeError as e:
        c.check(False, f"the script has a character code page 932 lacks: {raw[e.start]!r}")
    c.check(DEFAULT_NAME not in raw, "the heroine is named only through the name escape")
    stray = re.findall(r"\\(?![ncsk]|g\d\d)", raw)
    c.check(not stray, f"every backslash starts a known escape ({len(stray)} stray)")
    # A record line is key, text, command, "$"; a comma in a text would add a field.
    records = [r for group in raw.split("\n\n") for r in re.split(r"\n(?=\*)", group.strip("\n")) if r]
    bad = [r[:12] for r in records if not re.fullmatch(r"\*\d{3},[^,]*,[^,]*,\$", r)]
    c.check(not bad, f"every record reads *NNN,text,command,$ with no comma in its text: {bad}")


def check_record(c, script, number, expected):
    command, pages, pictures, names, heals = expected
    found = load_record(script, number)
    if not c.check(found is not None, f"record {number:03d} is found"):
        return
    text, got_command = found
    c.check(got_command == command, f"record {number:03d} command {got_command!r}, wanted {command!r}")
    c.check(not text.endswith("\\c") and "\\c\\c" not in text and not text.startswith("\\c"),
            f"record {number:03d} has no empty page")
    c.check(len(text.split("\\c")) == pages, f"record {number:03d}: {len(text.split(chr(92) + 'c'))} pieces, wanted {pages}")
    captions, got_pictures, got_names, got_heals = step_text(text)
    c.check(len(captions) == pages, f"record {number:03d}: {len(captions)} page waits, wanted {pages}")
    c.check(got_pictures == pictures, f"record {number:03d}: pictures {got_pictures}, wanted {pictures}")
    c.check((got_names, got_heals) == (names, heals),
            f"record {number:03d}: name/heal escapes {got_names}/{got_heals}, wanted {names}/{heals}")
    too_wide = [(i + 1, ln) for i, page in enumerate(captions) for ln in page.split("\n")
                if line_width(ln) > LABEL_WIDTH]
    c.check(not too_wide, f"record {number:03d}: lines wider than the label: {too_wide}")
    too_long = [i + 1 for i, page in enumerate(captions) if len(page.split("\n")) > LABEL_LINES]
    c.check(not too_long, f"record {number:03d}: pages with more than three lines: {too_long}")
    if command.startswith("H"):
        last = captions[-1].split("\n")
        ok = len(last) >= 2 and re.fullmatch(r"1：\S.*", last[-2]) and re.fullmatch(r"2：\S.*", last[-1])
        c.check(bool(ok), f"record {number:03d}: the last page ends with the lines 1：… and 2：…")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen", required=False)
    args = parser.parse_args()
    c = Checks()
    path = os.path.join(args.root, "data", "script", "scenario.txt")
    try:
        with open(path, encoding="utf-8") as f:
            raw = f.read()
    except (OSError, UnicodeDecodeError) as e:
        c.check(False, f"read {path}: {e}")
        return c.finish()
    check_source_form(c, raw)
    script = raw.replace("\n", "\r\n")
    for number, expected in sorted(RECORD_GRAPH.items()):
        check_record(c, script, number, expected)
    c.check(load_record(script, 90) is None, "record 090 does not exist (floor 9 is never entered)")
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
