#!/usr/bin/env python3
"""Synthesise the game's fourteen sound effects into RIFF WAVE files.

Reads data/sounds/effects.txt (a list of layered tones and noises per effect,
see docs/content.md) and writes <out>/sounds/101.wav .. 114.wav.

Every effect is 8 kHz, 8-bit unsigned, mono PCM, except effect 12 (file 113),
the encounter sting, which the game plays as MPEG Layer-3 data inside a RIFF
WAVE: 24 kHz stereo, encoded by the `lame` command-line encoder at a fixed
constant bit rate so that every frame has the same size and the output is the
same on every run.
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys

EFFECT_COUNT = 14
FIRST_RESOURCE = 101
MP3_EFFECT = 12
PCM_RATE = 8000
MP3_RATE = 24000
MP3_KBPS = 64
# MPEG-2 Layer III frame: 576 samples; 72 * bitrate / rate bytes (192 at 64 kbps, 24 kHz,
# a whole number, so no frame ever needs a padding byte).
MP3_FRAME_SAMPLES = 576
MP3_FRAME_BYTES = 72 * MP3_KBPS * 1000 // MP3_RATE
# Samples of silence the encoder (576) and a standard decoder (529) put in front.
MP3_CODEC_DELAY = 576 + 529
LAME_FLAGS = ["-r", "-s", "24", "--bitwidth", "16", "--signed", "--little-endian",
              "-m", "j", "-b", str(MP3_KBPS), "--cbr", "-q", "2", "-t",
              "--noreplaygain", "--quiet"]

WAVES = ("sine", "square", "triangle", "saw")
LAYER_KINDS = ("tone", "noise")


class SourceError(Exception):
    pass


# ---------------------------------------------------------------- parsing

def parse_range(text, where):
    """'440' -> (440, 440); '440>110' -> a glide from 440 to 110."""
    parts = text.split(">")
    if len(parts) > 2:
        raise SourceError("%s: bad range %r" % (where, text))
    try:
        values = [float(p) for p in parts]
    except ValueError:
        raise SourceError("%s: bad number in %r" % (where, text))
    return (values[0], values[-1])


def parse_layer(words, where):
    kind = words[0]
    if kind not in LAYER_KINDS:
        raise SourceError("%s: layer must start with tone or noise, not %r" % (where, kind))
    layer = {"kind": kind, "at": 0.0, "len": None, "wave": "sine", "freq": None,
             "amp": (0.5, 0.5), "duty": 0.5, "attack": 0.003, "release": 0.02, "decay": 0.0,
             "vib": (0.0, 0.0), "band": None, "q": 2.0, "pan": 0.0, "seed": 1, "steps": 0}
    for word in words[1:]:
        key, eq, value = word.partition("=")
        if not eq or key not in layer or key == "kind":
            raise SourceError("%s: unknown setting %r" % (where, word))
        try:
            if key == "wave":
                if value not in WAVES:
                    raise SourceError("%s: wave must be one of %s" % (where, ", ".join(WAVES)))
                layer[key] = value
            elif key in ("freq", "amp", "band"):
                layer[key] = parse_range(value, where)
            elif key == "vib":
                rate, _, depth = value.partition(",")
                layer[key] = (float(rate), float(depth or 0))
            elif key in ("seed", "steps"):
                layer[key] = int(value)
            else:
                layer[key] = float(value)
        except ValueError:
            raise SourceError("%s: bad value in %r" % (where, word))
    if layer["len"] is None or layer["len"] <= 0:
        raise SourceError("%s: every layer needs len=<seconds> greater than 0" % where)
    if layer["freq"] is None and kind == "tone":
        layer["freq"] = (440.0, 440.0)
    if layer["at"] < 0:
        raise SourceError("%s: at= must not be negative" % where)
    return layer


def parse_effects(path):
    """Returns {number: (name, [layer, ...])} for every effect in the file."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise SourceError("cannot read %s: %s" % (path, e.strerror))
    effects = {}
    current = None
    for index, line in enumerate(lines, 1):
        where = "%s:%d" % (os.path.basename(path), index)
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "effect":
            if len(words) < 2 or not words[1].isdigit():
                raise SourceError("%s: expected 'effect <number> <name>'" % where)
            number = int(words[1])
            if number >= EFFECT_COUNT or number in effects:
                raise SourceError("%s: effect %d is out of range or repeated" % (where, number))
            current = (" ".join(words[2:]), [])
            effects[number] = current
        elif current is None:
            raise SourceError("%s: layer before the first 'effect' line" % where)
        else:
            current[1].append(parse_layer(words, where))
    missing = [n for n in range(EFFECT_COUNT) if n not in effects or not effects[n][1]]
    if missing:
        raise SourceError("%s: effects without layers: %s" % (path, ", ".join(map(str, missing))))
    return effects


