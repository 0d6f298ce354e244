#!/usr/bin/env bash
# How fast the calculator opens, next to its peers: for each program, the
# time from exec to its main window mapped and then painted on an X server,
# its peak resident memory and the processor time it used (all its threads)
# over its start and the half second after. Measured, interleaved, for
#   tavrelo      the calculator (Release build),
#   floor        bench/startup_floor.cpp, the same controls in plain Qt,
#   galculator   and speedcrunch, two desktop calculators of Debian.
# Each round runs every program once, each round in a rotated order, after
# one round of warming up that is thrown away. The machine this runs on may
# be busy with other work, which slows whole stretches of rounds; so the
# comparisons are paired: within each round the calculator's time is divided
# by the other program's, and the table gives the median of those per-round
# ratios with their smallest and largest, next to the plain medians.
#
# bench/window_waiter starts each program itself and reads its memory and
# processor time from the kernel (wait4) when it ends; nothing else runs in
# between.
#
# The X server comes from tools/xserver_run.sh: an Xvfb that picks its own
# display, a private session bus and the AT-SPI bus on it, as a desktop has
# them. Every program sees that same environment; none is told that a screen
# reader listens (QT_LINUX_ACCESSIBILITY_ALWAYS_ON is dropped), as on a
# desktop without one. GTK's bridge joins the AT-SPI bus in any case; Qt's
# only asks whether a screen reader is on.
#
# The warming-up round matters to the GTK peer as well: its first start on
# an X server probes OpenGL and caches the visuals it found on the root
# window (GDK_VISUALS), as the first GTK program of a desktop session does;
# a start without that cache loads the OpenGL driver, LLVM and all, and
# galculator then takes about 85 MiB instead of 30.
#
# Usage: bench/startup.sh [ROUNDS] [NAME=PROGRAM ...]
#   ROUNDS          default 31
#   NAME=PROGRAM    more programs to measure alongside, such as another
#                   build of the calculator: before=/path/to/tavrelo
# BENCH_BUILD names the build folder (default build-bench, a Release build);
# BENCH_PEERS the peers to run (default "galculator speedcrunch"), and
# BENCH_SETTLE how long each program stays up after its first paint (default
# 500 ms), the span that its peak memory covers.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    rounds=31
    extra=()
    for arg in "$@"; do
        case $arg in
            *=*) extra+=("${arg%%=*}=$(realpath "${arg#*=}")") ;;
            *) rounds=$arg ;;
        esac
    done
    cd "$(dirname "$0")/.."

    . tools/deps.sh
    # The peers are installed for this comparison only; nothing else uses them.
    ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev libx11-dev libxdamage-dev \
        xvfb x11-utils dbus at-spi2-core galculator speedcrunch

    build=${BENCH_BUILD:-build-bench}
    cmake --preset bench -B "$build" >/dev/null
    cmake --build "$build" --target tavrelo startup_floor window_waiter >/dev/null

    # A clean session: no settings of the caller's desktop leak in.
    for var in $(env | sed -n 's/^\(QT_[A-Z_]*\|GTK_[A-Z_]*\|GDK_[A-Z_]*\|XDG_[A-Z_]*\|DBUS_[A-Z_]*\|AT_SPI[A-Z_]*\|WAYLAND_DISPLAY\|DISPLAY\)=.*/\1/p'); do
        unset "$var"
    done
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    # Everything the measurement runs (X server, buses, waiter, programs)
    # runs at a raised priority where the script may raise it, so that other
    # work on the machine, such as compilers, takes little time from it. The
    # kernel shares the processors between sessions first (autogroups), so
    # the measurement gets a session of its own with the priority raised.
    set +e
    HOME=$home setsid --wait bash -c '
        echo -15 >/proc/self/autogroup 2>/dev/null
        nice -n -15 true 2>/dev/null && exec nice -n -15 "$@"
        exec "$@"' priority tools/xserver_run.sh "$0" --inside "$rounds" "$(realpath "$build")" "${extra[@]}"
    status=$?
    set -e
    exit "$status"
fi

# Inside the X server of tools/xserver_run.sh.
shift
rounds=$1
build=$2
shift 2
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM
# The AT-SPI bus started in a session of its own: the same priority for it.
for proc in /proc/[0-9]*; do
    [ "$(cat "$proc/autogroup" 2>/dev/null | cut -d' ' -f3)" = 0 ] || continue
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" || continue
    echo -15 >"$proc/autogroup" 2>/dev/null || true
done
export XDG_SESSION_TYPE=x11
waiter=$build/bench/window_waiter

names=(tavrelo floor)
commands=("$build/app/tavrelo" "$build/bench/startup_floor")
for named in "$@"; do
    names+=("${named%%=*}")
    commands+=("${named#*=}")
done
for peer in ${BENCH_PEERS-galculator speedcrunch}; do
    if command -v "$peer" >/dev/null; then
        names+=("$peer")
        commands+=("$(command -v "$peer")")
    fi
done

# The programs run in Russian where the system has it; the script's own
# arithmetic stays in the C locale.
locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && locale=ru_RU.UTF-8
export LC_ALL=C

results=$(mktemp)
trap 'rm -f "$results"' EXIT

load_before=$(cut -d' ' -f1 /proc/loadavg)
count=${#names[@]}
for ((round = 0; round <= rounds; round++)); do
    for ((k = 0; k < count; k++)); do
        i=$(((round + k) % count))
        # "map_ms paint_ms peak_rss_kib cpu_ms", or nothing when the window
        # never came.
        line=$(LC_ALL=$locale "$waiter" --settle "${BENCH_SETTLE:-500}" "${commands[$i]}" 2>/dev/null) || line=
        # Round 0 warms the caches and writes the peers' first settings.
        [ "$round" -gt 0 ] && [ -n "$line" ] && echo "$round ${names[$i]} $line" >>"$results"
    done
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

# Median, smallest and largest of a column of numbers.
stats() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR) printf "%.*f %.*f %.*f\n", p, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, p, v[1], p, v[NR] }' p="$1"
}
# Column c (3 mapped, 4 painted, 5 RSS, 6 CPU) of program n, one per round.
column_of() { awk -v n="$1" -v c="$2" '$2 == n { print $c }' "$results"; }
# Per round in which both ran: program a's column c divided by program b's.
ratios() {
    awk -v a="$1" -v b="$2" -v c="$3" '$2 == a { x[$1] = $c } $2 == b { y[$1] = $c }
        END { for (r in x) if ((r in y) && y[r] > 0) print x[r] / y[r] }' "$results"
}

