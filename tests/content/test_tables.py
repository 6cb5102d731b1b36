#!/usr/bin/env python3
"""Content test of the enemy and skill tables and the staff roll texts.

Sources: data/tables/enemies.csv, data/tables/skills.csv, data/credits.txt (UTF-8);
generated: <gen>/tables/敵キャラデータ.csv and わざデータ.csv (code page 932, CR LF).
Checks that the original enemy numbers are kept, that every enemy and skill named by the
floor table, the scenario's battle commands, the enemies' skill lists and the heroine's
learning table exists with a usable effect, that the generated files match their sources,
and that the generator refuses malformed tables.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

# The castle's enemy table: number -> (name, HP, WP, Ofe, Def, Exp, Money, skills, immune).
DEFAULT_ENEMIES = """
001 兵士-梅 20 0 9 3 2 3 | |
002 スライム 14 2 12 4 3 2 | |
003 ぼんじん 30 0 11 2 5 6 | |
005 兵士-竹 61 12 37 10 10 7 |015 |
006 男の中の漢 102 20 41 0 14 9 |059 |
007 キノコリン 71 19 39 7 11 11 |054 |
008 ワンちゃん 8 7 41 999 22 6 | |02 03 04 07 14
010 兵士-松 131 18 69 21 29 17 |057 |
011 変態人 200 7 75 4 35 22 |055 056 |
012 大砲兵士 89 50 88 41 32 28 |052 |
013 激キノコ 189 99 79 26 42 31 |059 054 |
015 あきなき 423 50 103 35 62 42 |055 062 |
016 ニャーポン 340 36 121 41 69 35 |059 060 |
017 わるいひと 687 99 99 18 81 55 |058 052 056 |
018 トカゲさん 300 45 160 0 73 29 |059 061 |
019 おゐぬ様 3 999 138 999 500 456 |050 051 052 059 060 018 |02 03 04 07 14
021 マミィー 550 66 167 61 382 77 |064 057 058 052 |04
022 金粉男 499 99 155 56 360 560 |005 006 007 |02
023 赤トカゲ 622 99 160 67 392 83 |059 065 062 |
025 チビ竜 700 100 198 32 680 99 |065 |
026 ミド竜 1100 100 212 24 724 124 |065 063 |
027 野良竜 1000 100 190 34 691 56 |065 |
028 スゴい竜 630 100 232 0 853 110 |065 066 067 |
030 インド人 1500 230 289 0 1131 187 |070 071 |
031 カレー師 1800 300 265 17 1292 236 |068 070 |
032 ビーンズ 1100 200 222 23 1010 110 |069 |
034 ドラ息子 999 600 323 89 1723 200 |072 |
035 黒竜 1590 500 301 8 1831 222 |073 |
036 兵士-凶悪 1100 800 341 99 1909 350 |074 |
004 兵隊長 90 0 33 13 20 30 | |04
009 手の力の人 220 30 54 15 100 15 |075 076 077 |04
014 ゾンビィ 999 106 100 1 300 100 |078 079 |04
020 えらい人 1800 188 145 33 800 300 |080 081 |04
024 特別兵隊長 2100 99 196 54 1200 140 |052 051 |04
029 リュウ使い 2600 900 255 67 3000 260 |001 005 008 015 016 062 |04
033 チャハル 3300 900 385 0 6000 400 |068 069 070 071 090 |04
037 大臣 630 100 232 0 1500 10 |062 063 |04
038 実の王様 1000 2000 400 45 4000 500 |067 063 |04
039 グレイト王 4500 5000 496 21 9999 1000 |065 073 067 053 |04
040 凶悪部分 9999 9999 542 14 65535 2000 |072 073 001 002 003 005 006 007 008 009 010 014 015 016 |04
"""

# The heroine's learning table (skill -> level); skill 04 is never learned.
LEARNING = {1: 1, 2: 14, 3: 26, 5: 2, 6: 6, 7: 16, 8: 7, 9: 15, 10: 24, 11: 10, 12: 22, 13: 33,
            14: 31, 15: 23, 16: 27, 17: 2, 18: 38, 19: 4}

# Enemies of the floors (floor table) and of the scenario's battles, also checked against
# data/tables/floors.txt and data/script/scenario.txt when they are there.
FLOOR_ENEMIES = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 4, 9, 15, 16, 17, 18, 19, 21, 22, 23,
                 25, 26, 27, 28, 30, 31, 32, 14, 20, 24, 34, 35, 36, 37}
SCENARIO_ENEMIES = {4, 9, 14, 20, 24, 50, 29, 52, 33, 51, 37, 38, 39}
STORY_ENEMIES = (50, 51, 52)
SPRITES = range(1, 22)
HERO_ROW = 999
ENEMY_OUT = "敵キャラデータ.csv"
SKILL_OUT = "わざデータ.csv"
AMOUNT_WIDTH_MAX = 999  # the skill list shows the amount in a field of three digits


def numbers_of(entries):
    """The numbers of a blank-separated list; a non-number entry becomes -1 so that it never matches."""
    return [as_int(e) for e in entries.split()]


def as_int(text):
    return int(text) if text.strip().isdigit() else -1


def read_rows(path, marker):
    """{number: fields} of the rows whose key starts with marker ("*" or "%")."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            m = re.match(re.escape(marker) + r"(\d+),", line)
            if m and int(m.group(1)) not in rows:
                rows[int(m.group(1))] = line.split(",")
    return rows


