#!/usr/bin/env bash
# A quick look at tavrelo.exe under Wine on a fresh X server with a window
# manager: the window opens, Enter, Enter, Enter from typed 1000 and 20 runs
# the extraction, the panel shows its numbers and words, the menu holds the
# core's texts, and Ctrl+Q ends the program with exit code 0.
# Usage: smoke.sh TAVRELO_EXE SMOKE_PROBE_EXE   (run by tools/xserver_run.sh --wm)
set -euo pipefail
exe=$1 probe=$2
. "$(dirname "$0")/wine_ui.sh"

trap 'wine_ui_prefix_down' EXIT
wine_ui_prefix_up

wine_ui_wine "$exe" >/dev/null 2>&1 & pid=$!
wine_ui_focus_window || { echo "smoke: no window"; exit 1; }
wine_ui_extract_1000_20

texts=$(wine_ui_texts "$probe" "$(winepath -w "$exe")") || { echo "$texts"; echo "smoke: probe failed"; exit 1; }
status=0
wine_ui_check_extraction "$texts" | sed 's/^/smoke: /' || status=1
for want in "Static|hidden|Сумма, руб." "Static|hidden|Сумма без НДС прописью"; do
    grep -qxF "$want" <<<"$texts" || { echo "smoke: missing \"$want\""; status=1; }
done
[ $status -eq 0 ] || echo "$texts"

xdotool key ctrl+q
code=0
wait $pid || code=$?
[ $code -eq 0 ] || { echo "smoke: exit code $code after Ctrl+Q"; status=1; }
[ $status -eq 0 ] && echo "smoke: ok"
exit $status
