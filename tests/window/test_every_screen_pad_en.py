#!/usr/bin/env python3
"""Every screen played in English in the real window by a game controller alone (--lang en):
the table of tests/lib/every_screen.py, its proofs read in the English catalogue.

Every row's button press and proof is the Japanese test's, so a screen that takes a button only
in Japanese (or a text of the English game that is not the catalogue's) fails here."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import every_screen  # noqa: E402

if __name__ == "__main__":
    sys.exit(every_screen.play("pad", sys.argv[1], sys.argv[2], language="en"))