def check_default_enemies(c, enemies):
    for line in DEFAULT_ENEMIES.strip().split("\n"):
        head, skills, immune = line.split("|")
        number, name, *stats = head.split()
        number = int(number)
        row = enemies.get(number)
        if not c.check(row is not None and len(row) == 13, f"enemy {number:03d} is in the table with 13 fields"):
            continue
        c.check(row[1].rstrip() == name, f"enemy {number:03d} keeps its name {name}")
        got = [as_int(v) for v in row[4:10]]
        c.check(got == [int(v) for v in stats], f"enemy {number:03d} keeps HP/WP/Ofe/Def/Exp/Money {stats}, has {got}")
        c.check(numbers_of(row[10]) == numbers_of(skills), f"enemy {number:03d} keeps its skills {skills.strip()}")
        want_immune = immune.strip() + " " if immune.strip() else ""
        c.check(row[11] == want_immune, f"enemy {number:03d} keeps its immune list {want_immune!r}, has {row[11]!r}")


def check_enemy_rows(c, enemies):
    for number in STORY_ENEMIES:
        row = enemies.get(number)
        ok = row is not None and len(row) == 13 and row[1].strip() and all(as_int(v) > 0 for v in row[4:10])
        c.check(bool(ok), f"story enemy {number:03d} has a name and positive HP/WP/Ofe/Def/Exp/Money")
    form = [n for n, row in enemies.items()
            if len(row) != 13 or row[12] != "$" or not re.fullmatch(r"(\d{3} )*", row[10])
            or not re.fullmatch(r"(\d{2} )*", row[11])]
    c.check(not form, f"enemy rows end in $ with blank-terminated skill and immune lists: {form}")
    pics = {n: as_int(row[2]) for n, row in enemies.items() if n != HERO_ROW and len(row) > 2}
    c.check(all(p in SPRITES for p in pics.values()), f"every enemy picture is a sprite 1..21: {pics}")
    c.check(set(pics.values()) == set(SPRITES), "all 21 sprites are used")
    c.check(all(len(row) > 3 and row[2] == row[3] for row in enemies.values()), "colour picture column matches the picture column")
    hero = enemies.get(HERO_ROW)
    hero = hero if hero and len(hero) > 1 else None
    table = dict(re.findall(r"(\d{2})=(\d{2}) ", hero[1])) if hero else {}
    c.check({int(k): int(v) for k, v in table.items()} == LEARNING, "row 999's name field is the learning table")
    c.check(hero is not None and re.fullmatch(r"(\d{2}=\d{2} )+", hero[1]) is not None,
            "the learning table entries are NN=LL each followed by a blank")


def named_enemies(root):
    """(enemy number, where) for every enemy the floor table and the scenario name."""
    named = [(n, "floor table") for n in FLOOR_ENEMIES] + [(n, "scenario") for n in SCENARIO_ENEMIES]
    floors = os.path.join(root, "data", "tables", "floors.txt")
    if os.path.exists(floors):
        with open(floors, encoding="utf-8") as f:
            for m in re.finditer(r"^\*(\d{3}),([^,]*),", f.read(), re.M):
                named += [(n, f"floors.txt row {m.group(1)}") for n in numbers_of(m.group(2))]
    else:
        print("note: data/tables/floors.txt not there yet; using the floor table's known lists")
    script = os.path.join(root, "data", "script", "scenario.txt")
    if os.path.exists(script):
        with open(script, encoding="utf-8") as f:
            for m in re.finditer(r",([BCL])(\d{3})-\d{3}", f.read()):
                named.append((int(m.group(2)), f"scenario command {m.group(1)}{m.group(2)}"))
    return named


