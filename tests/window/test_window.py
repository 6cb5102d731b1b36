#!/usr/bin/env python3
"""Opens the real SDL window under a private X server and checks the presented picture.

Started with the game arguments "-m -w", the game shows the start-up notice and the echo of its
command line in a message box, and stays there until the box is answered; then the start-up runs.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from xvfb import Xvfb  # noqa: E402

SCALE = 2
LOGICAL = (353, 261)
checks = []


def check(name, ok, detail=""):
    checks.append(ok)
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + detail))


def main():
    exe, program_dir = sys.argv[1], sys.argv[2]
    with Xvfb() as x:
        game = subprocess.Popen([exe, "--scale", str(SCALE), "--data-dir", program_dir, "-m", "-w"],
                                env=x.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        try:
            shot = {}

            def take():
                shot["w"], shot["h"], shot["px"] = x.screenshot()

            def logical(lx, ly):
                left = (shot["w"] - LOGICAL[0] * SCALE) // 2
                top = (shot["h"] - LOGICAL[1] * SCALE) // 2
                return [shot["px"](left + lx * SCALE + dx, top + ly * SCALE + dy) for dx in (0, 1) for dy in (0, 1)]

            def until(condition, seconds=15):
                deadline = time.monotonic() + seconds
                while True:
                    take()
                    if condition() or time.monotonic() > deadline:
                        return
                    time.sleep(0.2)

            until(lambda: logical(12, 84)[0] == 0x404040)
            check("the game is still running", game.poll() is None, "exit code %s" % game.poll())
            w, h, px = shot["w"], shot["h"], shot["px"]
            left = (w - LOGICAL[0] * SCALE) // 2
            top = (h - LOGICAL[1] * SCALE) // 2

            grey = logical(12, 84)
            check("start-up notice drawn in grey at integer scale", all(p == 0x404040 for p in grey),
                  " ".join("%06x" % p for p in grey))
            check("window background black", all(p == 0 for p in logical(2, 2)),
                  "%06x" % logical(2, 2)[0])
            title = [y for y in range(40, 140) if logical(176, y)[0] == 0x000080]
            check("message box title bar shown over the notice", len(title) > 5, "rows %s" % title[:5])
            outside = px(max(0, left - 3), max(0, top - 3))
            check("nothing drawn outside the window", outside == 0, "%06x" % outside)
            # Answer the box with Enter through the real keyboard path.
            subprocess.run(["xdotool", "search", "--name", "VELDRAN", "windowfocus", "--sync"],
                           env=x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            subprocess.run(["xdotool", "key", "Return"], env=x.env(), timeout=10)
            until(lambda: logical(12, 84)[0] != 0x404040)
            title = [y for y in range(40, 140) if logical(176, y)[0] == 0x000080]
            check("Enter closed the message box", not title, "rows %s" % title[:5])
            check("the start-up notice is gone after the first tick", logical(12, 84)[0] != 0x404040,
                  "%06x" % logical(12, 84)[0])
        finally:
            game.terminate()
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
    failed = checks.count(False)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
