#!/usr/bin/env python3
"""Every include between the source folders follows the layers that CMakeLists.txt declares.

A file in src/X may include the headers of its own folder and of the folders whose library
X's target links directly (`veldran_uses(X ...)`).  Inside the platform layer, the sub-folders
have their own order (PLATFORM_USES).  A folder's include of one it does not declare is an
upward include, or one that is not written down: both fail here with the file and line.  So
do a declared use that no file of the folder includes (the layers would claim what is not so)
and a ring of declared uses (the folders would no longer stand in layers).

The build runs this before any library compiles (CMakeLists.txt), and so does the test
structure_layers."""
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


def find_ring(uses):
    """A ring of folders that use each other, as a list that starts and ends with one folder;
    None when the uses stand in layers."""
    state = {}  # folder -> "open" while its uses are followed, "done" after

    def follow(folder, path):
        state[folder] = "open"
        for used in sorted(uses.get(folder, ())):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                ring = follow(used, path + [used])
                if ring:
                    return ring
        state[folder] = "done"
        return None

    for folder in sorted(uses):
        if folder not in state:
            ring = follow(folder, [folder])
            if ring:
                return ring
    return None


def check(root):
    uses = declared_uses((root / "CMakeLists.txt").read_text())
    problems = []
    for name, ring in (("libraries", find_ring(uses)), ("platform folders", find_ring(PLATFORM_USES))):
        if ring:
            problems.append(f"the declared {name} use each other in a ring: {' -> '.join(ring)}")
    included = {}  # folder -> the folders its files include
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
            included.setdefault(here, set()).add(target)
            if target not in allowed:
                problems.append(f"src/{rel}:{number}: {here} includes {m.group(1)}/, which it does not declare")
    for folder, declared in sorted(uses.items()):
        for used in sorted(declared - included.get(folder, set())):
            problems.append(f"CMakeLists.txt: {folder} declares {used}, which no file of src/{folder}/ includes")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2]))
    parser.add_argument("--quiet", action="store_true", help="print nothing when all is well (the build's check)")
    args = parser.parse_args()
    problems = check(pathlib.Path(args.root))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} place(s) where the code and the declared layers disagree", file=sys.stderr)
        return 1
    if not args.quiet:
        print("every include follows the declared layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