def check_references(c, root, enemies, skills, effects):
    missing = sorted({f"{n:03d} ({w})" for n, w in named_enemies(root) if n not in enemies})
    c.check(not missing, f"every enemy named by floors and scenario exists: missing {missing}")
    named_skills = [(n, f"learning table") for n in LEARNING]
    for number, row in enemies.items():
        if number != HERO_ROW:
            named_skills += [(s, f"enemy {number:03d}") for s in numbers_of(row[10])]
    missing = sorted({f"{s:03d} ({w})" for s, w in named_skills if s not in skills})
    c.check(not missing, f"every skill named exists: missing {missing}")
    c.check(4 in skills and 90 in skills, "skills 004 and 090 exist")
    bad = [n for n, row in skills.items()
           if len(row) != 6 or row[5] != "$" or not all(v.isdigit() for v in row[2:5])
           or not 1 <= int(row[3]) <= 14 or not row[1].strip() or n > 99]
    c.check(not bad, f"skill rows are *NNN,name,WP,effect 1..14,amount,$ with numbers 1..99: {bad}")
    c.check(sorted(effects) == list(range(1, 15)), f"effect rows %01..%14 exist: {sorted(effects)}")
    bad = [n for n, row in effects.items()
           if len(row) != 4 or not re.fullmatch(r"\d", row[1]) or not row[2].strip() or row[3] != "$"]
    c.check(not bad, f"effect rows are %NN,flag,description,$: {bad}")


def check_heroine_skills(c, skills, effects):
    """The heroine's skills must be usable and grow sensibly with the level she learns them."""
    learned = {n: (LEARNING[n], as_int(skills[n][3]), as_int(skills[n][4]), as_int(skills[n][2]))
               for n in LEARNING if n in skills and len(skills[n]) == 6}
    unusable = [n for n, (_, eff, _, _) in learned.items() if eff in effects and effects[eff][1] == "0"]
    c.check(not unusable, f"every learned skill's effect has a field-use flag other than 0: {unusable}")
    kinds = {eff for (_, eff, _, _) in learned.values()}
    wanted = {1: "heal", 2: "fire", 3: "ice", 5: "WP recovery", 8: "attack raise", 9: "defence raise",
              10: "escape", 14: "sleep"}
    c.check(set(wanted) <= kinds, f"she learns {sorted(wanted.values())}: missing "
            f"{[wanted[e] for e in wanted if e not in kinds]}")
    c.check(bool(kinds & {6, 12, 13}), "she learns a gauge trick (effect 6, 12 or 13)")
    c.check(learned.get(1, (0, 0))[1] == 1, "her level-1 skill heals")
    shrinking = []
    for eff in kinds:
        series = sorted((lv, amount, cost) for (lv, e, amount, cost) in learned.values() if e == eff)
        if any(b[1] < a[1] or b[2] < a[2] for a, b in zip(series, series[1:])):
            shrinking.append(eff)
    c.check(not shrinking, f"a later skill of the same effect is not weaker or cheaper: effects {shrinking}")
    wide = [n for n, (_, _, amount, _) in learned.items() if amount > AMOUNT_WIDTH_MAX]
    c.check(not wide, f"her skill amounts fit the three-digit field: {wide}")


def check_generated(c, root, gen):
    for source, out in (("enemies.csv", ENEMY_OUT), ("skills.csv", SKILL_OUT)):
        path = os.path.join(gen, "tables", out)
        if not c.check(os.path.exists(path), f"{path} was generated"):
            continue
        with open(path, "rb") as f:
            data = f.read()
        with open(os.path.join(root, "data", "tables", source), encoding="utf-8") as f:
            text = f.read()
        c.check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), f"{out} has CR LF line ends")
        try:
            decoded = data.decode("cp932")
        except UnicodeDecodeError:
            decoded = None
        c.check(decoded == text.replace("\n", "\r\n"), f"{out} decodes from code page 932 to its source")


GOOD_ENEMIES = "*番号,名前,画像,カラー画像,HP,WP,攻撃,防御,経験値,お金,とくぎ,通じないとくぎ,$\n" \
               "*001,テスト兵,1,1,20,0,9,3,2,3,001 ,,$\n*999,01=01 ,0,0,50,15,9,4,0,0,,,$\n"
