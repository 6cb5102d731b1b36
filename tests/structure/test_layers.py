#!/usr/bin/env python3
"""Every include between the source folders follows the layers that CMakeLists.txt declares.

A file in src/X may include the headers of its own folder and of the folders whose library
X's target links directly (`veldran_uses(X ...)`).  Inside the platform layer, the sub-folders
have their own order (PLATFORM_USES).  A folder's include of one it does not declare is an
upward include, or one that is not written down: both fail here with the file and line."""
import argparse
import pathlib
import re
import sys

# What each part of the platform layer may include besides its own files.
PLATFORM_USES = {
    "platform": set(),                          # the base: host, clock, files, surfaces, text
    "platform/forms": {"platform"},             # controls, drawing, input, timers, message boxes
    "platform/media": {"platform"},             # music and sound-effect devices
    "platform/settings": {"platform", "platform/forms", "platform/media"},  # the player's host settings
    "platform/headless": {"platform", "platform/forms", "platform/settings"},
    "platform/sdl": {"platform", "platform/forms", "platform/media", "platform/settings"},
    "platform/native": {"platform"},            # the desktop's own services (font lookup, storage)
    # The browser's host and services: SDL as on the desktop (keys, controllers, fast-forward)
    "platform/web": {"platform", "platform/forms", "platform/media", "platform/sdl", "platform/settings"},
}
# What every layer above the platform may include of it: the game never reaches a host's own
# parts (SDL, the virtual clock) but through the base's interface.
GAME_PLATFORM = {"platform", "platform/forms", "platform/media", "platform/settings"}
# Folders above every layer: they may include anything.
TOP = {"app"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+(?:/[a-z_]+)*)/[A-Za-z0-9_]+\.h"')


def declared_uses(cmake_text):
    uses = {}
    for name, deps in re.findall(r"^veldran_uses\((\w+)((?:\s+\w+)*)\)", cmake_text, re.M):
        uses.setdefault(name, set()).update(deps.split())
    return uses


def part_of(folder):
    """The layer part of an included or including folder: "platform/forms" or "battle"."""
    parts = folder.split("/")
    if parts[0] == "platform":
        return "/".join(parts[:2])
    return parts[0]


def check(root):
    uses = declared_uses((root / "CMakeLists.txt").read_text())
    problems = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        rel = path.relative_to(root / "src")
        here = part_of(str(rel.parent))
        if here in TOP:
            continue
        if here.startswith("platform"):
            allowed = PLATFORM_USES.get(here)
            if allowed is None:
                problems.append(f"src/{rel}: the platform folder {here} has no place in the layers")
                continue
        elif here in uses:
            allowed = uses[here] | GAME_PLATFORM
        else:
            problems.append(f"src/{rel}: the folder {here} is no library in CMakeLists.txt")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = part_of(m.group(1))
            if target == here:
                continue
            if target not in allowed:
                problems.append(f"src/{rel}:{number}: {here} includes {m.group(1)}/, which it does not declare")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2]))
    args = parser.parse_args()
    problems = check(pathlib.Path(args.root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) climb or skip the declared layers", file=sys.stderr)
        return 1
    print("every include follows the declared layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
