#!/usr/bin/env python3
"""Every screen played in the real window by the keyboard alone: real X key events (xdotool) to the focused window.

The presses, and the state that proves each one worked, are the table of
tests/lib/every_screen.py, which the test by the other input plays too."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import every_screen  # noqa: E402

if __name__ == "__main__":
    sys.exit(every_screen.play("keys", sys.argv[1], sys.argv[2]))
