#!/usr/bin/env bash
# End to end: the built program on a real X server, driven by the keyboard as
# a person would, read back through the clipboard. Runs under tools/xserver_run.sh,
# which provides the 1280x1024 X server.
# Usage: tools/xserver_run.sh e2e_xvfb.sh PATH_TO_TAVRELO
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
}
trap cleanup EXIT

LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
app=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Расчет НДС$' | head -n 1) \
    || fail "the main window did not appear"
[ "$(xdotool getwindowname "$wid")" = "Расчет НДС" ] || fail "window title"

# Centred on the 1280x1024 screen (no window manager, so no frame).
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" -eq $(((1280 - WIDTH) / 2)) ] || fail "left edge $X for width $WIDTH is not centred"
[ "$Y" -eq $(((1024 - HEIGHT) / 2)) ] || fail "top edge $Y for height $HEIGHT is not centred"
[ "$WIDTH" -eq 828 ] || fail "width $WIDTH"

xdotool windowfocus --sync "$wid"
# Qt makes the window active on the focus event; give a slow (sanitized)
# build time to handle it before the first key.
sleep 1
xdotool type --delay 30 "1000"
xdotool key Return
xdotool type --delay 30 "20"
xdotool key Return Return
sleep 0.5
# From "Выделить НДС" on: "Начислить НДС", then the three words boxes from
# the lowest up; the VAT in words is the last.
xdotool key Tab Tab Tab Tab ctrl+a ctrl+c
sleep 0.5
copied=$(timeout 5 xclip -o -selection clipboard)
[ "$copied" = "сто шестьдесят шесть рублей 67 копеек" ] || fail "clipboard holds '$copied'"

xdotool key ctrl+q
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Ctrl+Q did not end the program"
set +e
wait "$app"
code=$?
set -e
app=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "e2e: 1 passed, 0 failed"
