#!/bin/bash
# The developers' quick loop: builds build/ as CI does (the preset "default": the tests too,
# warnings as errors) and runs the unit, scenario and content tests (the test preset "quick").
# It installs nothing: ./test.sh installs what is missing and runs every test.
# Arguments go to ctest: tests/quick.sh -R Battle runs only the tests whose names match.
# Its last line says how long the build and the tests took (bench/quick_loop.py reads it).
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
cmake --preset default >/dev/null || exit 1
cmake --build --preset default -j "$jobs" || exit 1
built=$SECONDS
ctest --preset quick -j "$jobs" "$@"
status=$?
echo "quick.sh: build $((built - start)) s, tests $((SECONDS - built)) s"
exit $status
