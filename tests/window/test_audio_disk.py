#!/usr/bin/env python3
"""Real audio through the window host: SDL's disk audio driver records what the mixer
plays, and the recording is checked for sound.

  python3 tests/window/test_audio_disk.py EXE PROGRAM_DIR

The game runs in its real window (on a private Xvfb display; SDL's dummy video driver when
Xvfb is not installed) with the hidden test option --window-script, which runs a scenario
script against the window host: the script calls Play_Se and Bgm_Command at known moments,
and no key presses are needed.  Runs:
  - the MPEG Layer-3 effect (12) alone: the recording is not silent;
  - an 8-bit PCM effect, then a switch to piece 5: the music part is not silent;
  - the same with "-m -w": nothing is heard (the audio device need not even open);
  - piece 5 plays from its recording (bgm5.ogg, which the build makes); in a program folder
    whose bgm5.mid is another piece the recording is not taken for it: that piece goes
    through the synthesiser and is heard;
  - a soundfont that does not exist: one line on stderr names it, music is silent, the
    effect still plays, the game ends normally;
  - an audio driver that does not exist: one line on stderr, the game runs silent;
  - the player's volumes (a settings file): music at 0 is silent while the piece plays on and
    every device stays open, effects at 50 % come out at a quarter of their full amplitude;
  - ALSA without a sound card (where there is none): the library's own lines stay out of
    stderr, the game's one line about running silent stays.
"""
import array
import os
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402
from game_window import program_copy  # noqa: E402

RATE, CHANNELS = 44100, 2  # the mixer opens the device in exactly this format (16-bit)
AUDIBLE_PEAK = 1000        # about -30 dB below full scale

STARTUP = "until StartupDone == -1 timeout 10000\n"
LAYER3_ALONE = STARTUP + "call Play_Se 12\nwait 1600\n"
EFFECT_THEN_MUSIC = STARTUP + "call Play_Se 3\nwait 400\ncall Bgm_Command 5 4\nwait 2600\n"


