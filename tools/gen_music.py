#!/usr/bin/env python3
"""Compile the game's music from note notation into Standard MIDI files.

Reads data/music/bgm0.txt .. bgm9.txt (the notation is described in
docs/content.md and at the top of each file) and writes
<out>/music/bgm0.mid .. bgm9.mid: format 1, 480 ticks per quarter note, one
conductor track with the tempo map and one track per instrument. Every track
ends exactly on the last bar line, so a piece restarted from the beginning
loops without a stray beat.
"""
import argparse
import os
import random
import re
import struct
import sys
import zlib

PIECE_COUNT = 10
TICKS_PER_QUARTER = 480
WHOLE = 4 * TICKS_PER_QUARTER
DRUM_CHANNEL = 10

NOTE_OFFSETS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
# General MIDI percussion keys (channel 10) by the short names the notation uses.
DRUMS = {"k": 36, "k2": 35, "x": 37, "s": 38, "cl": 39, "s2": 40, "tf": 41, "h": 42,
         "tl": 45, "ph": 44, "o": 46, "tm": 47, "th": 50, "c": 49, "rd": 51, "cn": 52,
         "rb": 53, "tb": 54, "sp": 55, "cb": 56, "c2": 57, "bo": 61, "cg": 63, "ti": 65,
         "sh": 70, "wh": 72, "cla": 75, "wb": 76, "tri": 81}
TRACK_DEFAULTS = {"program": 1, "channel": 1, "volume": 100, "pan": 64, "reverb": 40,
                  "gate": 92, "vel": 90, "octave": 4}

TOKEN_RE = re.compile(r"\(|\)x\d+|\||<[^>]*>[^\s()|<]*|[^\s()|<]+|\S")
NOTE_RE = re.compile(r"^([a-g])(#|b)?(-?\d)?$")
# "#" starts a comment at the start of a line or after a blank; "c#4" is a sharp.
COMMENT_RE = re.compile(r"(^|\s)#.*$")
LENGTH_RE = re.compile(r"^/(\d+)(\.?)$")


class SourceError(Exception):
    pass


class Track:
    def __init__(self, name, settings):
        self.name = name
        self.settings = settings
        self.drums = settings["channel"] == DRUM_CHANNEL


class Piece:
    def __init__(self, source):
        self.source = source   # file name, for messages
        self.title = ""
        self.tempo = 120
        self.meter = (4, 4)
        self.tracks = {}       # name -> Track, in file order
        self.sections = {}     # name -> {"tempo": bpm, "lines": {track: [(where, text)]}}
        self.form = []
        self.macros = {}       # name -> notation text, used as $name

    def bar_ticks(self):
        return self.meter[0] * WHOLE // self.meter[1]


# ---------------------------------------------------------------- reading a piece file

def parse_settings(words, allowed, where):
    settings = {}
    for word in words:
        key, eq, value = word.partition("=")
        if not eq or key not in allowed:
            raise SourceError("%s: unknown setting %r" % (where, word))
        if not re.fullmatch(r"-?\d+", value):
            raise SourceError("%s: %s needs a whole number" % (where, key))
        settings[key] = int(value)
    return settings


def check_track_settings(s, where):
    limits = {"program": (1, 128), "channel": (1, 16), "volume": (0, 127), "pan": (0, 127),
              "reverb": (0, 127), "gate": (10, 100), "vel": (1, 127), "octave": (0, 8)}
    for key, (low, high) in limits.items():
        if not low <= s[key] <= high:
            raise SourceError("%s: %s must be %d..%d" % (where, key, low, high))


