#!/usr/bin/env bash
# The built program at QT_SCALE_FACTOR 1.5 and 2: its window on the X server
# is that many times the size it has at 96 dpi, menu bar included.
# Usage: tools/xserver_run.sh --screen WxH hidpi_window_size.sh PATH_TO_TAVRELO
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null || true' EXIT

# Sets WIDTH and HEIGHT to the size of the main window at the scale $1.
window_size() {
    QT_SCALE_FACTOR=$1 "$program" >/dev/null 2>&1 &
    app=$!
    # Polled rather than `xdotool search --sync`: a query that meets one of
    # Qt's short-lived helper windows fails, and --sync gives up on it.
    local wid=
    for _ in $(seq 200); do
        wid=$(xdotool search --onlyvisible --pid "$app" --name '^Расчет НДС$' 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window at scale $1"
    # The size the window settles at once it is painted.
    sleep 0.3
    local X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

window_size 1
width=$WIDTH
height=$HEIGHT
[ "$width" -gt 0 ] && [ "$height" -gt 0 ] || fail "96-dpi size ${width}x${height}"
for scale in 1.5 2; do
    window_size "$scale"
    w=$WIDTH
    h=$HEIGHT
    # Qt rounds a scaled window to whole pixels, either way.
    ew=$(awk -v s="$scale" -v n="$width" 'BEGIN { printf "%d", s * n + 0.5 }')
    eh=$(awk -v s="$scale" -v n="$height" 'BEGIN { printf "%d", s * n + 0.5 }')
    [ $((w - ew)) -ge -1 ] && [ $((w - ew)) -le 1 ] && [ $((h - eh)) -ge -1 ] && [ $((h - eh)) -le 1 ] \
        || fail "at scale $scale the window is ${w}x${h}, not ${scale} x ${width}x${height}"
    echo "scale $scale: ${w}x${h} = $scale x ${width}x${height}"
done
