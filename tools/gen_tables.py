#!/usr/bin/env python3
"""Build the conversion tool's two tables from their UTF-8 sources.

    data/tables/enemies.csv -> <out>/tables/敵キャラデータ.csv
    data/tables/skills.csv  -> <out>/tables/わざデータ.csv

The outputs are code page 932 with CR LF line ends, line for line the same as the sources.
Every row is checked first (field count, keys, numbers, the blank-terminated number lists)
and so are the links between the tables (every skill an enemy or the learning table names
exists, every effect number has its effect row), so a typo fails here with the file and line
instead of turning into a silent zero inside the game.
"""
import argparse
import os
import re
import sys

ENEMY_OUT = "敵キャラデータ.csv"
SKILL_OUT = "わざデータ.csv"
HERO_ROW = 999
EFFECTS = range(1, 15)
LONG_MAX = 2**31 - 1

NUMBER = re.compile(r"^[0-9]+$")
SKILL_LIST = re.compile(r"^(?:[0-9]{3} )*$")
IMMUNE_LIST = re.compile(r"^(?:[0-9]{2} )*$")
LEARNING_LIST = re.compile(r"^(?:[0-9]{2}=[0-9]{2} )+$")
ENEMY_KEY = re.compile(r"^\*([0-9]{3})$")
SKILL_KEY = re.compile(r"^\*([0-9]{3})$")
EFFECT_KEY = re.compile(r"^%([0-9]{2})$")

# Enemy row columns after the key: name, Pic, ColorPic, HP, WP, Ofe, Def, Exp, Money.
ENEMY_NUMBER_COLUMNS = range(2, 10)


class TableError(Exception):
    pass


