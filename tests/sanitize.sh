#!/bin/bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the whole test suite there; any sanitizer report fails the test that caused it.
# Usage: tests/sanitize.sh [extra ctest arguments, e.g. -R scenario_]
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
dir=build-asan

cmake --preset sanitize >/dev/null || exit 1  # CMakePresets.json
cmake --build --preset sanitize -j "$jobs" || exit 1

# Every report stops the process with a failing exit code. Leak checking needs ptrace-like
# access to the process's own threads, which some containers forbid: probe it first.
supp="$PWD/tests/sanitizer.supp"
leaks=1
probe_out=$(ASAN_OPTIONS=detect_leaks=1 "$dir/veldran" --version 2>&1)
if echo "$probe_out" | grep -q "LeakSanitizer has encountered a fatal error"; then
    echo "sanitize.sh: LeakSanitizer cannot run here; leak checking is off" >&2
    leaks=0
fi
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=23:detect_leaks=$leaks:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24"
# Leaks inside third-party libraries that the game cannot free are listed there, if any.
if [ -f "$supp" ]; then
    export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
fi

ctest --preset sanitize -j "$jobs" "$@"
