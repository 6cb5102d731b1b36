#!/bin/bash
# Installs what is missing, checks the layout of the changed lines, builds the game with
# warnings as errors, runs clang-tidy on the changed sources, builds the browser version and
# runs every test; non-zero on any failure.
# Then the same suite again in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer),
# and every fuzz harness for 30 seconds.  VELDRAN_QUICK=1 runs the first suite only.  Every
# build's settings are a preset of CMakePresets.json.  While working, tests/quick.sh is the
# quick loop (docs/testing.md).
cd "$(dirname "$0")" || exit 1
. ./scripts_common.sh
install_packages "$PACKAGES $WEB_PACKAGES $WEB_TEST_PACKAGES"
echo "== the layout of the changed lines, the build with warnings as errors, clang-tidy on the changed sources"
tests/check_format.sh || exit 1
build_game
tests/check_tidy.sh || exit 1
echo "== the browser version"
build_web
install_web_test_tools
export VELDRAN_WEB_REQUIRED=1  # the browser tests (label web) fail instead of skipping
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset default -j "$jobs" || exit 1
[ "${VELDRAN_QUICK:-0}" = 1 ] && exit 0
echo "== the test suite in the sanitizer build"
tests/sanitize.sh || exit 1
echo "== fuzz harnesses, 30 seconds each"
fuzz/run.sh 30
