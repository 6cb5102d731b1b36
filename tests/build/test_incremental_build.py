#!/usr/bin/env python3
"""After an edit in data/ the next build regenerates the content once, and the build after that
runs no generator at all.

Usage: test_incremental_build.py SOURCE_DIR BUILD_DIR
Builds BUILD_DIR itself, so CTest runs it alone (RUN_SERIAL): nothing else uses the programs
while they are relinked.  The data file is only touched; its text stays as it is.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks  # noqa: E402

CONTENT = "Generating and embedding game content"
PROGRAM_FOLDER = "Writing the program folder"
checks = Checks(verbose=True)


def build(build_dir):
    start = time.monotonic()
    result = subprocess.run(["cmake", "--build", build_dir, "-j", "2"], capture_output=True, text=True)
    took = time.monotonic() - start
    if result.returncode != 0:
        sys.stdout.write(result.stdout + result.stderr)
        sys.exit("FAIL the build failed")
    return result.stdout, took


def main():
    source_dir, build_dir = sys.argv[1], sys.argv[2]
    data_file = os.path.join(source_dir, "data", "strings.txt")
    build(build_dir)  # whatever was pending before the test
    now = time.time()
    os.utime(data_file, (now, now))

    first, _ = build(build_dir)
    checks.check(CONTENT in first, "the build after touching a data file regenerates the content", first[-2000:])
    checks.check(PROGRAM_FOLDER in first, "... and writes the program folder again", first[-2000:])

    second, took = build(build_dir)
    print("second build: %.2f s" % took)
    checks.check(CONTENT not in second, "the next build runs no content generator", second[-2000:])
    checks.check(PROGRAM_FOLDER not in second, "the next build leaves the program folder alone", second[-2000:])
    checks.check("Linking" not in second, "the next build relinks nothing", second[-2000:])
    sys.exit(checks.finish())


if __name__ == "__main__":
    main()
