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

wine_ui_wine "$exe" >/dev/null 2>&1 & pid=$!
wine_ui_focus_window || { echo "smoke: no window"; exit 1; }
wine_ui_extract_1000_20

texts=$(wine_ui_texts "$probe" "$(wine_ui_winepath -w "$exe")") || { echo "$texts"; echo "smoke: probe failed"; exit 1; }
status=0
wine_ui_check_extraction "$texts" | sed 's/^/smoke: /' || status=1
for want in "Static|hidden|Сумма, руб." "Static|hidden|Сумма без НДС прописью"; do
    grep -qxF "$want" <<<"$texts" || { echo "smoke: missing \"$want\""; status=1; }
done
[ $status -eq 0 ] || echo "$texts"

# The amount field again, emptied: Ctrl+A selects nothing, Ctrl+V pastes
# nothing, Shift+Insert pastes.
xdotool key shift+Tab shift+Tab End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 12
xdotool key ctrl+a
xdotool type --delay 50 5
printf 77 | xclip -selection clipboard
xdotool key ctrl+v ctrl+x ctrl+z
sleep 0.3
texts=$(wine_ui_texts "$probe" "$(wine_ui_winepath -w "$exe")") || true
grep -qxF "Edit|shown|125" <<<"$texts" || { echo "smoke: after 12, Ctrl+A, 5, Ctrl+V, Ctrl+X, Ctrl+Z the amount is not 125:"; grep '^Edit' <<<"$texts"; status=1; }
xdotool key shift+Insert
sleep 0.3
texts=$(wine_ui_texts "$probe" "$(wine_ui_winepath -w "$exe")") || true
grep -qxF "Edit|shown|12577" <<<"$texts" || { echo "smoke: Shift+Insert did not paste 77:"; grep '^Edit' <<<"$texts"; status=1; }

xdotool key ctrl+q
code=0
wait $pid || code=$?
[ $code -eq 0 ] || { echo "smoke: exit code $code after Ctrl+Q"; status=1; }
[ $status -eq 0 ] && echo "smoke: ok"
exit $status
