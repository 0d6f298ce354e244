#!/usr/bin/env bash
# How fast the calculator opens, next to its peers: for each program, the
# time from exec to its main window mapped and then painted on an X server,
# and the peak resident memory (/usr/bin/time's %M) over its start and the
# half second after. Measured, interleaved, for
#   tavrelo      the calculator (Release build),
#   floor        bench/startup_floor.cpp, the same controls in plain Qt,
#   galculator   and speedcrunch, two desktop calculators of Debian.
# Each round runs every program once, each round in a rotated order, so that
# a busy moment on the machine falls on all of them alike; the table gives
# medians over the rounds, after one round of warming up that is thrown away.
#
# The X server is an Xvfb of its own, with a black root (window_waiter sees a
# window as painted once it no longer shows that black), a private session
# bus and the AT-SPI bus on it, as a desktop has them, and no screen reader.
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
set -euo pipefail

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
    xvfb x11-utils time dbus at-spi2-core galculator speedcrunch

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tavrelo startup_floor window_waiter >/dev/null
waiter=$build/bench/window_waiter

names=(tavrelo floor)
commands=("$build/app/tavrelo" "$build/bench/startup_floor")
for named in "${extra[@]}"; do
    names+=("${named%%=*}")
    commands+=("${named#*=}")
done
for peer in galculator speedcrunch; do
    if command -v "$peer" >/dev/null; then
        names+=("$peer")
        commands+=("$(command -v "$peer")")
    fi
done

work=$(mktemp -d)
xvfb=
bus=
launcher=
cleanup() {
    [ -n "$launcher" ] && kill -- "-$launcher" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A clean session: no settings of the caller's desktop leak in.
for var in $(env | sed -n 's/^\(QT_[A-Z_]*\|GTK_[A-Z_]*\|GDK_[A-Z_]*\|XDG_[A-Z_]*\|DBUS_[A-Z_]*\|AT_SPI[A-Z_]*\)=.*/\1/p'); do
    unset "$var"
done
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The programs run in Russian where the system has it; the script's own
# arithmetic stays in the C locale.
locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && locale=ru_RU.UTF-8
export LC_ALL=C

display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
done
export DISPLAY=":${display}"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

exec {info}< <(dbus-daemon --session --nofork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
read -r address <&"$info"
read -r bus <&"$info"
export DBUS_SESSION_BUS_ADDRESS=$address
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
sleep 0.5

# One run: "map_ms paint_ms rss_kib", or nothing when the window never came.
run() {
    local out
    out=$(LC_ALL=$locale "$waiter" --settle 500 /usr/bin/time -f %M -o "$work/rss" "$1" 2>/dev/null) || return 0
    echo "$out $(tail -n 1 "$work/rss")"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
results=$work/results
count=${#names[@]}
for ((round = 0; round <= rounds; round++)); do
    for ((k = 0; k < count; k++)); do
        i=$(((round + k) % count))
        line=$(run "${commands[$i]}")
        # Round 0 warms the caches and writes the peers' first settings.
        [ "$round" -gt 0 ] && [ -n "$line" ] && echo "${names[$i]} $line" >>"$results"
    done
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$results"; }

declare -A paint rss
echo
echo "Start-up, $rounds interleaved rounds, Xvfb 1280x1024x24, load average $load_before → $load_after, $(nproc) cores"
echo
echo "| program | runs | mapped, ms | painted, ms (median) | painted, ms (min–max) | peak RSS, MiB |"
echo "|---|---:|---:|---:|---:|---:|"
for name in "${names[@]}"; do
    runs=$(column_of "$name" 1 | wc -l)
    [ "$runs" -gt 0 ] || { echo "| $name | 0 | – | – | – | – |"; continue; }
    map=$(column_of "$name" 2 | median)
    paint[$name]=$(column_of "$name" 3 | median)
    low=$(column_of "$name" 3 | sort -n | head -n 1)
    high=$(column_of "$name" 3 | sort -n | tail -n 1)
    rss[$name]=$(column_of "$name" 4 | median)
    printf "| %s | %d | %s | %s | %s–%s | %.1f |\n" "$name" "$runs" "$map" "${paint[$name]}" "$low" "$high" \
        "$(awk -v k="${rss[$name]}" 'BEGIN { print k / 1024 }')"
done

echo
goal() { printf "%-58s %s\n" "$1" "$(awk "BEGIN { if ($2) print \"met\"; else print \"NOT met\" }")"; }
if [ -n "${paint[tavrelo]:-}" ] && [ -n "${paint[floor]:-}" ]; then
    goal "time to window <= the floor's (${paint[tavrelo]} vs ${paint[floor]} ms)" "${paint[tavrelo]} <= ${paint[floor]}"
fi
if [ -n "${paint[tavrelo]:-}" ] && [ -n "${paint[galculator]:-}" ]; then
    goal "time to window < 0.65 x galculator's ($(awk "BEGIN { printf \"%.2f\", ${paint[tavrelo]} / ${paint[galculator]} }") x)" \
        "${paint[tavrelo]} < 0.65 * ${paint[galculator]}"
    goal "peak memory < galculator's (${rss[tavrelo]} vs ${rss[galculator]} KiB)" "${rss[tavrelo]} < ${rss[galculator]}"
fi
