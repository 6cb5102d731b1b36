#!/usr/bin/env python3
"""Music from elsewhere in place of the game's pieces: each plays for its real length or is
refused with one line on stderr, its device closed and nothing reported as playing.

  python3 tests/faults/test_outside_music.py EXE PROGRAM_DIR

Pieces made by Debian's MIDI tools (tests/fixtures/sound/outside/) and written here:
  bgm0  SMPTE time (csvmidi), 2 s            bgm3  130 tracks (csvmidi), 2 s
  bgm4  F7 system-exclusive packets, 2 s     bgm1  a 2 s piece with a second file appended
  bgm5  a piece longer than 2^31 ms          bgm6  MIDI format 2, which cannot be played
Whether they are heard is the unit test RealSynth.PiecesFromElsewherePlayAudibly (the window
host's synthesiser); here the headless host's device table plays them on the virtual clock.
"""
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faultlib  # noqa: E402

OUTSIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "sound", "outside")


def smf(format_, division, tracks):
    data = b"MThd" + struct.pack(">IHHH", 6, format_, len(tracks), division)
    return data + b"".join(b"MTrk" + struct.pack(">I", len(t)) + t for t in tracks)


def varlen(v):
    out = bytes([v & 0x7F])
    while v > 0x7F:
        v >>= 7
        out = bytes([0x80 | (v & 0x7F)]) + out
    return out


def note_piece(ticks_long, tempo=500000, division=480):
    """One note, then the end after `ticks_long` ticks."""
    track = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big") + b"\x00\x90\x3c\x64" + varlen(480) + b"\x80\x3c\x00"
    return smf(0, division, [track + varlen(ticks_long) + b"\xff\x2f\x00"])


def read(name):
    with open(os.path.join(OUTSIDE, name), "rb") as f:
        return f.read()


# 200000 ticks of 0xFFFFFF microseconds: about 3.4 million seconds, beyond 2^31 ms.
LONG = note_piece(200000, tempo=0xFFFFFF, division=1)
PIECES = {
    "bgm0.mid": read("smpte.mid"),
    "bgm1.mid": note_piece(1440) + note_piece(16 * 960),
    "bgm3.mid": read("tracks_130.mid"),
    "bgm4.mid": read("f7_packets.mid"),
    "bgm5.mid": LONG,
    "bgm6.mid": smf(2, 480, [b"\x00\xff\x2f\x00"]),
}

# The keep-alive timer is stopped after each switch, so that a piece's end shows as the end.
SCRIPT = faultlib.MAP_NOW + """expect Sound.Devices == 9
call Bgm_Command 5 4
set Timer2.Enabled 0
wait 5000
expect Sound.Playing == 5
expect Sound.Position >= 4900
call Bgm_Command 6 4
set Timer2.Enabled 0
expect Sound.Playing == -1
wait 2100
expect Sound.Playing == -1
call Bgm_Command 1 4
set Timer2.Enabled 0
wait 1900
expect Sound.Playing == 1
wait 300
expect Sound.Playing == -1
call Bgm_Command 0 4
set Timer2.Enabled 0
wait 1900
expect Sound.Playing == 0
call Bgm_Command 3 4
set Timer2.Enabled 0
wait 1900
expect Sound.Playing == 3
call Bgm_Command 4 4
set Timer2.Enabled 0
wait 1900
expect Sound.Playing == 4
wait 300
expect Sound.Playing == -1
"""


def main():
    exe, program_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    checks = faultlib.Checks()
    folder = faultlib.program_folder(program_dir)
    try:
        for name, data in PIECES.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        run = faultlib.run_game(exe, folder, SCRIPT, ["--seed", "5"])
        faultlib.ended_cleanly(checks, run, "the pieces play for their length; the format 2 file is refused")
        lines = [l for l in run.err.splitlines() if "bgm" in l]
        checks.check(len(lines) == 1 and "bgm6.mid cannot be played" in lines[0] and "format 2" in lines[0],
                     "one line on stderr names the piece refused and why", run.err[-2000:])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return checks.finish("test_outside_music.py")


if __name__ == "__main__":
    sys.exit(main())