echo
echo "Start-up, $rounds interleaved rounds, Xvfb 1280x1024x24 with a session bus and the AT-SPI bus,"
echo "load average $load_before → $load_after, $(nproc) cores, priority: $(cut -d' ' -f2- /proc/self/autogroup), $(nice) in it"
echo
echo "| program | runs | mapped, ms | painted, ms | painted, min–max | peak RSS, MiB | CPU, ms |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for name in "${names[@]}"; do
    runs=$(column_of "$name" 3 | wc -l)
    [ "$runs" -gt 0 ] || { echo "| $name | 0 | – | – | – | – | – |"; continue; }
    read -r map _ _ < <(column_of "$name" 3 | stats 1)
    read -r paint low high < <(column_of "$name" 4 | stats 1)
    read -r rss _ _ < <(column_of "$name" 5 | stats 0)
    read -r cpu _ _ < <(column_of "$name" 6 | stats 1)
    printf "| %s | %d | %s | %s | %s–%s | %.1f | %s |\n" "$name" "$runs" "$map" "$paint" "$low" "$high" \
        "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$cpu"
done

echo
echo "Paired: per round, the first program's time divided by the second's; median (min–max) over the rounds."
echo
echo "| pair | rounds | mapped | painted |"
echo "|---|---:|---:|---:|"
declare -A paired
pair() {
    local n map map_low map_high paint paint_low paint_high
    n=$(ratios "$1" "$2" 4 | wc -l)
    [ "$n" -gt 0 ] || return 0
    read -r map map_low map_high < <(ratios "$1" "$2" 3 | stats 3)
    read -r paint paint_low paint_high < <(ratios "$1" "$2" 4 | stats 3)
    paired[$1/$2]="$map $paint"
    printf "| %s / %s | %d | %s (%s–%s) | %s (%s–%s) |\n" "$1" "$2" "$n" \
        "$map" "$map_low" "$map_high" "$paint" "$paint_low" "$paint_high"
}
for reference in floor galculator; do
    for name in "${names[@]}"; do
        case $name in floor | galculator | speedcrunch) ;; *) pair "$name" "$reference" ;; esac
    done
done
# The calculator next to each other build given on the command line.
for named in "$@"; do
    pair tavrelo "${named%%=*}"
done

echo
goal() { printf "%-64s %s\n" "$1" "$(awk "BEGIN { if ($2) print \"met\"; else print \"NOT met\" }")"; }
if [ -n "${paired[tavrelo/floor]:-}" ]; then
    read -r map paint <<<"${paired[tavrelo/floor]}"
    goal "time to window <= 1.00 x the floor's (mapped $map x, painted $paint x)" "$map <= 1.00 && $paint <= 1.00"
fi
if [ -n "${paired[tavrelo/galculator]:-}" ]; then
    read -r map paint <<<"${paired[tavrelo/galculator]}"
    goal "time to window <= 0.65 x galculator's (mapped $map x, painted $paint x)" "$map <= 0.65 && $paint <= 0.65"
fi