def read_piece(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise SourceError("cannot read %s: %s" % (path, e.strerror))
    piece = Piece(os.path.basename(path))
    section = None
    for index, raw in enumerate(lines, 1):
        where = "%s:%d" % (os.path.basename(path), index)
        line = COMMENT_RE.sub("", raw).strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        if word == "title":
            piece.title = rest
        elif word == "tempo":
            piece.tempo = parse_tempo(rest, where)
        elif word == "meter":
            piece.meter = parse_meter(rest, where)
        elif word == "track":
            words = rest.split()
            if not words or words[0] in piece.tracks:
                raise SourceError("%s: track needs a new name" % where)
            settings = dict(TRACK_DEFAULTS)
            settings.update(parse_settings(words[1:], TRACK_DEFAULTS, where))
            check_track_settings(settings, where)
            piece.tracks[words[0]] = Track(words[0], settings)
        elif word == "section":
            words = rest.split()
            if not words or words[0] in piece.sections:
                raise SourceError("%s: section needs a new name" % where)
            tempo = parse_settings(words[1:], ("tempo",), where).get("tempo")
            if tempo is not None:
                parse_tempo(str(tempo), where)
            section = {"tempo": tempo, "lines": {}}
            piece.sections[words[0]] = section
        elif word == "define":
            name, _, text = rest.partition(" ")
            if not re.fullmatch(r"\w+", name) or name in piece.macros:
                raise SourceError("%s: define needs a new name made of letters and digits" % where)
            piece.macros[name] = text
        elif word == "form":
            piece.form = parse_form(rest, where)
        elif word.endswith(":"):
            if section is None:
                raise SourceError("%s: notes outside a section" % where)
            name = word[:-1]
            if name not in piece.tracks:
                raise SourceError("%s: unknown track %r" % (where, name))
            section["lines"].setdefault(name, []).append((where, rest))
        else:
            raise SourceError("%s: cannot read %r" % (where, word))
    if not piece.tracks or not piece.form:
        raise SourceError("%s: a piece needs tracks and a form line" % path)
    for name in piece.form:
        if name not in piece.sections:
            raise SourceError("%s: the form names an unknown section %r" % (path, name))
    return piece


def parse_tempo(text, where):
    if not text.isdigit() or not 20 <= int(text) <= 300:
        raise SourceError("%s: tempo must be 20..300 quarter notes a minute" % where)
    return int(text)


def parse_meter(text, where):
    m = re.fullmatch(r"(\d+)/(1|2|4|8|16)", text)
    if not m or not 1 <= int(m.group(1)) <= 16:
        raise SourceError("%s: meter must look like 4/4 or 6/8" % where)
    return (int(m.group(1)), int(m.group(2)))


def parse_form(text, where):
    form = []
    for word in text.split():
        name, star, count = word.partition("*")
        if star and not count.isdigit():
            raise SourceError("%s: bad repeat %r in form" % (where, word))
        form += [name] * (int(count) if star else 1)
    return form


# ---------------------------------------------------------------- notes of one track

# Markers put around an unrolled (...)xN group, so that every repetition starts
# from the octave, length and loudness in force where the group began.
PUSH, LOAD, POP = "\0push", "\0load", "\0pop"


def expand_macros(text, macros, where, depth=0):
    """Replaces every $name by the notation it was defined as."""
    def replace(match):
        if match.group(1) not in macros:
            raise SourceError("%s: $%s is not defined" % (where, match.group(1)))
        if depth > 8:
            raise SourceError("%s: $%s expands into itself" % (where, match.group(1)))
        return " " + expand_macros(macros[match.group(1)], macros, where, depth + 1) + " "
    return re.sub(r"\$(\w+)", replace, text)


def tokens_of(text, where, macros):
    """Splits notation into tokens, expanding $macros and unrolling (...)xN groups."""
    stack = [[]]
    for token in TOKEN_RE.findall(expand_macros(text, macros, where)):
        if token == "(":
            stack.append([])
        elif token.startswith(")x"):
            if len(stack) == 1:
                raise SourceError("%s: ')' without '('" % where)
            group = stack.pop()
            count = int(token[2:])
            if count < 1:
                raise SourceError("%s: a group must repeat at least once" % where)
            stack[-1].extend([PUSH] + group + ([LOAD] + group) * (count - 1) + [POP])
        else:
            stack[-1].append(token)
    if len(stack) != 1:
        raise SourceError("%s: '(' without ')x<count>'" % where)
    return stack[0]


def split_length(token):
    """'c5/8.~' -> ('c5', '/8.', True)."""
    tie = token.endswith("~")
    if tie:
        token = token[:-1]
    body, slash, length = token.partition("/")
    return body, (slash + length) if slash else "", tie


class TrackReader:
    """Turns one track's tokens into notes, keeping the sticky octave, length and loudness."""

    def __init__(self, track, bar_ticks):
        self.track = track
        self.bar_ticks = bar_ticks
        self.octave = track.settings["octave"]
        self.length = WHOLE // 4
        self.velocity = track.settings["vel"]

    def state(self):
        return (self.octave, self.length, self.velocity)

    def restore(self, state):
        self.octave, self.length, self.velocity = state

    def read(self, tokens, where):
        """Returns (notes, ticks): notes as (start, length, keys, velocity) from tick 0.

        '|' checks that a bar ends there; '%' plays the previous bar again, read
        with the octave, length and loudness in force when that bar began.
        """
        self.notes, self.now, self.tie_open = [], 0, False
        saved = []
        bar_start, bar_state, last_bar = 0, self.state(), None
        for index, token in enumerate(tokens):
            if token == "|" or token == "%":
                if token == "%":
                    if last_bar is None:
                        raise SourceError("%s: '%%' with no bar before it" % where)
                    self.restore(last_bar[1])
                    for t in last_bar[0]:
                        self.play(t, where)
                else:
                    bar = [t for t in tokens[bar_start:index] if not t.startswith("\0")]
                    if bar:  # a '|' right after '%' or another '|' starts no new bar
                        last_bar = (bar, bar_state)
                if self.now % self.bar_ticks:
                    raise SourceError("%s: a bar line falls %g beats into a bar"
                                      % (where, (self.now % self.bar_ticks) / TICKS_PER_QUARTER))
                bar_start, bar_state = index + 1, self.state()
            elif token == PUSH:
                saved.append(self.state())
            elif token == LOAD:
                self.restore(saved[-1])
            elif token == POP:
                saved.pop()
            else:
                self.play(token, where)
        if self.tie_open:
            raise SourceError("%s: the track ends on a tie" % where)
        return self.notes, self.now

    def play(self, token, where):
        """Reads one note, chord, drum hit, rest or loudness mark at the current time."""
        if token.startswith("!"):
            if not token[1:].isdigit() or not 1 <= int(token[1:]) <= 127:
                raise SourceError("%s: loudness %r must be !1..!127" % (where, token))
            self.velocity = int(token[1:])
            return
        body, length_text, tie = split_length(token)
        length = self.read_length(length_text, where, token)
        keys = self.read_keys(body, where, token)
        notes = self.notes
        if keys and self.tie_open and notes and notes[-1][2] == keys:
            start, old, _, vel = notes[-1]
            notes[-1] = (start, old + length, keys, vel)
        elif self.tie_open:
            raise SourceError("%s: '~' must tie into the same note(s), not %r" % (where, token))
        elif keys:
            notes.append((self.now, length, keys, self.velocity))
        self.tie_open = tie
        self.now += length

    def read_length(self, text, where, token):
        if not text:
            return self.length
        m = LENGTH_RE.match(text)
        if not m or int(m.group(1)) == 0 or WHOLE % int(m.group(1)):
            raise SourceError("%s: bad length in %r" % (where, token))
        length = WHOLE // int(m.group(1))
        if m.group(2):
            length = length * 3 // 2
        self.length = length
        return length

    def read_keys(self, body, where, token):
        """MIDI keys of a note, chord, drum hit or rest (an empty list)."""
        if body == "r":
            return []
        if self.track.drums:
            names = body.split("+")
            if any(n not in DRUMS for n in names):
                raise SourceError("%s: unknown drum in %r (known: %s)"
                                  % (where, token, " ".join(sorted(DRUMS))))
            return sorted(DRUMS[n] for n in names)
        if body.startswith("<") and body.endswith(">"):
            keys = [self.read_pitch(p, where, token) for p in body[1:-1].split()]
            if not keys:
                raise SourceError("%s: empty chord %r" % (where, token))
            return sorted(keys)
        return [self.read_pitch(body, where, token)]

    def read_pitch(self, text, where, token):
        m = NOTE_RE.match(text)
        if not m:
            raise SourceError("%s: cannot read note %r" % (where, token))
        letter, accidental, octave = m.groups()
        if octave is not None:
            self.octave = int(octave)
        key = 12 * (self.octave + 1) + NOTE_OFFSETS[letter]
        key += {"#": 1, "b": -1}.get(accidental, 0)
        if not 0 <= key <= 127:
            raise SourceError("%s: note %r is outside the MIDI range" % (where, token))
        return key


# ---------------------------------------------------------------- laying out the piece

def line_tokens(piece, lines, tname, done):
    """Tokens of one track's lines in a section, '= SECTION' copies resolved."""
    tokens = []
    for where, text in lines:
        if text.startswith("="):
            source = text[1:].strip()
            if source not in done or tname not in piece.sections[source]["lines"]:
                raise SourceError("%s: '= %s' needs an earlier section with a %s line"
                                  % (where, source, tname))
            tokens += resolve_copy(piece, source, tname)
        else:
            tokens += tokens_of(text, where, piece.macros)
    return tokens


def compile_piece(piece):
    """Returns (tempo changes [(tick, bpm)], {track: notes}, total ticks)."""
    bar = piece.bar_ticks()
    section_notes = {}
    for sname, section in piece.sections.items():
        where_section = "%s: section %s" % (piece.source, sname)
        if not section["lines"]:
            raise SourceError("%s has no notes" % where_section)
        per_track, lengths = {}, {}
        for tname, lines in section["lines"].items():
            tokens = line_tokens(piece, lines, tname, section_notes)
            # Every section's line starts afresh from the track's own octave and loudness.
            reader = TrackReader(piece.tracks[tname], bar)
            where = "%s (section %s, %s)" % (lines[0][0], sname, tname)
            per_track[tname], lengths[tname] = reader.read(tokens, where)
        if len(set(lengths.values())) != 1:
            raise SourceError("%s: its tracks differ in length (%s)" % (where_section, ", ".join(
                "%s %g bars" % (t, l / bar) for t, l in lengths.items())))
        ticks = lengths[tname]
        if ticks == 0 or ticks % bar:
            raise SourceError("%s does not end on a bar line" % where_section)
        section_notes[sname] = (per_track, ticks)
    return lay_out(piece, section_notes)


def resolve_copy(piece, source, tname):
    """Tokens of track tname in an earlier section (following its own copies)."""
    tokens = []
    for where, text in piece.sections[source]["lines"][tname]:
        if text.startswith("="):
            tokens += resolve_copy(piece, text[1:].strip(), tname)
        else:
            tokens += tokens_of(text, where, piece.macros)
    return tokens


def lay_out(piece, section_notes):
    tempos, tracks, now, current = [], {name: [] for name in piece.tracks}, 0, None
    for sname in piece.form:
        per_track, ticks = section_notes[sname]
        tempo = piece.sections[sname]["tempo"] or piece.tempo
        if tempo != current:
            tempos.append((now, tempo))
            current = tempo
        for tname, notes in per_track.items():
            tracks[tname] += [(now + s, l, k, v) for s, l, k, v in notes]
        now += ticks
    return tempos, tracks, now


# ---------------------------------------------------------------- writing MIDI

def var_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events, end):
    """events: (tick, order, bytes). Uses running status; ends with end-of-track at `end`."""
    data, last_tick, status = bytearray(), 0, None
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_length(tick - last_tick)
        last_tick = tick
        if message[0] < 0xF0 and message[0] == status:
            data += message[1:]
        else:
            data += message
            status = message[0] if message[0] < 0xF0 else None
    data += var_length(end - last_tick) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def meta(kind, payload):
    return bytes([0xFF, kind]) + var_length(len(payload)) + payload


