"""The scenario's records and their pages, as the catalogue keeps them.

A record is "*NNN,text,command,$"; its text runs in pages ended by the escape \\c.  In the
catalogue a page is one entry, its line breaks (the escape \\n) written as real line breaks,
so a translator's tool shows them as lines; the other escapes stay as they are: \\s (the
heroine's name), \\k (her HP and WP restored), \\gNN (event picture NN).  The game does the
same to find a page (script/scene_text.cpp).
"""
import re

RECORD = re.compile(r"^\*([0-9]{3}),([^,]*),([^,]*),")
MARKER = re.compile(r"\\s|\\k|\\g[0-9]{2}")


def parse_record(line):
    """(number text, scene text, command) of a record line, or None."""
    m = RECORD.match(line)
    return (m.group(1), m.group(2), m.group(3)) if m else None


def pages(text):
    """The record's pages; a final \\c opens no page of its own."""
    found = text.split("\\c")
    if len(found) > 1 and found[-1] == "":
        found.pop()
    return found


def to_catalogue(page):
    return page.replace("\\n", "\n")


def markers(text):
    """The escapes that must come through a translation: the name, the restore, the pictures."""
    return MARKER.findall(text)
