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
from checks import Checks  # noqa: E402
from xvfb import Xvfb  # noqa: E402

SCALE = 2
LOGICAL = (353, 261)
checks = Checks(verbose=True)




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
            checks.check(game.poll() is None, "the game is still running", "exit code %s" % game.poll())
            w, h, px = shot["w"], shot["h"], shot["px"]
            left = (w - LOGICAL[0] * SCALE) // 2
            top = (h - LOGICAL[1] * SCALE) // 2

            grey = logical(12, 84)
            checks.check(all(p == 0x404040 for p in grey), "start-up notice drawn in grey at integer scale", " ".join("%06x" % p for p in grey))
            checks.check(all(p == 0 for p in logical(2, 2)), "window background black", "%06x" % logical(2, 2)[0])
            title = [y for y in range(40, 140) if logical(176, y)[0] == 0x000080]
            checks.check(len(title) > 5, "message box title bar shown over the notice", "rows %s" % title[:5])
            outside = px(max(0, left - 3), max(0, top - 3))
            checks.check(outside == 0, "nothing drawn outside the window", "%06x" % outside)
            # Answer the box with Enter through the real keyboard path.
            subprocess.run(["xdotool", "search", "--name", "VELDRAN", "windowfocus", "--sync"],
                           env=x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            subprocess.run(["xdotool", "key", "Return"], env=x.env(), timeout=10)
            until(lambda: logical(12, 84)[0] != 0x404040)
            title = [y for y in range(40, 140) if logical(176, y)[0] == 0x000080]
            checks.check(not title, "Enter closed the message box", "rows %s" % title[:5])
            checks.check(logical(12, 84)[0] != 0x404040, "the start-up notice is gone after the first tick", "%06x" % logical(12, 84)[0])
        finally:
            game.terminate()
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
