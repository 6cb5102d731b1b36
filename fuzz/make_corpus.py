#!/usr/bin/env python3
"""Writes the harnesses' seed corpus (fuzz/corpus/<harness>/) from our own data: the texts in
data/ and the files a normal build puts into its program folder (Teki.dat, Waza.dat, the
tables, the MIDI pieces, the sound effects).  A few valid and near-valid inputs each.

Usage: fuzz/make_corpus.py BUILD_DIR      (a configured and built normal build)
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "tool"))
import spreadsheet_forms as sheet  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "fuzz" / "corpus"


def le16(v):
    return struct.pack("<h", v)


def le32(v):
    return struct.pack("<i", v)


def text_field(text):
    raw = text.encode("cp932")
    return struct.pack("<H", len(raw)) + raw


def crlf(text):
    return "\r\n".join(text.splitlines()) + "\r\n"


# ------------------------------------------------------------------ the save file

def ladder(level):
    """What the level asks for and all that levels 1..level ask for (NextExpBase, the sum)."""
    def nearest(v):  # halves to even, as the game rounds
        whole = int(v)
        rest = v - whole
        return whole + 1 if rest > 0.5 or (rest == 0.5 and whole % 2) else whole
    base, total = 10, 10
    for _ in range(level - 1):
        base = min(nearest(base + base * 0.18), 9999999)
        total += base
    return base, total


def hero_record(name, level, stats, next_exp, skills):
    """A heroine a game can reach: `stats` (HP, MaxHP, WP, MaxWP, Ofe, Def) no lower than the
    level-ups give, and the experience of the levels passed."""
    base, total = ladder(level)
    hp, max_hp, wp, max_wp, ofe, def_ = stats
    b = le32(0) + text_field(name)
    # Level, HP, MaxHP, WP, MaxWP, Ofe, OfeBonus, Def, DefBonus, Exp, NextExp, NextExpBase,
    # Money, Burn, Freeze, Sleep, Spare18, Spare19, LastAmount
    for v in (level, hp, max_hp, wp, max_wp, ofe, 0, def_, 0, total - next_exp, next_exp, base, 1234, 0, 0, 0, 0, 0, 7):
        b += le32(v)
    b += text_field(skills) + text_field("")
    b += le32(5) + text_field("ヒール") + le32(1) + le32(4) + le32(40) + text_field("HPを回復") + le32(1)
    for v in (0, 0, 5, 0, 0, 0, 0, 1):  # ColorPic, Pic, GaugeBase, GaugeMod, GaugeTurns, Command, SelSkill, Attacks
        b += le32(v)
    return b


def progress_record(floor, pos, enemies):
    """On `floor` (its stage: the stages below it finished) at a cell she can stand on."""
    b = b"".join(le32(v) for v in (0, 321, floor, 0, floor)) + text_field(enemies)
    # PosX, PosY, ViewX, ViewY, TileSize, ViewSpan, EncounterLeft, RegenSteps, RegenEvery,
    # InputLock, LastArrow, HPFuzzy
    for v in (pos[0], pos[1], -10, -10, 40, 6, 55, 2, 7, 0, 40, 1):
        b += le32(v)
    b += b"".join(le32(1 if 1 <= i < floor else 0) for i in range(21)) + le32(12)
    b += b"".join(le16(-1 if i in (4, 9) else 0) for i in range(1000))
    return b + le32(0) + le32(1) + le32(1)


def auto_map(seen):
    cells = bytearray(101 * 101 * 11)
    for x, y, f in seen:
        cells[x + 101 * y + 10201 * f] = 1
    return bytes(cells)


def save_seeds():
    first = hero_record("ジャンヌ", 3, (45, 90, 12, 32, 21, 12), 8, "001 005 ")
    first_progress = progress_record(2, (84, 16), "003 005 006 ")  # floor 2's "DOWN" cell
    later = hero_record("ルナ", 12, (300, 310, 80, 120, 60, 40), 30, "001 002 004 009 ")
    later_progress = progress_record(5, (12, 5), "019 018 021 ")  # floor 5's "DOWN" cell
    # First byte even: the whole file follows; odd: only parts 1 and 2 (the harness adds the rest).
    return {
        "floor2.svd": b"\0" + first + first_progress + auto_map([(7, 3, 2), (8, 3, 2)]) + le32(15),
        "floor5.svd": b"\0" + later + later_progress + auto_map([(50, 60, 5), (0, 0, 0), (100, 100, 10)]) + le32(5),
        "no_map.svd": b"\0" + first + first_progress,  # cut short after the progress part
        "floor2_parts12.bin": b"\1" + first + first_progress,
        "floor5_parts12.bin": b"\1" + later + later_progress,
    }


# ------------------------------------------------------------------ the other inputs

def dat_seeds(build):
    teki = (build / "Teki.dat").read_bytes()
    waza = (build / "Waza.dat").read_bytes()
    return {
        "enemy5.bin": bytes([0]) + le16(5) + teki,
        "enemy999.bin": bytes([0]) + le16(999) + teki,
        "enemy_cut.bin": bytes([0]) + le16(4) + teki[:300],
        "skill3.bin": bytes([1]) + le16(3) + waza,
        "skill_absent.bin": bytes([1]) + le16(98) + waza[:600],
    }


def tool_seeds(build):
    enemies = (build / "敵キャラデータ.csv").read_bytes()
    skills = (build / "わざデータ.csv").read_bytes()
    short_enemies = b"\r\n".join(enemies.split(b"\r\n")[:5]) + b"\r\n"
    no_effects = b"\r\n".join(l for l in skills.split(b"\r\n") if not l.startswith(b"%")) + b"\r\n"
    seeds = {
        "enemies.csv": bytes([0]) + enemies,
        "enemies_short.csv": bytes([0]) + short_enemies,
        "skills.csv": bytes([1]) + skills,
        "skills_no_effects.csv": bytes([1]) + no_effects[:700],
    }
    # The forms a spreadsheet saves them in: quoted, UTF-8 with and without a byte-order
    # mark, LF line ends, lists turned into bare numbers, rows padded to the sheet's width.
    for form in sheet.FORMS:
        for kind, (name, table) in enumerate((("enemies", short_enemies), ("skills", skills))):
            seeds[f"{name}.{form.name}.csv"] = bytes([kind]) + sheet.save(sheet.rows_of(table), form)
    return seeds


def records(text, numbers):
    keep = [l for l in text.splitlines() if any(l.startswith("*%03d," % n) for n in numbers)]
    return "\r\n".join(keep) + "\r\n"


def script_seeds():
    scenario = (ROOT / "data" / "script" / "scenario.txt").read_text(encoding="utf-8")
    seeds = {}
    for number, keep in ((6, (1, 6, 8, 9)), (82, (81, 82, 83)), (0, (1, 2)), (90, (30, 31, 32))):
        seeds["record%03d.txt" % number] = le32(number) + records(scenario, keep).encode("utf-8")
    return seeds


def floor_seeds():
    floors = crlf((ROOT / "data" / "tables" / "floors.txt").read_text(encoding="utf-8")).encode("utf-8")
    return {"floor%d.txt" % f: le32(f) + struct.pack("<Q", 1000 + f) + floors for f in (0, 1, 8, 9)}


def wave_seeds(build):
    sounds = build / "gen" / "sounds"
    pcm = (sounds / "104.wav").read_bytes()
    return {
        "114.wav": (sounds / "114.wav").read_bytes(),
        "108.wav": (sounds / "108.wav").read_bytes(),
        "104_cut.wav": pcm[:300],
        "113_mp3.wav": (sounds / "113.wav").read_bytes(),
    }


def midi_seeds(build):
    piece = (build / "bgm4.mid").read_bytes()
    seeds = {
        "bgm4.mid": piece,
        "bgm7.mid": (build / "bgm7.mid").read_bytes(),
        "bgm4_cut.mid": piece[:200],
        # What other writers leave after the declared tracks.
        "bgm4_padded.mid": piece + b"\x1a" * 64,
        "bgm4_text_after.mid": piece + b"saved by an old sequencer\r\n",
        "bgm4_two_files.mid": piece + piece,
    }
    # Pieces made by Debian's MIDI tools: F7 packets, SMPTE time, 130 tracks, a tune.
    outside = ROOT / "tests" / "fixtures" / "sound" / "outside"
    for name in ("f7_packets.mid", "smpte.mid", "tracks_130.mid", "tune.mid"):
        seeds["outside_" + name] = (outside / name).read_bytes()
    # Velocities a careless writer stored above 127.
    track = b"\x00\xc0\x00\x00\x90\x3c\xc8\x00\x40\xff\x83\x60\x80\x3c\x00\x00\xff\x2f\x00"
    seeds["velocity_200.mid"] = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track
    return seeds


def sjis_seeds(build):
    enemies = (build / "敵キャラデータ.csv").read_bytes()
    return {
        "enemy_rows.txt": enemies[:400],
        "cut_character.txt": "ジャンヌ、ｶﾀｶﾅ～".encode("cp932")[:-1],
        "ascii.txt": b"*001,002,$\r\n",
    }


def settings_seeds():
    """The settings files of the scenario tests, and the lines a player writes that the game
    must keep: an empty value before a comment, a broken section, values it cannot use."""
    folder = ROOT / "tests" / "scenarios" / "settings"
    seeds = {p.name: p.read_bytes() for p in sorted(folder.glob("*.ini"))}
    # The first 8 bytes of every seed pick the changes the harness makes (see the harness).
    changes = struct.pack("<Q", 0x0507_1A03_1C37_4B3F)
    seeds = {name: changes + data for name, data in seeds.items()}
    seeds["player_lines.ini"] = changes + (
        b"; mine\r\n[window]\r\nscale = 2      ; big\r\nwidth = 9\n\n[keys]\nstatus = ; was F\n"
        b"shop = TheNewestSDLKey\nautomap = \";\"  # semicolon\n[sound\nmusic_volume = 50\n[pad]\n"
        b"a = jump\nA = cancel\nGuide = none")
    seeds["nothing_changed.ini"] = b"\0" * 8 + b"\xef\xbb\xbf[sound]\r\neffects_volume = 3\n\n\n"
    seeds["empty_file.ini"] = changes
    return seeds


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    sets = {
        "save_load": save_seeds(),
        "dat_record": dat_seeds(build),
        "tool_table": tool_seeds(build),
        "script_record": script_seeds(),
        "floor_table": floor_seeds(),
        "wave": wave_seeds(build),
        "midi": midi_seeds(build),
        "sjis": sjis_seeds(build),
        "settings_file": settings_seeds(),
    }
    for harness, seeds in sets.items():
        folder = OUT / harness
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for name, data in sorted(seeds.items()):
            (folder / name).write_bytes(data)
        print("%-14s %d seeds, %d bytes" % (harness, len(seeds), sum(len(d) for d in seeds.values())))


if __name__ == "__main__":
    main()
