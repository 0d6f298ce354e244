#!/usr/bin/env bash
# Times one whole command (bench/bench_command.cpp: read, compute, format,
# words) with this checkout's core against the core of another revision,
# both built with that revision's own flags (the bench preset) and the same
# timing program, run alternately RUNS times; prints both medians and the
# paired per-run ratio this / REV, median (min-max).
#
# Usage: bench/against_revision.sh REV [RUNS]   (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:?usage: bench/against_revision.sh REV [RUNS]}
runs=${2:-21}
work=$(mktemp -d)
trap 'git worktree remove --force "$work/old" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

git worktree add -q --detach "$work/old" "$rev"
for tree in "$PWD" "$work/old"; do
    (cd "$tree" && cmake --preset bench >/dev/null && cmake --build --preset bench --target calc >/dev/null)
done
build() {  # TREE OUTPUT
    c++ -std=c++20 -O2 -I"$1" bench/bench_command.cpp "$1/build-bench/calc/libcalc.a" -o "$2"
}
build "$PWD" "$work/new"
build "$work/old" "$work/old_command"

# Alternating which goes first, so that neither always runs on a warmer
# machine.
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        new=$("$work/new"); old=$("$work/old_command")
    else
        old=$("$work/old_command"); new=$("$work/new")
    fi
    echo "$new $old"
done | python3 -c '
import statistics, sys
pairs = [tuple(map(float, line.split())) for line in sys.stdin]
ratios = sorted(n / o for n, o in pairs)
print(f"whole command, ns: this {statistics.median(n for n, _ in pairs):.1f}, "
      f"'"$rev"' {statistics.median(o for _, o in pairs):.1f}; "
      f"ratio {statistics.median(ratios):.3f} ({ratios[0]:.3f}-{ratios[-1]:.3f}) over {len(pairs)} paired runs")
'
