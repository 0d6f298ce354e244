#!/usr/bin/env bash
# Photographs the Windows program under Wine for docs/windows.md: the main window
# after "Выделить НДС" with 1000 at 20 %, the About and the Help window, and
# the main window at 150 % (144 dpi). Writes docs/windows-*.png.
#
# Usage: tools/xserver_run.sh --wm resources/windows_screenshots.sh build-windows/windows/tavrelo.exe
# (after `cmake --build --preset windows`, which also makes the program's
# probe, smoke_probe.exe, beside it: it tells when the window takes keys and
# shows the result).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: windows_screenshots.sh TAVRELO_EXE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
probe=$(dirname "$program")/smoke_probe.exe
[ -f "$probe" ] || { echo "windows_screenshots.sh: no $probe; build the windows preset whole" >&2; exit 2; }
docs=$here/../docs
. "$here/../tools/deps.sh"
ensure_locales ru_RU  # the prefix's language, as the tests run it
. "$here/../tests/windows/wine_ui.sh"
trap wine_ui_prefix_down EXIT
wine_ui_prefix_up
exe_path=$(wine_ui_winepath -w "$program")

# The frame of the window named $2 as openbox draws it.
shoot() {
    local id= frame
    for _ in $(seq 40); do
        id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && break
        sleep 0.25
    done
    sleep 1.5
    frame=$(xwininfo -id "$id" -children | awk '/Parent window id/ {print $4}')
    [ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] || frame=$id
    import -window "$frame" "$1"
    echo "$1: $(identify -format '%wx%h' "$1")"
}

at_dpi() {
    wine_ui_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wine_ui_settle 30 || true
}

at_dpi 96
wine_ui_wine "$program" & pid=$!
wine_ui_focus_window "$probe" "$exe_path"
wine_ui_extract_1000_20 "$probe" "$exe_path"
shoot "$docs/windows-main-window.png" "Расчет НДС"
xdotool key F10
shoot "$docs/windows-about.png" "О калькуляторе НДС"
xdotool key Escape
sleep 1
xdotool key F1
shoot "$docs/windows-help.png" "О работе с калькулятором"
xdotool key Escape
sleep 0.5
xdotool key ctrl+q
wait "$pid" || true

at_dpi 144
wine_ui_wine "$program" & pid=$!
wine_ui_focus_window "$probe" "$exe_path"
wine_ui_extract_1000_20 "$probe" "$exe_path"
shoot "$docs/windows-main-window-150.png" "Расчет НДС"
xdotool key ctrl+q
wait "$pid" || true
