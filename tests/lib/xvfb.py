"""A private X server for tests that open the real window, and screenshots of it."""
import os
import shutil
import struct
import subprocess
import tempfile
import time


class Xvfb:
    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.proc = None
        self.display = None

    def __enter__(self):
        # Xvfb picks a free display itself and tells us its number (no race between two tests).
        # -noreset: by default the server resets when its last client leaves, and a game started
        # during the reset finds no display.
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.size, "-nolisten", "tcp",
             "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.proc.kill()
            raise RuntimeError("could not start Xvfb")
        self.display = ":" + number.strip().decode()
        # The game reads and writes the player's settings file; a test's game gets a folder of
        # its own instead, so no test reads or changes a real player's settings.
        self.config = tempfile.mkdtemp(prefix="veldran-config-")
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(timeout=10)
        shutil.rmtree(self.config, ignore_errors=True)

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, XDG_CONFIG_HOME=self.config)
        env.update(extra)
        return env

    def screenshot(self):
        """Returns (width, height, get(x, y) -> 0xRRGGBB) of the whole screen."""
        with tempfile.NamedTemporaryFile(suffix=".xwd") as f:
            subprocess.run(["xwd", "-root", "-silent", "-out", f.name], env=self.env(), check=True)
            data = open(f.name, "rb").read()
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
        if bpp not in (24, 32):
            raise RuntimeError("unexpected screenshot depth %d" % bpp)
        pixels = data[header_size + ncolors * 12:]
        step = bpp // 8

        def get(x, y):
            off = y * bytes_per_line + x * step
            raw = pixels[off:off + step]
            value = int.from_bytes(raw, "little" if byte_order == 0 else "big")
            return value & 0xFFFFFF
        return width, height, get
