"""Shared by the fault tests: a private program folder, one headless run of a scenario
script, and the checks every run gets (it ended by itself in time, and no sanitizer spoke)."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import checks  # noqa: E402

RUN_TIMEOUT = 300  # real seconds; a run that takes longer has hung
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")

# Straight onto the map of a new game, without the opening (as the map scenarios start).
MAP_NOW = "include %s\n" % os.path.join(HERE, "..", "scenarios", "preludes", "map_start.vscn")


def Checks():
    """The fault tests print every check, passed or not: a run's log shows what was tried."""
    return checks.Checks(verbose=True)


def program_folder(program_dir, leave_out=(), into=None):
    """Copies the data, tables and music into a new folder (or `into`), without the files
    named in `leave_out` (glob patterns); returns the folder."""
    folder = into or tempfile.mkdtemp(prefix="veldran-fault-")
    for pattern in ("*.dat", "*.mid", "*.csv"):
        for f in glob.glob(os.path.join(program_dir, pattern)):
            name = os.path.basename(f)
            if not any(glob.fnmatch.fnmatch(name, p) for p in leave_out):
                shutil.copy(f, folder)
    return folder


class Run:
    def __init__(self, code, out, err, timed_out=False):
        self.code, self.out, self.err, self.timed_out = code, out, err, timed_out

    def sanitizer_report(self):
        return any(m in self.err for m in SANITIZER_MARKS)

    def describe(self):
        return "exit %s%s\nstdout: %s\nstderr: %s" % (self.code, " (timed out)" if self.timed_out else "",
                                                     self.out[-1500:], self.err[-3000:])


def run_game(exe, folder, script=None, args=(), env_extra=None, user=None):
    """Runs the game headless on `script` (text) with `folder` as its program folder."""
    cmd = [exe, "--headless", "--data-dir", folder]
    if script is not None:
        script_file = os.path.join(tempfile.mkdtemp(prefix="veldran-fault-script-"), "run.vscn")
        with open(script_file, "w", encoding="utf-8") as f:
            f.write(script)
        os.chmod(os.path.dirname(script_file), 0o755)
        os.chmod(script_file, 0o644)
        cmd += ["--script", script_file]
    cmd += list(args)
    if user:
        cmd = user + cmd
    env = dict(os.environ)
    env.update(env_extra or {})
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=RUN_TIMEOUT, env=env, cwd=folder)
        return Run(r.returncode, r.stdout, r.stderr)
    except subprocess.TimeoutExpired as e:
        text = lambda b: b.decode("utf-8", "replace") if isinstance(b, bytes) else (b or "")
        return Run(None, text(e.stdout), text(e.stderr), timed_out=True)
    finally:
        if script is not None:
            shutil.rmtree(os.path.dirname(script_file), ignore_errors=True)


def ended_cleanly(checks, run, what, want_code=0):
    """The run ended by itself with `want_code`, in time, without a sanitizer report."""
    ok = run.code == want_code and not run.timed_out and not run.sanitizer_report()
    return checks.check(ok, what, run.describe())