GOOD_SKILLS = "*番号,ワザ名,消費Wp,効果No,効果量,$\n*001,ヒール,4,1,40,$\n" + \
              "".join(f"%{e:02d},1,説明,$\n" for e in range(1, 15))

GENERATOR_CASES = [
    # (what, enemies text, skills text, generator should succeed)
    ("a well-formed pair of tables", GOOD_ENEMIES, GOOD_SKILLS, True),
    ("an enemy row with a missing field", GOOD_ENEMIES.replace(",20,0,9,", ",20,9,"), GOOD_SKILLS, False),
    ("a name code page 932 cannot hold", GOOD_ENEMIES.replace("テスト兵", "テスト\u2665"), GOOD_SKILLS, False),
    ("an enemy naming a missing skill", GOOD_ENEMIES.replace("001 ,,$", "002 ,,$"), GOOD_SKILLS, False),
    ("a skill list without its blank", GOOD_ENEMIES.replace("001 ,,$", "001,,$"), GOOD_SKILLS, False),
    ("an effect number outside 1..14", GOOD_ENEMIES, GOOD_SKILLS.replace(",4,1,40,", ",4,15,40,"), False),
    ("a missing effect row", GOOD_ENEMIES, GOOD_SKILLS.replace("%07,1,説明,$\n", ""), False),
    ("no row 999", GOOD_ENEMIES.split("*999")[0], GOOD_SKILLS, False),
]


def check_generator(c, root):
    tool = os.path.join(root, "tools", "gen_tables.py")
    for what, enemy_text, skill_text, should_pass in GENERATOR_CASES:
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "data", "tables"))
            for name, text in (("enemies.csv", enemy_text), ("skills.csv", skill_text)):
                with open(os.path.join(tmp, "data", "tables", name), "w", encoding="utf-8") as f:
                    f.write(text)
            out = os.path.join(tmp, "gen")
            run = subprocess.run([sys.executable, tool, "--root", tmp, "--out", out],
                                 capture_output=True, text=True, timeout=60)
            if should_pass:
                c.check(run.returncode == 0 and os.path.exists(os.path.join(out, "tables", ENEMY_OUT)),
                        f"generator accepts {what}: {run.stderr.strip()}")
            else:
                message = run.stderr.strip()
                c.check(run.returncode != 0 and message.count("\n") == 0 and "csv" in message
                        and not os.path.exists(os.path.join(out, "tables", ENEMY_OUT)),
                        f"generator refuses {what} with a one-line message naming the file: {message!r}")


def check_credits(c, root):
    path = os.path.join(root, "data", "credits.txt")
    if not c.check(os.path.exists(path), "data/credits.txt exists"):
        return
    with open(path, encoding="utf-8") as f:
        lines = [ln for ln in f.read().split("\n") if ln.strip() and not ln.startswith("#")]
    if not c.check("[final]" in lines, "credits have a [final] section"):
        return
    entries, final = lines[:lines.index("[final]")], lines[lines.index("[final]") + 1:]
    c.check(len(entries) >= 3 and entries[0] == "スタッフ" and "スペシャルサンクス" in entries,
            "the staff section starts with スタッフ and has スペシャルサンクス")
    c.check(not any("\\m" in e for e in entries + final), "no credit text contains the roll marker")
    c.check(len(final) == 1, "exactly one final credit line")
    try:
        "".join(entries + final).encode("cp932")
        c.check(True, "credits are code page 932 text")
    except UnicodeEncodeError as e:
        c.check(False, f"credits have a character code page 932 lacks: {e}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen", required=True)
    args = parser.parse_args()
    c = Checks()
    tables = os.path.join(args.root, "data", "tables")
    try:
        enemies = read_rows(os.path.join(tables, "enemies.csv"), "*")
        skills = read_rows(os.path.join(tables, "skills.csv"), "*")
        effects = read_rows(os.path.join(tables, "skills.csv"), "%")
    except (OSError, UnicodeDecodeError) as e:
        c.check(False, f"read the table sources: {e}")
        return c.finish()
    check_default_enemies(c, enemies)
    check_enemy_rows(c, enemies)
    check_references(c, args.root, enemies, skills, effects)
    check_heroine_skills(c, skills, effects)
    check_generated(c, args.root, args.gen)
    check_generator(c, args.root)
    check_credits(c, args.root)
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
