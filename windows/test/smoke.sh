#!/usr/bin/env bash
# A quick look at tavrelo.exe under Wine on a fresh X server with a window
# manager: the window opens, Enter, Enter, Enter from typed 1000 and 20 runs
# the extraction, the panel shows its numbers and words, the menu holds the
# core's texts, and Ctrl+Q ends the program with exit code 0.
# Usage: smoke.sh TAVRELO_EXE SMOKE_PROBE_EXE   (run by tools/xserver_run.sh --wm)
set -euo pipefail
exe=$1 probe=$2

export WINEPREFIX; WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=ru_RU.UTF-8
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w
# Debian's Wine does not find its own fonts (Tahoma, MS Sans Serif); without
# them it lays Cyrillic out in Liberation Sans, whose positioning data makes
# Wine 8's text layout fail inside edit controls ("значение").
cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"

wine "$exe" >/dev/null 2>&1 & pid=$!
window=
for _ in $(seq 120); do
    window=$(xdotool search --name "Расчет НДС" 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.25
done
[ -n "$window" ] || { echo "smoke: no window"; exit 1; }
# Keys sent before the window has the focus are lost.
for _ in $(seq 40); do
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ] && break
    xdotool windowactivate "$window" 2>/dev/null || true
    sleep 0.25
done
sleep 0.5
xdotool type --delay 50 1000
xdotool key Return
xdotool type --delay 50 20
xdotool key Return
xdotool key Return
sleep 1

texts=$(wine "$probe" "$(winepath -w "$exe")" 2>/dev/null | tr -d '\r') || { echo "$texts"; echo "smoke: probe failed"; exit 1; }
status=0
for want in "caption|Расчет НДС" "Edit|shown|1000" "Edit|shown|20" "Static|shown|166,67" "Static|shown|833,33" \
            "Edit|shown|сто шестьдесят шесть рублей 67 копеек" \
            "Edit|shown|восемьсот тридцать три рубля 33 копейки" "Edit|shown|одна тысяча рублей 00 копеек" \
            "Static|hidden|Сумма, руб." "Static|hidden|Сумма без НДС прописью"; do
    grep -qxF "$want" <<<"$texts" || { echo "smoke: missing \"$want\""; status=1; }
done
[ $status -eq 0 ] || echo "$texts"

xdotool key ctrl+q
code=0
wait $pid || code=$?
[ $code -eq 0 ] || { echo "smoke: exit code $code after Ctrl+Q"; status=1; }
[ $status -eq 0 ] && echo "smoke: ok"
exit $status
