#!/bin/bash
# Builds the libFuzzer harnesses with clang, ASan and UBSan into build-fuzz/ and runs each
# for SECONDS seconds, all at once, each on a scratch copy of its seed corpus (the committed
# corpus is never written).  Prints the inputs each harness ran; exits non-zero on any
# finding (crash, hang, leak, sanitizer report, broken promise), whose input is kept in
# build-fuzz/findings/<harness>/.
# Usage: fuzz/run.sh SECONDS [harness ...]
#   FUZZ_RUNS=N also stops a harness after N inputs; FUZZ_FORK=N runs N worker processes per
#   harness (libFuzzer's fork mode, for the slow harnesses); FUZZ_DIR=build-fuzz-X builds elsewhere.
set -u
cd "$(dirname "$0")/.." || exit 1
seconds=${1:?usage: fuzz/run.sh SECONDS [harness ...]}
shift
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(save_load dat_record tool_table script_record floor_table wave midi sjis settings_file)
dir=${FUZZ_DIR:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset fuzz -B "$dir" >/dev/null || exit 1  # CMakePresets.json; -B for FUZZ_DIR
cmake --build "$dir" --target fuzz_harnesses -j "$jobs" >"$dir/fuzz-build.log" 2>&1 || { tail -40 "$dir/fuzz-build.log"; exit 1; }

# Leak checking needs ptrace-like access to the process's own threads, which some containers
# forbid; without it every run would end in a LeakSanitizer error.
leaks=1
if "$dir/fuzz/fuzz_midi" -runs=1 -detect_leaks=1 </dev/null 2>&1 | grep -q "LeakSanitizer has encountered a fatal error"; then
    echo "fuzz/run.sh: LeakSanitizer cannot run here; leak checking is off" >&2
    leaks=0
fi
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=$leaks"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/veldran-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
runs_flag=()
[ -n "${FUZZ_RUNS:-}" ] && runs_flag=(-runs="$FUZZ_RUNS")
[ -n "${FUZZ_FORK:-}" ] && runs_flag+=(-fork="$FUZZ_FORK")
for h in "${harnesses[@]}"; do
    rm -rf "$dir/findings/$h"  # the findings of an earlier run
    mkdir -p "$scratch/$h/corpus" "$scratch/$h/work" "$dir/findings/$h"
    cp fuzz/corpus/"$h"/* "$scratch/$h/corpus/" 2>/dev/null
    cp fuzz/regressions/"$h"_* "$scratch/$h/corpus/" 2>/dev/null  # what was found once is tried again
    # Run inside a scratch folder: whatever a parser might write stays there.
    (cd "$scratch/$h/work" &&
     exec "$OLDPWD/$dir/fuzz/fuzz_$h" "$scratch/$h/corpus" -max_total_time="$seconds" "${runs_flag[@]}" \
          -timeout=10 -rss_limit_mb=2048 -detect_leaks=$leaks -print_final_stats=1 \
          -artifact_prefix="$OLDPWD/$dir/findings/$h/") >"$scratch/$h.log" 2>&1 &
    echo $! >"$scratch/$h.pid"
done

status=0
printf '%-14s %12s %8s  %s\n' harness inputs seconds result
for h in "${harnesses[@]}"; do
    wait "$(cat "$scratch/$h.pid")"
    rc=$?
    inputs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$h.log" | tail -1 | awk '{print $2}')
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$scratch/$h.log" | tail -1 | awk '{print $5}')
    if [ -n "${FUZZ_FORK:-}" ]; then  # fork mode reports "#N: cov: ..." lines and "exiting: R time: Ss"
        inputs=$(grep -o '^#[0-9]*: cov' "$scratch/$h.log" | tail -1 | tr -dc '0-9')
        took=$(grep -o 'exiting: [0-9]* time: [0-9]*s' "$scratch/$h.log" | tail -1 | awk '{print $4}' | tr -d s)
    fi
    result=ok
    if [ $rc -ne 0 ]; then
        result="FINDING (exit $rc), log: $dir/findings/$h/log.txt"
        cp "$scratch/$h.log" "$dir/findings/$h/log.txt"
        status=1
    fi
    printf '%-14s %12s %8s  %s\n' "$h" "${inputs:-?}" "${took:-?}" "$result"
done
exit $status
