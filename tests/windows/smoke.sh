#!/usr/bin/env bash
# A quick look at tavrelo.exe under Wine on a fresh X server with a window
# manager: the window opens, Enter, Enter, Enter from typed 1000 and 20 runs
# the extraction, the panel shows its numbers and words, the menu holds the
# core's texts, the amount field's Ctrl letters do nothing while Shift+Insert
# pastes, and Ctrl+Q ends the program with exit code 0.
# Usage: smoke.sh TAVRELO_EXE SMOKE_PROBE_EXE   (run by tools/xserver_run.sh --wm)
set -euo pipefail
exe=$1 probe=$2
. "$(dirname "$0")/wine_ui.sh"

trap 'wine_ui_prefix_down' EXIT
wine_ui_prefix_up

exe_path=$(wine_ui_winepath -w "$exe")
wine_ui_wine "$exe" >/dev/null 2>&1 & pid=$!
wine_ui_focus_window "$probe" "$exe_path" || { echo "smoke: no window"; exit 1; }
wine_ui_extract_1000_20 "$probe" "$exe_path"

texts=$(wine_ui_texts "$probe" "$exe_path") || { echo "$texts"; echo "smoke: probe failed"; exit 1; }
status=0
wine_ui_check_extraction "$texts" | sed 's/^/smoke: /' || status=1
for want in "Static|hidden|Сумма, руб." "Static|hidden|Сумма без НДС прописью"; do
    grep -qxF "$want" <<<"$texts" || { echo "smoke: missing \"$want\""; status=1; }
done
[ $status -eq 0 ] || echo "$texts"

# The amount field again, emptied: Ctrl+A selects nothing, Ctrl+V pastes
# nothing, Shift+Insert pastes. The Ctrl letters are to do nothing: a 0
# typed after them at the end, which the field always takes, shows that
# they have been handled, and is erased again.
xdotool key shift+Tab shift+Tab End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 12
xdotool key ctrl+a
xdotool type --delay 50 5
printf 77 | xclip -selection clipboard
xdotool key ctrl+v ctrl+x ctrl+z End 0
if ! wait_until 60 wine_ui_shows "$probe" "$exe_path" 'Edit\|shown\|1250'; then
    echo "smoke: after 12, Ctrl+A, 5, Ctrl+V, Ctrl+X, Ctrl+Z and End, 0 the amount is not 1250:"
    wine_ui_texts "$probe" "$exe_path" | grep '^Edit'
    status=1
fi
xdotool key BackSpace shift+Insert
if ! wait_until 60 wine_ui_shows "$probe" "$exe_path" 'Edit\|shown\|12577'; then
    echo "smoke: Shift+Insert did not paste 77:"
    wine_ui_texts "$probe" "$exe_path" | grep '^Edit'
    status=1
fi

xdotool key ctrl+q
code=0
wait $pid || code=$?
[ $code -eq 0 ] || { echo "smoke: exit code $code after Ctrl+Q"; status=1; }
[ $status -eq 0 ] && echo "smoke: ok"
exit $status
