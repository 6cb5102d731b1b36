#!/bin/bash
# Fails when a line of C++ changed since BASE is not laid out as .clang-format says.  Only the
# changed lines are looked at, so the rest of the tree is never reformatted wholesale.
# Usage: tests/check_format.sh [BASE]   (default: $VELDRAN_FORMAT_BASE, else the commit before HEAD)
# To lay out your own changed lines: git clang-format BASE
cd "$(dirname "$0")/.." || exit 1
base=${1:-${VELDRAN_FORMAT_BASE:-HEAD~1}}
if ! command -v git-clang-format >/dev/null 2>&1; then
    echo "check_format.sh: git-clang-format is missing (Debian package clang-format)" >&2
    exit 1
fi
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "check_format.sh: there is no commit $base here (a shallow clone?); nothing to compare with"
    exit 0
fi
out=$(git clang-format --diff --extensions cpp,h "$base" -- src tests bench fuzz tools 2>&1)
case "$out" in
    "" | *"no modified files to format"* | *"did not modify any files"*)
        echo "check_format.sh: the C++ lines changed since $base are laid out as .clang-format says"
        exit 0 ;;
esac
echo "$out"
echo "check_format.sh: lay these lines out with: git clang-format $base" >&2
exit 1