# ---------------------------------------------------------------- synthesis

def oscillator(wave, phase, duty):
    """One sample of a waveform at phase 0..1."""
    if wave == "sine":
        return math.sin(2 * math.pi * phase)
    if wave == "square":
        return 1.0 if phase < duty else -1.0
    if wave == "triangle":
        return 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
    return 2 * phase - 1  # saw


def glide(span, t):
    """Exponential glide between two positive values (pitch sounds even)."""
    a, b = span
    if a <= 0 or b <= 0 or a == b:
        return a + (b - a) * t
    return a * (b / a) ** t


def envelope(layer, t, length):
    attack, release = layer["attack"], layer["release"]
    gain = 1.0
    if attack > 0 and t < attack:
        gain = t / attack
    if release > 0 and t > length - release:
        gain = min(gain, max(0.0, (length - t) / release))
    if layer["decay"] > 0:
        gain *= math.exp(-layer["decay"] * t)
    amp = layer["amp"]
    return gain * (amp[0] + (amp[1] - amp[0]) * t / length)


def stepped(progress, steps):
    """Quantises a glide's progress so it is heard as `steps` distinct notes."""
    if steps < 2:
        return progress
    return min(1.0, math.floor(progress * steps) / (steps - 1))


def band_pass(value, state, centre, q, rate):
    """Chamberlin state-variable band-pass, run twice per sample to stay stable."""
    low, band = state
    f = 2 * math.sin(math.pi * min(centre, rate / 4) / (2 * rate))
    damp = 1.0 / max(q, 0.5)
    for _ in range(2):
        high = value - low - damp * band
        band += f * high
        low += f * band
    state[0], state[1] = low, band
    return band * damp * 1.5


def render_layer(layer, rate):
    """The layer's samples (mono floats), starting at its own time 0.

    A tone follows its wave at freq; a noise draws a new random value every
    sample, or only freq times a second when freq= is given (a grainy crackle).
    """
    count = int(round(layer["len"] * rate))
    rng = random.Random(layer["seed"])
    out = [0.0] * count
    phase, held = 0.0, 0.0
    filter_state = [0.0, 0.0]
    vib_rate, vib_depth = layer["vib"]
    for i in range(count):
        t = i / rate
        progress = stepped(i / count, layer["steps"])
        freq = glide(layer["freq"], progress) if layer["freq"] else rate
        if vib_depth:
            freq *= 2 ** (vib_depth / 12 * math.sin(2 * math.pi * vib_rate * t))
        if layer["kind"] == "tone":
            value = oscillator(layer["wave"], phase, layer["duty"])
        else:
            if i == 0 or phase + freq / rate >= 1.0:
                held = rng.uniform(-1.0, 1.0)
            value = held
        phase = (phase + freq / rate) % 1.0
        if layer["band"]:
            value = band_pass(value, filter_state, glide(layer["band"], progress), layer["q"], rate)
        out[i] = value * envelope(layer, t, layer["len"])
    return out


def render_effect(layers, rate, channels):
    """Mixes the layers into a list of frames (one float per channel)."""
    total = max(int(round((l["at"] + l["len"]) * rate)) for l in layers)
    mix = [[0.0] * channels for _ in range(total)]
    for layer in layers:
        start = int(round(layer["at"] * rate))
        pan = max(-1.0, min(1.0, layer["pan"]))
        gains = [1.0] if channels == 1 else [min(1.0, 1 - pan), min(1.0, 1 + pan)]
        for i, value in enumerate(render_layer(layer, rate)):
            frame = mix[start + i]
            for c in range(channels):
                frame[c] += value * gains[c]
    peak = max(max(abs(v) for v in frame) for frame in mix) or 1.0
    scale = 1.0 / peak if peak > 0.98 else 1.0  # keep loud mixes from clipping
    return [[v * scale * 0.98 for v in frame] for frame in mix]