def read_source(path):
    """The source's lines without line ends; a missing or non-UTF-8 file is an error."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise TableError(f"{path}: cannot read ({e.strerror})")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise TableError(f"{path}: not UTF-8 (byte {e.start})")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line[:-1] if line.endswith("\r") else line for line in lines]


def check_number(value, where, what):
    if not NUMBER.match(value) or int(value) > LONG_MAX:
        raise TableError(f"{where}: {what} must be a whole number 0..{LONG_MAX}, got {value!r}")
    return int(value)


def parse_enemy_row(fields, where):
    if len(fields) != 13:
        raise TableError(f"{where}: an enemy row has 13 fields ending in $, found {len(fields)}")
    key = ENEMY_KEY.match(fields[0])
    if not key or int(key.group(1)) == 0:
        raise TableError(f"{where}: row key must be * and three digits 001..999, got {fields[0]!r}")
    if fields[12] != "$":
        raise TableError(f"{where}: the last field must be $, got {fields[12]!r}")
    number = int(key.group(1))
    name = fields[1]
    if number == HERO_ROW:
        if not LEARNING_LIST.match(name):
            raise TableError(f"{where}: row 999 must carry the learning table 'NN=LL ' in its name field")
    elif name.strip() == "":
        raise TableError(f"{where}: enemy {number:03d} has no name")
    for column in ENEMY_NUMBER_COLUMNS:
        check_number(fields[column], where, f"column {column + 1}")
    if not SKILL_LIST.match(fields[10]):
        raise TableError(f"{where}: skill list must be three-digit numbers each followed by a blank, got {fields[10]!r}")
    if not IMMUNE_LIST.match(fields[11]):
        raise TableError(f"{where}: immune list must be two-digit numbers each followed by a blank, got {fields[11]!r}")
    return number


def parse_keyed_lines(lines, path, parse_row):
    """Yield (line number, key number or None for the header) for every non-blank line.

    The first non-blank line is the header; it must start with "*番号" so that it never
    looks like a keyed row to the tool's search.
    """
    header_seen = False
    for index, line in enumerate(lines, start=1):
        where = f"{path}:{index}"
        if line.strip() == "":
            if line != "":
                raise TableError(f"{where}: a blank line must be empty")
            continue
        if not header_seen:
            if not line.startswith("*番号,"):
                raise TableError(f"{where}: the first line must be the header starting with *番号,")
            header_seen = True
            continue
        yield index, parse_row(line.split(","), where)
    if not header_seen:
        raise TableError(f"{path}: the table is empty")


def parse_enemies(lines, path):
    """Enemy rows by number: {number: fields}."""
    rows = {}
    for index, number in parse_keyed_lines(lines, path, parse_enemy_row):
        if number in rows:
            raise TableError(f"{path}:{index}: enemy {number:03d} appears twice")
        rows[number] = lines[index - 1].split(",")
    if HERO_ROW not in rows:
        raise TableError(f"{path}: row *999 with the heroine's learning table is missing")
    return rows


def parse_skill_or_effect_row(fields, where):
    if fields[0].startswith("%"):
        key = EFFECT_KEY.match(fields[0])
        if not key or len(fields) != 4 or fields[3] != "$":
            raise TableError(f"{where}: an effect row reads %NN,flag,description,$")
        if not re.match(r"^[0-9]$", fields[1]):
            raise TableError(f"{where}: the field-use flag must be one digit, got {fields[1]!r}")
        if fields[2].strip() == "":
            raise TableError(f"{where}: the effect has no description")
        return ("effect", int(key.group(1)))
    key = SKILL_KEY.match(fields[0])
    if not key or len(fields) != 6 or fields[5] != "$":
        raise TableError(f"{where}: a skill row reads *NNN,name,WP cost,effect number,amount,$")
    number = int(key.group(1))
    if not 1 <= number <= 99:
        raise TableError(f"{where}: skill numbers run 001..099 (the tool lists no others), got {number:03d}")
    if fields[1].strip() == "":
        raise TableError(f"{where}: skill {number:03d} has no name")
    check_number(fields[2], where, "WP cost")
    effect = check_number(fields[3], where, "effect number")
    if effect not in EFFECTS:
        raise TableError(f"{where}: effect number must be 1..14, got {effect}")
    check_number(fields[4], where, "amount")
    return ("skill", number)


def parse_skills(lines, path):
    """({skill number: fields}, {effect number: fields})."""
    skills, effects = {}, {}
    for index, (kind, number) in parse_keyed_lines(lines, path, parse_skill_or_effect_row):
        table = skills if kind == "skill" else effects
        if number in table:
            raise TableError(f"{path}:{index}: {kind} {number:02d} appears twice")
        table[number] = lines[index - 1].split(",")
    missing = [e for e in EFFECTS if e not in effects]
    if missing:
        raise TableError(f"{path}: effect rows missing: " + " ".join(f"%{e:02d}" for e in missing))
    return skills, effects


def named_skills(enemies):
    """(skill number, who names it) for every skill of the enemy lists and the learning table."""
    for number, fields in sorted(enemies.items()):
        if number == HERO_ROW:
            for entry in fields[1].split():
                yield int(entry[:2]), "the learning table"
        else:
            for entry in fields[10].split():
                yield int(entry), f"enemy {number:03d}"


def check_links(enemies, skills, enemy_path):
    for skill, who in named_skills(enemies):
        if skill not in skills:
            raise TableError(f"{enemy_path}: {who} names skill {skill:03d}, which the skill table lacks")


def encode_lines(lines, path):
    out = []
    for index, line in enumerate(lines, start=1):
        try:
            out.append(line.encode("cp932"))
        except UnicodeEncodeError as e:
            ch = line[e.start]
            raise TableError(f"{path}:{index}: character {ch!r} (U+{ord(ch):04X}) cannot be written in code page 932")
    return b"".join(b + b"\r\n" for b in out)


def build(root, out):
    enemy_src = os.path.join(root, "data", "tables", "enemies.csv")
    skill_src = os.path.join(root, "data", "tables", "skills.csv")
    enemy_lines = read_source(enemy_src)
    skill_lines = read_source(skill_src)
    enemies = parse_enemies(enemy_lines, enemy_src)
    skills, _ = parse_skills(skill_lines, skill_src)
    check_links(enemies, skills, enemy_src)
    enemy_bytes = encode_lines(enemy_lines, enemy_src)
    skill_bytes = encode_lines(skill_lines, skill_src)
    folder = os.path.join(out, "tables")
    os.makedirs(folder, exist_ok=True)
    for name, data in ((ENEMY_OUT, enemy_bytes), (SKILL_OUT, skill_bytes)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="repository root")
    parser.add_argument("--out", required=True, help="generated-content folder")
    args = parser.parse_args(argv)
    try:
        build(args.root, args.out)
    except TableError as e:
        print(f"gen_tables: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
