#!/usr/bin/env bash
# How fast the Windows program opens under Wine, next to its floor: the time
# from exec to its main window mapped and then painted on an X server, for
#   tavrelo   the Win32 program (build-windows/windows/tavrelo.exe, or the
#             program given on the command line),
#   floor     bench/windows_floor.cpp, the same controls in plain Win32.
# Each round runs each program once, in an order rotated each round, after one
# round of warming up that is thrown away. The comparison is paired: within each
# round the program's time is divided by the floor's, and the script gives
# the median of those ratios with their smallest and largest, next to the
# plain medians; and the stripped sizes of the .exe files. With before=OLD.exe
# an older build runs in the same rounds, and its ratios are given too.
#
# bench/window_waiter (Xlib and DAMAGE, the Linux start-up benchmark's) starts
# each program itself and times it; the program is Wine's process, started
# directly (wine PROGRAM.exe). Everything runs on one Xvfb of
# tools/xserver_run.sh without a window manager, in one Wine prefix of
# tools/wine_prefix.sh whose desktop and services are up before the first
# round: what is timed is the program's own start in a running Wine session,
# as on a desktop where Wine is already in use.
#
# Usage: bench/wine_startup.sh [ROUNDS] [PROGRAM.exe] [before=OLD.exe]
#   ROUNDS        default 21
#   before=OLD.exe  another build of the program, run in the same rounds
#                 (its ratio to the floor, and the program's to it)
#   PROGRAM.exe   default build-windows/windows/tavrelo.exe; while that is
#                 not built, the floor is measured against itself (a check of
#                 the bench: the ratio must come out near 1)
# BENCH_SETTLE: how long each program stays up after its first paint
# (default 300 ms).
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    rounds=21
    program=
    before=
    for arg in "$@"; do
        case $arg in
            before=*) before=$(realpath "${arg#before=}") ;;
            *.exe) program=$(realpath "$arg") ;;
            *) rounds=$arg ;;
        esac
    done
    cd "$(dirname "$0")/.."
    . tools/deps.sh
    ensure_packages "${WINDOWS_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" libx11-dev libxdamage-dev

    cmake --preset windows >/dev/null
    cmake --build --preset windows >/dev/null
    # The waiter is a Linux program: the bench preset builds it.
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target window_waiter >/dev/null
    floor=$PWD/build-windows/bench/startup_floor.exe
    if [ -z "$program" ]; then
        program=$PWD/build-windows/windows/tavrelo.exe
        [ -f "$program" ] || { echo "no tavrelo.exe built: the floor against itself"; program=$floor; }
    fi
    [ -f "$program" ] || { echo "wine_startup.sh: no $program" >&2; exit 2; }
    [ -z "$before" ] || [ -f "$before" ] || { echo "wine_startup.sh: no $before" >&2; exit 2; }
    exec tools/xserver_run.sh --no-atspi tools/wine_prefix.sh run -- \
        "$0" --inside "$rounds" "$PWD/build-bench/bench/window_waiter" "$program" "$floor" ${before:+"$before"}
fi

# Inside the X server, in the run's Wine prefix.
shift
rounds=$1 waiter=$2 program=$3 floor=$4 before=${5:-}
locale=$(cat "$WINEPREFIX/tavrelo-locale")
names=(tavrelo floor)
commands=("$program" "$floor")
[ "$program" = "$floor" ] && names[0]=floor_again
[ -n "$before" ] && { names+=(before); commands+=("$before"); }
count=${#names[@]}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
load_before=$(cut -d' ' -f1 /proc/loadavg)
for ((round = 0; round <= rounds; round++)); do
    for ((k = 0; k < count; k++)); do
        i=$(((round + k) % count))
        # "map_ms paint_ms peak_rss_kib cpu_ms", or nothing when no window
        # came.
        line=$(LANG=$locale LC_ALL=$locale "$waiter" --settle "${BENCH_SETTLE:-300}" --timeout 30000 \
            wine "${commands[$i]}" 2>/dev/null) || line=
        [ "$round" -gt 0 ] && [ -n "$line" ] && echo "$round ${names[$i]} $line" >>"$results"
        # The waiter has reaped the program; its windows leave the server
        # a moment later.
        sleep 0.2
    done
done
load_after=$(cut -d' ' -f1 /proc/loadavg)
export LC_ALL=C

stats() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR) printf "%.*f %.*f %.*f\n", p, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, p, v[1], p, v[NR] }' p="$1"
}
column_of() { awk -v n="$1" -v c="$2" '$2 == n { print $c }' "$results"; }
ratios() {
    awk -v a="$1" -v b="$2" -v c="$3" '$2 == a { x[$1] = $c } $2 == b { y[$1] = $c }
        END { for (r in x) if ((r in y) && y[r] > 0) print x[r] / y[r] }' "$results"
}

echo
echo "Start-up under Wine $(wine --version 2>/dev/null), $rounds paired rounds, Xvfb 1280x1024x24, no window manager,"
echo "load average $load_before → $load_after, $(nproc) cores"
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
n=$(ratios "${names[0]}" floor 4 | wc -l)
if [ "$n" -gt 0 ]; then
    read -r map map_low map_high < <(ratios "${names[0]}" floor 3 | stats 3)
    read -r paint paint_low paint_high < <(ratios "${names[0]}" floor 4 | stats 3)
    echo "Paired, per round ${names[0]} / floor over $n rounds: mapped $map ($map_low–$map_high)," \
        "painted $paint ($paint_low–$paint_high)"
    if [ "$count" -gt 2 ]; then
        read -r paint paint_low paint_high < <(ratios before floor 4 | stats 3)
        echo "Paired, per round before / floor: painted $paint ($paint_low–$paint_high)"
        read -r paint paint_low paint_high < <(ratios "${names[0]}" before 4 | stats 3)
        echo "Paired, per round ${names[0]} / before: painted $paint ($paint_low–$paint_high)"
    fi
else
    echo "No round in which both programs opened a window."
fi

echo
stripped=$(mktemp)
for ((i = 0; i < count; i++)); do
    x86_64-w64-mingw32-strip -o "$stripped" "${commands[$i]}"
    echo "${names[$i]}: $(basename "${commands[$i]}") $(stat -c %s "$stripped") bytes stripped"
done
rm -f "$stripped"
[ "$n" -gt 0 ]
