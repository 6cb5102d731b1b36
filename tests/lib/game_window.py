"""What the real-window tests share: a scratch copy of the program folder, xdotool on the
private X server, the game's window found and given the input focus, a window script run in
it, and the game in its window as an object to play (keys, clicks, its size, its pixels)."""
import contextlib
import glob
import os
import shutil
import subprocess
import tempfile
import time


@contextlib.contextmanager
def program_copy(program_dir, prefix, catalogues=False):
    """A scratch folder holding the program folder's data files and music, and with
    `catalogues` its languages' catalogues (without them a window speaks Japanese whatever the
    desktop's language), removed after."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        for pattern in ("*.dat", "*.mid", "*.csv"):
            for f in glob.glob(os.path.join(program_dir, pattern)):
                shutil.copy(f, folder)
        if catalogues:
            shutil.copytree(os.path.join(program_dir, "locale"), os.path.join(folder, "locale"))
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


def wait_for(condition, seconds=15, step=0.2):
    """Polls `condition` until it gives a true value or the time is up; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


class Game:
    """The game started as `command` on the X server `x` (by default with SDL's dummy sound
    driver and x's own settings folder), its window found and given the input focus; what it
    writes on stderr is kept in a file (`err_path`, or a temporary one).  A loaded machine, the
    whole suite running at once, may take a while to show the window."""

    def __init__(self, x, command, env=None, err_path=None, seconds=40):
        self.x = x
        self.err = open(err_path, "w+") if err_path else tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(command, env=env or x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                                     stderr=self.err)
        self.window = focus_window(x, seconds=seconds, proc=self.proc)

    def xdo(self, *args):
        return xdo(self.x, *args)

    def geometry(self, field):
        """A field of xdotool's getwindowgeometry ("Position", "Geometry"), "" when missing."""
        for line in self.xdo("getwindowgeometry", self.window).splitlines():
            if line.strip().startswith(field + ":"):
                return line.split(":", 1)[1].strip().split(" ")[0]
        return ""

    def size(self):
        """The window's size on the screen, (0, 0) when it cannot be read."""
        w, _, h = self.geometry("Geometry").partition("x")
        return (int(w), int(h)) if h else (0, 0)

    def position(self):
        """Where the window stands on the screen, (-1, -1) when it cannot be read."""
        x, _, y = self.geometry("Position").partition(",")
        return (int(x), int(y)) if y else (-1, -1)

    def key(self, *names):
        for name in names:
            self.xdo("key", "--window", self.window, name)
            time.sleep(0.15)

    def click(self, lx, ly, scale, button="1"):
        """A click at a place of the logical picture, the window being at `scale`."""
        self.xdo("mousemove", "--window", self.window, str(lx * scale + scale // 2), str(ly * scale + scale // 2))
        self.xdo("click", button)
        time.sleep(0.2)

    def at(self, lx, ly, scale):
        """The colour of a logical pixel, read from the screen where the window stands."""
        _, _, px = self.x.screenshot()
        left, top = self.position()
        return px(left + lx * scale, top + ly * scale)

    def stderr(self):
        self.err.seek(0)
        return self.err.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.err.close()
