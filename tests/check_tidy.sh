#!/bin/bash
# Runs clang-tidy (.clang-tidy) on the C++ sources that changed, and fails on any finding.
#   tests/check_tidy.sh          the sources of the latest commit that is not a merge (CI)
#   tests/check_tidy.sh BASE     the sources that differ from BASE in the work tree
# Needs a configured build/ (its compile_commands.json).  The whole tree: run-clang-tidy -p build src/
cd "$(dirname "$0")/.." || exit 1
if ! command -v clang-tidy >/dev/null 2>&1; then
    echo "check_tidy.sh: clang-tidy is missing (Debian package clang-tidy)" >&2
    exit 1
fi
if [ ! -f build/compile_commands.json ]; then
    echo "check_tidy.sh: build/compile_commands.json is missing: configure the build first" >&2
    exit 1
fi
if [ $# -ge 1 ]; then
    files=$(git diff --name-only --diff-filter=d "$1" -- 'src/*.cpp')
else
    commit=$(git log -1 --no-merges --format=%H 2>/dev/null)
    files=$(git diff --name-only --diff-filter=d "$commit~1" "$commit" -- 'src/*.cpp' 2>/dev/null)
fi
# Only what this build compiles: the browser version's own sources (src/platform/web/,
# src/app/web_main.cpp) belong to the emscripten build and its headers.
files=$(for f in $files; do grep -q "\"file\": \"$PWD/$f\"" build/compile_commands.json && echo "$f"; done)
if [ -z "$files" ]; then
    echo "check_tidy.sh: no C++ source of this build changed"
    exit 0
fi
# shellcheck disable=SC2086
clang-tidy -p build --quiet --warnings-as-errors='*' $files 2>&1 | grep -v '^[0-9]* warnings\? generated\.$'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "check_tidy.sh: clang-tidy finds nothing in $(echo $files | wc -w) changed sources"
exit "$status"
