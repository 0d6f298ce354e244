#!/usr/bin/env bash
# tavrelo.exe at 96, 144 and 192 dpi under Wine: the main window after an
# extraction (its result labels hold numbers then, which are checked), and at
# 144 dpi the About and Help windows too, measured by dpi_probe.exe from
# inside the program: every control at its place and size from the core's
# tables, scaled, its text unclipped in its own font, inside its parent.
# With --windows7, Wine reports Windows 7 SP1 to the program
# (tests/windows/as_windows7.sh); the test build that finds none of the
# newer functions runs so.
# Usage: dpi.sh [--windows7] TAVRELO_EXE DPI_PROBE_EXE SMOKE_PROBE_EXE [DPI...]
#        (run by tools/xserver_run.sh --wm --screen 2560x1440: at 192 dpi the
#        main window is larger than 1280x1024)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows7=
[ "${1:-}" != --windows7 ] || { windows7=1; shift; }
exe=$1 probe=$2 texts_probe=$3
shift 3
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 144 192)
. "$here/wine_ui.sh"

trap 'wine_ui_prefix_down' EXIT
wine_ui_prefix_up
status=0
if [ -n "$windows7" ]; then
    "$here/as_windows7.sh" env LANG=$wine_ui_locale LC_ALL=$wine_ui_locale wine || exit 1
fi
exe_path=$(wine_ui_winepath -w "$exe")

# A window of the program's is shown, by its caption.
showing() {
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Waits for a window of the program's, shown, by its caption.
shown() {
    wait_until 60 showing "$1" && return 0
    echo "dpi: no window \"$1\""
    return 1
}

# Closes a dialog by Esc and waits until the main window has the keyboard
# again: the next key is the main window's.
close_dialog() {
    xdotool key Escape
    wait_until 60 not_showing "$1" || { echo "dpi $dpi: \"$1\" did not close by Esc"; status=1; }
    wait_until 60 wine_ui_window_active || { echo "dpi $dpi: the main window is not active after \"$1\""; status=1; }
}

not_showing() {
    ! showing "$1"
}

measure() {
    local out code=0
    out=$(wine_ui_wine "$probe" "$1" 2>&1 | tr -d '\r') || code=$?
    grep -v '^ok ' <<<"$out" | sed "s/^/dpi $dpi: /" || true
    [ $code -eq 0 ] || { echo "dpi $dpi: $1: probe exit code $code"; status=1; }
    [ -z "${DPI_VERBOSE:-}" ] || echo "$out"
}

for dpi in "${dpis[@]}"; do
    # What Windows' display settings write; Wine reads it when a program starts.
    wine_ui_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    wine_ui_wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    wine_ui_settle 120
    wine_ui_wine "$exe" >/dev/null 2>&1 & pid=$!
    wine_ui_focus_window "$texts_probe" "$exe_path" || { echo "dpi $dpi: no window"; status=1; continue; }
    wine_ui_extract_1000_20 "$texts_probe" "$exe_path"
    wine_ui_check_extraction "$(wine_ui_texts "$texts_probe" "$exe_path")" | sed "s/^/dpi $dpi: /" || status=1
    measure TfrmGlav
    grep -q "^ok TfrmGlav dpi $dpi\$" <<<"$(wine_ui_wine "$probe" TfrmGlav 2>/dev/null | tr -d '\r')" \
        || { echo "dpi $dpi: the main window is not at $dpi dpi"; status=1; }
    if [ $dpi -eq 144 ]; then
        xdotool key F10
        shown "О калькуляторе НДС" && measure TAboutCalc || status=1
        close_dialog "О калькуляторе НДС"
        xdotool key F1
        shown "О работе с калькулятором" && measure TfrmHelp || status=1
        close_dialog "О работе с калькулятором"
    fi
    xdotool key ctrl+q
    wait $pid || { echo "dpi $dpi: exit code $? after Ctrl+Q"; status=1; }
done
[ $status -eq 0 ] && echo "dpi: ok"
exit $status
