#!/usr/bin/env python3
"""How many compile units a change to each header of src/core/ rebuilds, and that a change to
one of the shared state's headers rebuilds at most a third of them.

Usage: test_header_rebuilds.py SOURCE_DIR BUILD_DIR
Builds BUILD_DIR itself, so CTest runs it alone (RUN_SERIAL).  Then, for each header in turn, it
touches the header, asks the build tool what it would compile without compiling anything (a dry
run: `ninja -n`, or `make -n` for the Makefiles generator) and puts the header's time back, so
the build stays up to date.  Prints a row per header: the units that would be rebuilt, of all
the build's units (build/compile_commands.json).  Headers' texts are never changed.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

# The shared state's headers: each holds one record or one group of flags, and a change to one
# must rebuild only what uses it.  core/game_state.h holds only the reset and the names.
STATE_HEADERS = [
    "status_record.h", "skill_record.h", "progress_record.h", "auto_map.h", "battle_phase.h",
    "battle_menu.h", "input_state.h", "program_state.h", "game_state.h",
]
BUILDING = ("Building CXX object", "Building C object")
checks = Checks(verbose=True)


def build(build_dir):
    result = subprocess.run(["cmake", "--build", build_dir, "-j", "2"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stdout[-4000:] + result.stderr[-4000:])
        sys.exit("FAIL the build failed")


def units_to_build(build_dir):
    """The compile units the build tool would compile now, by a dry run."""
    result = subprocess.run(["cmake", "--build", build_dir, "--", "-n"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stdout[-4000:] + result.stderr[-4000:])
        sys.exit("FAIL the dry run failed")
    return sum(1 for line in result.stdout.splitlines() if any(b in line for b in BUILDING))


def rebuilt_by(build_dir, header):
    """Units a change to `header` rebuilds: the header touched, the count taken, its time back."""
    before = os.stat(header)
    try:
        os.utime(header)
        return units_to_build(build_dir)
    finally:
        os.utime(header, ns=(before.st_atime_ns, before.st_mtime_ns))


def main():
    source_dir, build_dir = sys.argv[1], sys.argv[2]
    core = os.path.join(source_dir, "src", "core")
    build(build_dir)
    # Make's generator reads the compiler's dependency files into its own at the next build's
    # start: one more build, with nothing to do, lets its dry run see every header.
    build(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        total = len(json.load(f))
    pending = units_to_build(build_dir)
    checks.check(pending == 0, "nothing is left to compile before the headers are touched",
                 "%d units would be compiled" % pending)
    third = total / 3
    print("units rebuilt when one header of src/core/ is touched, of %d" % total)
    for name in sorted(os.listdir(core)):
        if not name.endswith(".h"):
            continue
        count = rebuilt_by(build_dir, os.path.join(core, name))
        print("  %-20s %4d  %5.1f %%" % (name, count, 100.0 * count / total))
        if name in STATE_HEADERS:
            checks.check(0 < count <= third, "core/%s rebuilds at most a third of the units" % name,
                         "%d of %d" % (count, total))
    for name in STATE_HEADERS:
        checks.check(os.path.exists(os.path.join(core, name)), "core/%s exists" % name)
    checks.check(units_to_build(build_dir) == 0, "the build is left up to date")
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
