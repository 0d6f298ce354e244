#!/usr/bin/env bash
# The built program at QT_SCALE_FACTOR 1.5 and 2: its window on the X server
# is that many times the size it has at 96 dpi, menu bar included.
# Usage: tools/xserver_run.sh --screen WxH hidpi_window_size.sh PATH_TO_TAVRELO
set -euo pipefail
program=$1
. "$(dirname "$0")/../tools/wait_until.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null || true' EXIT

wid=
mapped() {
    wid=$(xdotool search --onlyvisible --pid "$app" --name '^Расчет НДС$' 2>/dev/null | head -n 1) || true
    [ -n "$wid" ]
}

# Sets WIDTH and HEIGHT to the window's size.
size() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# The window's size is within a pixel of $1 x $2 (Qt rounds a scaled window
# to whole pixels, either way).
size_near() {
    size
    [ $((WIDTH - $1)) -ge -1 ] && [ $((WIDTH - $1)) -le 1 ] && [ $((HEIGHT - $2)) -ge -1 ] && [ $((HEIGHT - $2)) -le 1 ]
}

# Starts the program at the scale $1 and waits for its main window: Qt gives
# the X window its laid-out size before it maps it. With $2 and $3, waits
# until the window is that size within a pixel. Sets WIDTH and HEIGHT.
window_size() {
    QT_SCALE_FACTOR=$1 "$program" >/dev/null 2>&1 &
    app=$!
    # Polled rather than `xdotool search --sync`: a query that meets one of
    # Qt's short-lived helper windows fails, and --sync gives up on it.
    wait_until 90 mapped || fail "no window at scale $1"
    if [ $# -eq 3 ]; then
        wait_until 30 size_near "$2" "$3" || true
    else
        size
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

window_size 1
width=$WIDTH
height=$HEIGHT
[ "$width" -gt 0 ] && [ "$height" -gt 0 ] || fail "96-dpi size ${width}x${height}"
for scale in 1.5 2; do
    ew=$(awk -v s="$scale" -v n="$width" 'BEGIN { printf "%d", s * n + 0.5 }')
    eh=$(awk -v s="$scale" -v n="$height" 'BEGIN { printf "%d", s * n + 0.5 }')
    window_size "$scale" "$ew" "$eh"
    w=$WIDTH
    h=$HEIGHT
    [ $((w - ew)) -ge -1 ] && [ $((w - ew)) -le 1 ] && [ $((h - eh)) -ge -1 ] && [ $((h - eh)) -le 1 ] \
        || fail "at scale $scale the window is ${w}x${h}, not ${scale} x ${width}x${height}"
    echo "scale $scale: ${w}x${h} = $scale x ${width}x${height}"
done
