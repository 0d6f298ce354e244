#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/, replays each target's
# committed corpus, then fuzzes each for a short while. Any property violation,
# sanitizer report, crash, leak or timeout fails the script, and the input
# that did it is left in build-fuzz/artifacts/<target>/.
#
# fuzz_extended holds the software arithmetic to the x87 one class of
# operations at a time (FUZZ_EXTENDED_CLASS), each class for the time given.
#
# Usage: fuzz/run.sh [seconds per target]   (default 20; 0 only replays)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-20}}"
build=build-fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The targets and the longest input each is given, as fuzz/CMakeLists.txt
# lists them.
declare -A max_len=()
plan=()
while read -r target length; do
    max_len[$target]=$length
    if [ "$target" = fuzz_extended ]; then
        for class in add mul div round compare convert core; do
            plan+=("fuzz_extended:$class")
        done
    else
        plan+=("$target")
    fi
done <"$build/fuzz/targets.txt"

status=0
for run in "${plan[@]}"; do
    target="${run%%:*}"
    class="${run#*:}"; [ "$class" != "$run" ] || class=""
    export FUZZ_EXTENDED_CLASS="$class"
    seeds="fuzz/corpus/$target"
    work="$build/corpus/$run"
    artifacts="$build/artifacts/$run"
    log="$build/logs/$run.log"
    mkdir -p "$work" "$artifacts" "$(dirname "$log")"
    options=(-artifact_prefix="$artifacts/" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048
             -print_final_stats=1)

    # Every committed input once, then fresh inputs (kept in the build tree,
    # never in the committed corpus) for the time given.
    if ! "$build/fuzz/$target" "${options[@]}" -runs=0 "$seeds" >"$log" 2>&1; then
        echo "FAIL $run: replaying $seeds"; tail -n 40 "$log"; status=1; continue
    fi
    if [ "$seconds" -gt 0 ]; then
        if ! "$build/fuzz/$target" "${options[@]}" -max_total_time="$seconds" "$work" "$seeds" >>"$log" 2>&1; then
            echo "FAIL $run: fuzzing found a fault"; tail -n 40 "$log"; status=1; continue
        fi
    fi
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
    echo "ok   $run: ${runs:-?} runs in ${seconds}s, $cov, corpus $(ls "$seeds" | wc -l) seeds"
done
exit "$status"
