#!/bin/bash
# Fails when a changed line of C++ is not laid out as .clang-format says.  Only changed lines
# are looked at, so the rest of the tree is never reformatted wholesale.
#   tests/check_format.sh          the lines of the latest commit that is not a merge (CI)
#   tests/check_format.sh BASE     the lines that differ from BASE in the work tree
#                                  (before landing: tests/check_format.sh main)
# To lay out your own changed lines: git clang-format BASE
cd "$(dirname "$0")/.." || exit 1
if ! command -v git-clang-format >/dev/null 2>&1; then
    echo "check_format.sh: git-clang-format is missing (Debian package clang-format)" >&2
    exit 1
fi
if [ $# -ge 1 ]; then
    base=$1
    range=("$base")
else
    commit=$(git log -1 --no-merges --format=%H 2>/dev/null)
    base="$commit~1"
    range=("$base" "$commit")
fi
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "check_format.sh: there is no commit $base here (a shallow clone?); nothing to compare with"
    exit 0
fi
out=$(git clang-format --diff --extensions cpp,h "${range[@]}" -- src tests bench fuzz tools 2>&1)
case "$out" in
    "" | *"no modified files to format"* | *"did not modify any files"*)
        echo "check_format.sh: the C++ lines changed since $base are laid out as .clang-format says"
        exit 0 ;;
esac
echo "$out"
echo "check_format.sh: lay these lines out with: git clang-format $base" >&2
exit 1
