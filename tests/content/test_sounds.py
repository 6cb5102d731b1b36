#!/usr/bin/env python3
"""Checks the generated sound effects and music.

  python3 tests/content/test_sounds.py --root <repo root> --gen <gen dir>

Effects: every RIFF WAVE image has the format the game plays (8 kHz 8-bit mono
PCM; effect 12 MPEG Layer-3, 24 kHz stereo, in a proper MPEGLAYER3WAVEFORMAT
with a fact chunk and nothing but whole frames as data), a length that suits the
moment it plays, and real sound in it. Music: every MIDI file parses (header,
tracks, running status, end-of-track), ends on a bar line so it loops cleanly,
lasts 30-120 seconds by its tempo map, and the ten pieces differ. The
generators are re-run to check that they are deterministic and that broken
sources are refused with a one-line message.
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

PYTHON = sys.executable or "python3"


# ---------------------------------------------------------------- WAVE reading

def riff_chunks(image):
    """[(tag, payload)] of a RIFF WAVE image, or raises ValueError."""
    if len(image) < 12 or image[:4] != b"RIFF" or image[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE image")
    if struct.unpack("<I", image[4:8])[0] != len(image) - 8:
        raise ValueError("RIFF size field does not match the file size")
    chunks, pos = [], 12
    while pos < len(image):
        if pos + 8 > len(image):
            raise ValueError("truncated chunk header")
        tag, size = image[pos:pos + 4], struct.unpack("<I", image[pos + 4:pos + 8])[0]
        if pos + 8 + size > len(image):
            raise ValueError("chunk %r runs past the end" % tag)
        chunks.append((tag, image[pos + 8:pos + 8 + size]))
        pos += 8 + size + (size & 1)
    return chunks


# MPEG-2 (LSF) Layer III bit rates in kbps by index; 24 kHz is sample-rate index 1.
MPEG2_L3_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]


def mp3_frames(data):
    """Splits Layer-3 data into frames, checking every header; raises ValueError."""
    frames, pos = [], 0
    while pos < len(data):
        if pos + 4 > len(data):
            raise ValueError("stray bytes after the last frame")
        h = struct.unpack(">I", data[pos:pos + 4])[0]
        if h >> 21 != 0x7FF:
            raise ValueError("no frame sync at byte %d" % pos)
        version, layer = (h >> 19) & 3, (h >> 17) & 3
        bitrate_index, rate_index = (h >> 12) & 15, (h >> 10) & 3
        padding, mode = (h >> 9) & 1, (h >> 6) & 3
        if version != 2 or layer != 1:
            raise ValueError("frame at %d is not MPEG-2 Layer III" % pos)
        if rate_index != 1:
            raise ValueError("frame at %d is not 24 kHz" % pos)
        if not 0 < bitrate_index < 15:
            raise ValueError("frame at %d has a free or bad bit rate" % pos)
        size = 72 * MPEG2_L3_KBPS[bitrate_index] * 1000 // 24000 + padding
        frames.append({"size": size, "kbps": MPEG2_L3_KBPS[bitrate_index], "mode": mode,
                       "padding": padding})
        pos += size
    if pos != len(data):
        raise ValueError("the last frame runs past the data chunk")
    return frames


# Longest sensible length of each effect in seconds, for the moment that plays it.
EFFECT_MAX_SECONDS = {
    0: 3.0,    # defeat, over the defeat music
    1: 0.9,    # boss alarm, sounded again after the 12 flashes (75 ms each)
    3: 0.5,    # a blow landing: a crack, not a tune
    8: 0.5,    # refusal buzz
    12: 1.6,   # encounter sting, within the flashes and closing square
    13: 0.05,  # typing blip: characters follow each other every 50 ms
}


def check_pcm_effect(c, number, fmt, data):
    tag, channels, rate, byte_rate, align, bits = struct.unpack("<HHIIHH", fmt[:16])
    c.check((tag, channels, rate, bits) == (1, 1, 8000, 8),
            "effect %d: format %d, %d ch, %d Hz, %d bit (want PCM, 1, 8000, 8)"
            % (number, tag, channels, rate, bits))
    c.check((byte_rate, align) == (8000, 1), "effect %d: byte rate/block align %d/%d"
            % (number, byte_rate, align))
    seconds = len(data) / 8000.0
    swing = max(data) - min(data) if data else 0
    c.check(swing >= 40, "effect %d: nearly silent (sample swing %d of 255)" % (number, swing))
    c.check(data[:1] and abs(data[0] - 128) < 16 and abs(data[-1] - 128) < 16,
            "effect %d: starts or ends away from silence (a click)" % number)
    return seconds


def check_mp3_effect(c, number, fmt, chunks, data):
    if not c.check(len(fmt) >= 30, "effect %d: fmt chunk of %d bytes, want 30" % (number, len(fmt))):
        return 0.0
    tag, channels, rate, byte_rate, align, bits, extra = struct.unpack("<HHIIHHH", fmt[:18])
    w_id, flags, block, per_block, delay = struct.unpack("<HIHHH", fmt[18:30])
    c.check((tag, channels, rate) == (85, 2, 24000),
            "effect %d: format %d, %d ch, %d Hz (want 85, 2, 24000)" % (number, tag, channels, rate))
    c.check(extra == 12 and w_id == 1 and per_block == 1,
            "effect %d: MPEGLAYER3WAVEFORMAT fields cbSize %d wID %d frames/block %d"
            % (number, extra, w_id, per_block))
    try:
        frames = mp3_frames(data)
    except ValueError as e:
        c.check(False, "effect %d: %s" % (number, e))
        return 0.0
    c.check(len(frames) >= 4, "effect %d: only %d frames" % (number, len(frames)))
    c.check(all(f["mode"] != 3 for f in frames), "effect %d: a frame is mono" % number)
    c.check(len({f["size"] for f in frames}) == 1 and block == frames[0]["size"]
            and all(not f["padding"] for f in frames) and flags == 2,
            "effect %d: frames are not all nBlockSize %d bytes without padding" % (number, block))
    c.check(byte_rate == frames[0]["kbps"] * 125, "effect %d: nAvgBytesPerSec %d vs %d kbps frames"
            % (number, byte_rate, frames[0]["kbps"]))
    fact = [p for t, p in chunks if t == b"fact"]
    if c.check(len(fact) == 1 and len(fact[0]) >= 4, "effect %d: needs one fact chunk" % number):
        samples = struct.unpack("<I", fact[0][:4])[0]
        c.check(0 < samples <= len(frames) * 576,
                "effect %d: fact says %d samples, frames hold %d" % (number, samples, len(frames) * 576))
        return samples / 24000.0
    return 0.0


def check_effects(c, gen):
    images = []
    for number in range(14):
        path = os.path.join(gen, "sounds", "%d.wav" % (101 + number))
        if not c.check(os.path.isfile(path), "missing %s" % path):
            continue
        image = open(path, "rb").read()
        images.append(image)
        try:
            chunks = riff_chunks(image)
        except ValueError as e:
            c.check(False, "%s: %s" % (path, e))
            continue
        tags = [t for t, _ in chunks]
        if not c.check(b"fmt " in tags and b"data" in tags and tags.index(b"fmt ") < tags.index(b"data"),
                       "%s: needs a fmt chunk before the data chunk" % path):
            continue
        fmt, data = dict(chunks)[b"fmt "], dict(chunks)[b"data"]
        if number == 12:
            seconds = check_mp3_effect(c, number, fmt, chunks, data)
        else:
            seconds = check_pcm_effect(c, number, fmt, data)
        limit = EFFECT_MAX_SECONDS.get(number, 2.5)
        c.check(0.01 <= seconds <= limit, "effect %d lasts %.3f s (want 0.01..%.2f)"
                % (number, seconds, limit))
    c.check(len(set(images)) == len(images), "two effects are byte-identical")


# ---------------------------------------------------------------- MIDI reading

def read_var(data, pos):
    value = 0
    for _ in range(4):
        if pos >= len(data):
            raise ValueError("truncated variable-length number")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length number longer than 4 bytes")


DATA_BYTES = {0x8: 2, 0x9: 2, 0xA: 2, 0xB: 2, 0xC: 1, 0xD: 1, 0xE: 2}


def parse_track(data):
    """Events of one MTrk body as (tick, kind, fields); raises ValueError."""
    events, pos, tick, status = [], 0, 0, None
    while pos < len(data):
        delta, pos = read_var(data, pos)
        tick += delta
        if pos >= len(data):
            raise ValueError("event without a status byte")
        byte = data[pos]
        if byte == 0xFF:
            kind, (length, pos) = data[pos + 1], read_var(data, pos + 2)
            events.append((tick, "meta", (kind, data[pos:pos + length])))
            pos += length
            status = None
            if kind == 0x2F:
                if pos != len(data):
                    raise ValueError("bytes after end-of-track")
                return events
        elif byte in (0xF0, 0xF7):
            length, pos = read_var(data, pos + 1)
            pos += length
            status = None
        else:
            if byte & 0x80:
                status = byte
                pos += 1
            elif status is None:
                raise ValueError("running status with no status before it")
            count = DATA_BYTES.get(status >> 4)
            if count is None or pos + count > len(data):
                raise ValueError("bad or truncated channel message")
            body = data[pos:pos + count]
            if any(b & 0x80 for b in body):
                raise ValueError("data byte with the top bit set")
            events.append((tick, "channel", (status, bytes(body))))
            pos += count
    raise ValueError("track has no end-of-track event")


def parse_midi(image):
    """Returns (division, [track events]); raises ValueError."""
    if image[:4] != b"MThd" or struct.unpack(">I", image[4:8])[0] != 6:
        raise ValueError("no MThd header of length 6")
    fmt, count, division = struct.unpack(">HHH", image[8:14])
    if fmt not in (0, 1) or division & 0x8000 or division == 0:
        raise ValueError("format %d / division %d not playable" % (fmt, division))
    tracks, pos = [], 14
    while pos < len(image):
        if image[pos:pos + 4] != b"MTrk":
            raise ValueError("chunk at %d is not MTrk" % pos)
        size = struct.unpack(">I", image[pos + 4:pos + 8])[0]
        tracks.append(parse_track(image[pos + 8:pos + 8 + size]))
        pos += 8 + size
    if len(tracks) != count:
        raise ValueError("header says %d tracks, file has %d" % (count, len(tracks)))
    return division, tracks


def seconds_at(tick, tempos, division):
    """Time of a tick under a tempo map [(tick, microseconds per quarter)]."""
    total, last_tick, last_tempo = 0.0, 0, 500000
    for change_tick, tempo in tempos:
        if change_tick >= tick:
            break
        total += (change_tick - last_tick) * last_tempo / division / 1e6
        last_tick, last_tempo = change_tick, tempo
    return total + (tick - last_tick) * last_tempo / division / 1e6


def check_piece(c, number, image):
    """Checks one piece; returns its note fingerprint (or None)."""
    name = "bgm%d.mid" % number
    try:
        division, tracks = parse_midi(image)
    except ValueError as e:
        c.check(False, "%s: %s" % (name, e))
        return None
    metas = [(t, f) for tr in tracks for t, k, f in tr if k == "meta"]
    tempos = sorted((t, int.from_bytes(f[1], "big")) for t, f in metas if f[0] == 0x51)
    meters = [(t, f[1]) for t, f in metas if f[0] == 0x58]
    ends = [tr[-1][0] for tr in tracks]
    end = max(ends)
    c.check(bool(tempos) and tempos[0][0] == 0, "%s: no tempo at tick 0" % name)
    c.check(len(set(ends)) == 1, "%s: tracks end at different ticks %s" % (name, sorted(set(ends))))
    if c.check(bool(meters) and meters[0][0] == 0, "%s: no time signature at tick 0" % name):
        num, den_power = meters[0][1][0], meters[0][1][1]
        bar = num * division * 4 // (2 ** den_power)
        c.check(end % bar == 0, "%s: ends %d ticks into a bar, so it cannot loop cleanly"
                % (name, end % bar))
    seconds = seconds_at(end, tempos, division)
    c.check(30.0 <= seconds <= 120.0, "%s lasts %.1f s (want 30..120)" % (name, seconds))
    notes, open_notes, channels = [], {}, set()
    for track in tracks:
        for tick, kind, fields in track:
            if kind != "channel":
                continue
            status, body = fields
            key = (status & 15, body[0])
            if status >> 4 == 9 and body[1] > 0:
                open_notes[key] = open_notes.get(key, 0) + 1
                notes.append((tick, status & 15, body[0]))
                channels.add(status & 15)
            elif status >> 4 == 8 or (status >> 4 == 9 and body[1] == 0):
                open_notes[key] = open_notes.get(key, 0) - 1
    c.check(len(notes) >= 100, "%s: only %d notes" % (name, len(notes)))
    c.check(len(channels) >= 3, "%s: fewer than three instruments play" % name)
    c.check(all(v == 0 for v in open_notes.values()), "%s: a note-on without its note-off" % name)
    return hashlib.sha1(repr(sorted(notes)).encode()).hexdigest()


def check_music(c, gen):
    prints = []
    for number in range(10):
        path = os.path.join(gen, "music", "bgm%d.mid" % number)
        if c.check(os.path.isfile(path), "missing %s" % path):
            prints.append(check_piece(c, number, open(path, "rb").read()))
    found = [p for p in prints if p]
    c.check(len(set(found)) == len(found), "two pieces play the same notes")


# ---------------------------------------------------------------- the generators themselves

def run_generator(root, name, out):
    return subprocess.run([PYTHON, os.path.join(root, "tools", name), "--root", root, "--out", out],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def check_deterministic(c, root, gen):
    with tempfile.TemporaryDirectory() as out:
        for tool, folder in (("gen_sounds.py", "sounds"), ("gen_music.py", "music")):
            result = run_generator(root, tool, out)
            if not c.check(result.returncode == 0, "%s failed: %s" % (tool, result.stderr.strip())):
                continue
            for file in sorted(os.listdir(os.path.join(out, folder))):
                mine = open(os.path.join(out, folder, file), "rb").read()
                theirs = os.path.join(gen, folder, file)
                c.check(os.path.isfile(theirs) and open(theirs, "rb").read() == mine,
                        "%s/%s differs from a fresh run of %s" % (folder, file, tool))


# (tool, file under data/, text to replace, replacement, words the message must hold)
BROKEN_SOURCES = [
    ("gen_music.py", "music/bgm5.txt", "d5/4. e/8 f/4 a/4 |", "d5/4. e/8 f/4 a/4 a |", "bgm5.txt"),
    ("gen_music.py", "music/bgm6.txt", "define beat k+h/8", "define beat zz+h/8", "unknown drum"),
    ("gen_music.py", "music/bgm4.txt", "oboe:    e5/2", "oboes:   e5/2", "unknown track"),
    ("gen_music.py", "music/bgm4.txt", "form lament", "form lament coda", "coda"),
    ("gen_music.py", "music/bgm2.txt", "$tune a4/1", "$tune a4/1~", "tie"),
    ("gen_sounds.py", "sounds/effects.txt", "effect 13 typing", "effect 99 typing", "effect 99"),
    ("gen_sounds.py", "sounds/effects.txt", "freq=1250 amp=0.3", "freq=1250 loud=0.3", "loud=0.3"),
    ("gen_sounds.py", "sounds/effects.txt", "len=0.022", "len=abc", "effects.txt:"),
]


def check_broken_sources(c, root):
    for tool, rel, old, new, expect in BROKEN_SOURCES:
        with tempfile.TemporaryDirectory() as scratch:
            shutil.copytree(os.path.join(root, "data"), os.path.join(scratch, "data"))
            shutil.copytree(os.path.join(root, "tools"), os.path.join(scratch, "tools"))
            path = os.path.join(scratch, "data", rel)
            text = open(path, encoding="utf-8").read()
            if not c.check(old in text, "fixture text %r no longer in %s" % (old, rel)):
                continue
            open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
            result = run_generator(scratch, tool, os.path.join(scratch, "gen"))
            message = result.stderr.strip()
            c.check(result.returncode != 0 and expect in message and "\n" not in message
                    and "Traceback" not in message,
                    "%s on %r -> %r: exit %d, message %r" % (tool, rel, new, result.returncode, message))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--gen", required=True)
    args = parser.parse_args()
    root, gen = os.path.abspath(args.root), os.path.abspath(args.gen)
    c = Checks()
    check_effects(c, gen)
    check_music(c, gen)
    check_deterministic(c, root, gen)
    check_broken_sources(c, root)
    sys.exit(c.finish())


if __name__ == "__main__":
    main()
