"""What the real-window tests share: a scratch copy of the program folder, xdotool on the
private X server, and the game's window found and given the input focus."""
import contextlib
import glob
import os
import shutil
import subprocess
import tempfile
import time


@contextlib.contextmanager
def program_copy(program_dir, prefix):
    """A scratch folder holding the program folder's data files and music, removed after."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        for pattern in ("*.dat", "*.mid", "*.csv"):
            for f in glob.glob(os.path.join(program_dir, pattern)):
                shutil.copy(f, folder)
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def xdo(x, *args):
    """xdotool on the X server `x`; what it printed."""
    return subprocess.run(["xdotool"] + list(args), env=x.env(), capture_output=True, text=True,
                          timeout=10).stdout


def focus_window(x, name="VELDRAN", seconds=15, proc=None):
    """Waits for the window called `name` (while `proc`, if given, runs) and gives it the input
    focus: keys go to the focused window, and SDL hands controllers only to it.  Its id, or
    None when it did not come."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and (proc is None or proc.poll() is None):
        found = xdo(x, "search", "--name", name).split()
        if found:
            xdo(x, "windowfocus", "--sync", found[0])
            return found[0]
        time.sleep(0.1)
    return None


def run_window_script(x, exe, script, folder, scale, on_dump, seconds=120, extra=()):
    """Runs `script` in the real window through the hidden --window-script option, at `scale`,
    without music and sound effects (and with the `extra` arguments), its window given the
    focus, and calls on_dump(line) for each line the script dumps (the script pauses after it
    while the test looks).  Returns the exit code (None when it did not end in time) and what
    the game wrote on stderr."""
    err_path = os.path.join(folder, "stderr.txt")
    with open(err_path, "w+") as err:
        game = subprocess.Popen([exe, "--window-script", script, "--scale", str(scale), "--data-dir", folder, *extra,
                                 "-m", "-w"],
                                env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.PIPE, stderr=err, text=True)
        code = None
        try:
            focus_window(x, proc=game)
            for line in game.stdout:
                if line.startswith('{"tick"'):
                    on_dump(line)
            code = game.wait(timeout=seconds)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        err.seek(0)
        return code, err.read()
