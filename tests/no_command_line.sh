#!/usr/bin/env bash
# The program reads no command line, Qt's own options included: started with
# -reverse, -qwindowtitle, -stylesheet and -platform, it still opens its
# window on the X server it was given through the environment, under its own
# title, laid out left to right and drawn without the style sheet.
# Runs under tools/xserver_run.sh, which provides the X server and the AT-SPI
# bus (the window's labels are read back through it).
# Usage: tools/xserver_run.sh no_command_line.sh PATH_TO_TAVRELO
set -euo pipefail
program=$1
. "$(dirname "$0")/../tools/wait_until.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Were the style sheet read, every label would say "styled".
echo 'QLabel { qproperty-text: "styled"; }' >"$work/look.qss"

LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb "$program" -reverse -qwindowtitle Renamed \
    -stylesheet "$work/look.qss" -platform offscreen &
app=$!

# -platform offscreen would have kept the window off the X server, and
# -qwindowtitle would have renamed it.
wid=$(timeout "$(wait_deadline 90)" xdotool search --sync --onlyvisible --pid "$app" --name . | head -n 1) \
    || fail "no window on the X server: the -platform option was obeyed"
title=$(xdotool getwindowname "$wid")
[ "$title" = "Расчет НДС" ] || fail "the window is titled '$title'"

# The labels as a screen reader reads them: their own texts, not the style
# sheet's.
labels=$(/usr/bin/python3 - "$app" "$(wait_deadline 90)" <<'PY'
import sys, time
import pyatspi

pid = int(sys.argv[1])
deadline = time.monotonic() + int(sys.argv[2])

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        node = desktop.getChildAtIndex(i)
        try:
            if node is not None and node.get_process_id() == pid and node.childCount:
                return node
        except Exception:
            pass
    return None

def labels(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child.getRole() == pyatspi.ROLE_LABEL:
            yield child.name
        yield from labels(child)

while (app := application()) is None:
    if time.monotonic() > deadline:
        sys.exit("the program is not on the AT-SPI bus")
    time.sleep(0.1)
print("\n".join(labels(app.getChildAtIndex(0))))
PY
) || fail "could not read the window's labels over AT-SPI"
grep -qx "Сумма" <<<"$labels" || fail "no label reads 'Сумма'; the labels read: $(tr '\n' ',' <<<"$labels")"
grep -qx "styled" <<<"$labels" && fail "the style sheet given on the command line was loaded"

# Left to right, "Выход Ctrl+Q" is the menu bar's first item, at its left
# end; a click there ends the program with exit code 0. Mirrored (-reverse),
# the bar would hold nothing there.
xdotool mousemove --window "$wid" 15 10 click 1
ended() { ! kill -0 "$app" 2>/dev/null; }
wait_until 60 ended || fail "a click at the left end of the menu bar did not reach 'Выход Ctrl+Q': the layout is mirrored"
set +e
wait "$app"
code=$?
set -e
app=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "no_command_line: Qt's options on the command line changed nothing"