def conductor_chunk(piece, tempos, end):
    num, den = piece.meter
    events = [(0, 0, meta(0x03, piece.title.encode("utf-8"))),
              (0, 1, meta(0x58, bytes([num, den.bit_length() - 1, 24, 8])))]
    for tick, bpm in tempos:
        events.append((tick, 2, meta(0x51, struct.pack(">I", 60000000 // bpm)[1:])))
    return track_chunk(events, end)


def instrument_chunk(track, notes, end, bar_ticks):
    s = track.settings
    ch = s["channel"] - 1
    events = [(0, 0, meta(0x03, track.name.encode("utf-8"))),
              (0, 1, bytes([0xB0 | ch, 7, s["volume"]])),
              (0, 2, bytes([0xB0 | ch, 10, s["pan"]])),
              (0, 3, bytes([0xB0 | ch, 91, s["reverb"]]))]
    if not track.drums:
        events.append((0, 4, bytes([0xC0 | ch, s["program"] - 1])))
    # A fixed per-track seed gives the same small loudness variations on every run.
    rng = random.Random(zlib.crc32(track.name.encode("utf-8")))
    for start, length, keys, velocity in notes:
        off = start + max(1, length * s["gate"] // 100)
        accent = 6 if start % bar_ticks == 0 else 0  # lean on the downbeat
        for key in keys:
            vel = max(1, min(127, velocity + accent + rng.randint(-4, 4)))
            events.append((start, 6, bytes([0x90 | ch, key, vel])))
            events.append((min(off, end), 5, bytes([0x80 | ch, key, 64])))
    return track_chunk(events, end)


def midi_file(piece):
    tempos, notes, end = compile_piece(piece)
    chunks = [conductor_chunk(piece, tempos, end)]
    chunks += [instrument_chunk(t, notes[name], end, piece.bar_ticks()) for name, t in piece.tracks.items()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_QUARTER)
    return header + b"".join(chunks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="repository root")
    parser.add_argument("--out", required=True, help="generated-content folder")
    args = parser.parse_args()
    folder = os.path.join(args.out, "music")
    try:
        images = []
        for number in range(PIECE_COUNT):
            path = os.path.join(args.root, "data", "music", "bgm%d.txt" % number)
            images.append(midi_file(read_piece(path)))
        os.makedirs(folder, exist_ok=True)
        for number, image in enumerate(images):
            with open(os.path.join(folder, "bgm%d.mid" % number), "wb") as f:
                f.write(image)
    except SourceError as e:
        sys.exit("gen_music: %s" % e)


if __name__ == "__main__":
    main()