def start_display():
    """Starts Xvfb on a free display; returns (process, environment additions)."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, {"SDL_VIDEODRIVER": "dummy"}
    read, write = os.pipe()
    proc = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        proc.wait()
        return None, {"SDL_VIDEODRIVER": "dummy"}
    return proc, {"DISPLAY": ":" + number}


def run(exe, program_dir, tmp, name, script, args=(), env_extra=None, display_env=None):
    """Runs one script in the window; returns (exit code, stderr, samples or None)."""
    script_file = os.path.join(tmp, name + ".vscn")
    record = os.path.join(tmp, name + ".raw")
    with open(script_file, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ)
    env.pop("VELDRAN_SOUNDFONT", None)
    env.update(display_env or {})
    env.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": record, "XDG_CONFIG_HOME": tmp})
    env.update(env_extra or {})
    cmd = [exe, "--window-script", script_file, "--data-dir", program_dir, "--scale", "1"] + list(args)
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=120, env=env)
    samples = None
    if os.path.exists(record):
        samples = array.array("h")
        with open(record, "rb") as f:
            data = f.read()
        samples.frombytes(data[: len(data) // 2 * 2])
        if sys.byteorder == "big":
            samples.byteswap()
    return result.returncode, result.stderr, samples


def peak(samples, start_s=0.0, end_s=None):
    if not samples:
        return 0
    a = int(start_s * RATE) * CHANNELS
    b = len(samples) if end_s is None else int(end_s * RATE) * CHANNELS
    part = samples[a:b]
    return max((abs(s) for s in part), default=0)


def seconds(samples):
    return len(samples) / CHANNELS / RATE if samples else 0.0


def main():
    exe, program_dir = sys.argv[1:3]
    c = Checks()
    xvfb, display_env = start_display()
    try:
        # A folder of its own: a game running in the build's folder meanwhile would hold it
        # and add its line about the folder in use to what is checked here.
        with tempfile.TemporaryDirectory() as tmp, program_copy(program_dir, "veldran-audio-") as folder:
            def go(*a, **k):
                return run(exe, folder, tmp, *a, display_env=display_env, **k)

            code, err, rec = go("layer3", LAYER3_ALONE)
            c.check(code == 0, "the Layer-3 effect run ends normally", "exit %d: %s" % (code, err))
            c.check(rec is not None and seconds(rec) > 1.0, "the disk driver recorded the run",
                    "%.2f s" % seconds(rec))
            c.check(peak(rec) > AUDIBLE_PEAK, "the MPEG Layer-3 effect is heard", "peak %d" % peak(rec))

            code, err, rec = go("music", EFFECT_THEN_MUSIC)
            c.check(code == 0, "the music run ends normally", "exit %d: %s" % (code, err))
            length = seconds(rec)
            c.check(length > 2.5, "the music run was recorded", "%.2f s" % length)
            c.check(peak(rec, 0.0, 0.4) > AUDIBLE_PEAK, "the 8-bit PCM effect is heard", "peak %d" % peak(rec, 0.0, 0.4))
            # The last 1.5 s hold only music: the effect (0.13 s) ended long before.
            tail = peak(rec, max(0.0, length - 1.5))
            c.check(tail > AUDIBLE_PEAK, "piece 5 is heard after the switch", "peak %d" % tail)

            if os.path.exists(os.path.join(program_dir, "bgm5.ogg")):
                code, err, rec = go("recording", EFFECT_THEN_MUSIC, env_extra={"VELDRAN_MEDIA_LOG": "1"})
                c.check("bgm5.mid plays from its recording" in err, "piece 5 plays from its recording", err[-600:])
                other = os.path.join(tmp, "other_piece")
                os.makedirs(other)
                for name in os.listdir(program_dir):
                    if name.endswith((".dat", ".mid", ".ogg")):
                        shutil.copy(os.path.join(program_dir, name), other)
                shutil.copy(os.path.join(program_dir, "bgm6.mid"), os.path.join(other, "bgm5.mid"))
                code, err, rec = run(exe, other, tmp, "other_piece", EFFECT_THEN_MUSIC, display_env=display_env,
                                     env_extra={"VELDRAN_MEDIA_LOG": "1"})
                c.check("bgm5.mid goes through the synthesiser" in err and "a recording of another piece" in err,
                        "another piece in bgm5.mid goes through the synthesiser", err[-600:])
                length = seconds(rec)
                c.check(peak(rec, max(0.0, length - 1.5)) > AUDIBLE_PEAK, "and it is heard",
                        "peak %d" % peak(rec, max(0.0, length - 1.5)))

            script = "until MsgBox.Text == \"-m -w\" timeout 5000\nclick MsgBox.OK\n" + EFFECT_THEN_MUSIC + \
                     "call Play_Se 12\nset GameProgress.BgmOn 1\ncall Bgm_Command 5 1\nwait 1500\n"
            code, err, rec = go("switched_off", script, args=["-m", "-w"])
            c.check(code == 0, "the -m -w run ends normally", "exit %d: %s" % (code, err))
            c.check(peak(rec) == 0, "with -m -w nothing is heard", "peak %d" % peak(rec))

            code, err, rec = go("no_soundfont", EFFECT_THEN_MUSIC, env_extra={"VELDRAN_SOUNDFONT": "/nonexistent/gm.sf2"})
            c.check(code == 0, "without a soundfont the game still ends normally", "exit %d: %s" % (code, err))
            lines = [l for l in err.splitlines() if l.startswith("veldran:") and "soundfont" in l]
            c.check(len(lines) == 1 and "/nonexistent/gm.sf2" in lines[0], "one stderr line names the missing soundfont", err)
            c.check(peak(rec, 0.0, 0.4) > AUDIBLE_PEAK, "without a soundfont effects still play", "peak %d" % peak(rec, 0.0, 0.4))
            length = seconds(rec)
            c.check(peak(rec, max(0.0, length - 1.5)) == 0, "without a soundfont the music is silent",
                    "peak %d" % peak(rec, max(0.0, length - 1.5)))

            code, err, rec = go("no_device", EFFECT_THEN_MUSIC, env_extra={"SDL_AUDIODRIVER": "no-such-driver"})
            c.check(code == 0, "without an audio device the game still ends normally", "exit %d: %s" % (code, err))
            lines = [l for l in err.splitlines() if l.startswith("veldran:") and "audio device" in l]
            c.check(len(lines) == 1, "one stderr line says there is no audio device", err)

            code, err, full = go("full_volume", EFFECT_THEN_MUSIC)
            settings = os.path.join(tmp, "volumes.ini")
            with open(settings, "w") as f:
                f.write("[sound]\nmusic_volume = 0\neffects_volume = 50\n")
            still_playing = EFFECT_THEN_MUSIC + "expect Sound.Playing == 5\nexpect Sound.Devices == 10\n"
            code, err, rec = go("volumes", still_playing, args=["--settings", settings])
            c.check(code == 0, "at music volume 0 the piece still plays and no device closed", "exit %d: %s" % (code, err))
            ratio = peak(rec, 0.0, 0.4) / max(1, peak(full, 0.0, 0.4))
            c.check(0.2 < ratio < 0.3, "effects at 50 % play at a quarter of the amplitude", "ratio %.3f" % ratio)
            length = seconds(rec)
            c.check(length > 2.5 and peak(rec, max(0.0, length - 1.5)) == 0, "music at 0 is silent",
                    "%.2f s, peak %d" % (length, peak(rec, max(0.0, length - 1.5))))

            if not os.path.exists("/dev/snd"):
                code, err, rec = go("alsa_without_card", EFFECT_THEN_MUSIC, env_extra={"SDL_AUDIODRIVER": "alsa"})
                c.check(code == 0, "ALSA without a sound card: the game ends normally", "exit %d: %s" % (code, err))
                c.check("ALSA lib" not in err, "the ALSA library's own lines stay out of stderr", err)
                silent = [l for l in err.splitlines() if "runs silent" in l]
                c.check(len(silent) == 1 and len(err.splitlines()) == 1, "one line says the game runs silent", err)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait(timeout=10)
    sys.exit(c.finish(os.path.basename(__file__)))


if __name__ == "__main__":
    main()