# ---------------------------------------------------------------- file images

def riff(chunks):
    body = b"WAVE"
    for tag, payload in chunks:
        body += tag + struct.pack("<I", len(payload)) + payload
        if len(payload) % 2:
            body += b"\0"  # chunks are word aligned
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pcm8_wave(frames):
    data = bytes(max(0, min(255, int(round(128 + 127 * f[0])))) for f in frames)
    fmt = struct.pack("<HHIIHH", 1, 1, PCM_RATE, PCM_RATE, 1, 8)
    return riff([(b"fmt ", fmt), (b"data", data)])


def split_mp3_frames(stream):
    """The MPEG audio frames of an encoder's output, any ID3 tag or Xing frame removed."""
    pos = 0
    if stream[:3] == b"ID3" and len(stream) >= 10:
        size = 0
        for byte in stream[6:10]:
            size = (size << 7) | (byte & 0x7F)
        pos = 10 + size
    frames = []
    while pos + 4 <= len(stream):
        header = stream[pos:pos + 4]
        if header[0] != 0xFF or header[1] & 0xE0 != 0xE0:
            break  # a trailing tag or garbage ends the frames
        frame = stream[pos:pos + MP3_FRAME_BYTES]
        if len(frame) < MP3_FRAME_BYTES:
            break
        if b"Xing" not in frame[:64] and b"Info" not in frame[:64]:
            frames.append(frame)
        pos += MP3_FRAME_BYTES
    return b"".join(frames)


def encode_mp3(frames):
    pcm = bytearray()
    for frame in frames:
        for v in frame:
            pcm += struct.pack("<h", int(round(32767 * v)))
    try:
        result = subprocess.run(["lame"] + LAME_FLAGS + ["-", "-"], input=bytes(pcm),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except OSError:
        raise SourceError("the 'lame' encoder is not installed (Debian package lame)")
    if result.returncode != 0:
        raise SourceError("lame failed: %s" % result.stderr.decode(errors="replace").strip())
    data = split_mp3_frames(result.stdout)
    if not data:
        raise SourceError("lame produced no MPEG frames")
    return data


def mp3_wave(frames):
    data = encode_mp3(frames)
    # MPEGLAYER3WAVEFORMAT: WAVEFORMATEX with tag 85 and 12 extra bytes:
    # wID 1 (MPEG), fdwFlags 2 (padding off), nBlockSize, nFramesPerBlock 1, nCodecDelay.
    fmt = struct.pack("<HHIIHHH", 85, 2, MP3_RATE, MP3_KBPS * 1000 // 8, 1, 0, 12)
    fmt += struct.pack("<HIHHH", 1, 2, MP3_FRAME_BYTES, 1, MP3_CODEC_DELAY)
    fact = struct.pack("<I", len(frames))
    return riff([(b"fmt ", fmt), (b"fact", fact), (b"data", data)])


def build_effect(number, layers):
    if number == MP3_EFFECT:
        return mp3_wave(render_effect(layers, MP3_RATE, 2))
    return pcm8_wave(render_effect(layers, PCM_RATE, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="repository root")
    parser.add_argument("--out", required=True, help="generated-content folder")
    args = parser.parse_args()
    try:
        effects = parse_effects(os.path.join(args.root, "data", "sounds", "effects.txt"))
        folder = os.path.join(args.out, "sounds")
        os.makedirs(folder, exist_ok=True)
        for number in range(EFFECT_COUNT):
            image = build_effect(number, effects[number][1])
            with open(os.path.join(folder, "%d.wav" % (FIRST_RESOURCE + number)), "wb") as f:
                f.write(image)
    except SourceError as e:
        sys.exit("gen_sounds: %s" % e)


if __name__ == "__main__":
    main()
