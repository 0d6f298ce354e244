# The Windows tests' shared steps under Wine, sourced by tests/windows/smoke.sh
# and tests/windows/*.sh: a prefix of the test's own, the calculator's window
# found and focused on the X server, a calculation typed, and its texts read
# back through tests/windows/smoke_probe.cpp.
#
# Every Wine call goes through wine_ui_wine, with one LANG for the whole
# prefix: Wine rewrites the regional settings when a call comes with another.

wine_ui_locale=ru_RU.UTF-8
. "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wait_until.sh"

# Makes a fresh prefix in a temporary folder and exports its variables; the
# caller removes it with wine_ui_prefix_down (its EXIT trap).
wine_ui_prefix_up() {
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavrelo-wine.XXXXXX")
    # wineboot without the display: its progress window is nobody's business.
    DISPLAY= wine_ui_wine wineboot -i >/dev/null 2>&1 || return 1
    wineserver -w
    # Debian's Wine does not find its own fonts (Tahoma, MS Sans Serif); without
    # them it lays Cyrillic out in Liberation Sans, whose positioning data makes
    # Wine 8's text layout fail inside edit controls ("значение").
    cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
}

wine_ui_prefix_down() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

wine_ui_wine() {
    LANG=$wine_ui_locale LC_ALL=$wine_ui_locale wine "$@"
}

# winepath is a Wine program too: it turns a name's letters into bytes by the
# locale it runs in (in the C locale "Расчет НДС" comes out as other letters).
wine_ui_winepath() {
    LANG=$wine_ui_locale LC_ALL=$wine_ui_locale winepath "$@"
}

# Waits until every process of the prefix has ended (the server then ends
# too), at most $1 seconds (times the scale of tools/wait_until.sh).
wine_ui_settle() {
    timeout "$(wait_deadline "${1:-240}")" wineserver -w
}

# Sets wine_ui_window to the main window "Расчет НДС" once it is on the X
# server.
wine_ui_window_mapped() {
    wine_ui_window=$(xdotool search --name "^Расчет НДС\$" 2>/dev/null | head -1) || true
    [ -n "$wine_ui_window" ]
}

# The main window is the active one; it is made so, as a user's click would.
wine_ui_window_active() {
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$wine_ui_window" ] && return 0
    xdotool windowactivate "$wine_ui_window" 2>/dev/null || true
    return 1
}

# The running program's texts ($1: the probe, $2: the Windows path of the
# program file) hold a line that matches the extended expression $3.
wine_ui_shows() {
    grep -qxE "$3" <<<"$(wine_ui_texts "$1" "$2" 2>/dev/null)"
}

wine_ui_not_shows() {
    ! wine_ui_shows "$@"
}

# The main window is the X server's active window and Wine's foreground
# window as well ($1: the probe, $2: the program file's Windows path). The
# window manager says a window is active before Wine has taken the focus for
# it, and keys typed in between are lost.
wine_ui_window_foreground() {
    wine_ui_window_active && wine_ui_shows "$1" "$2" 'foreground\|yes'
}

# Waits for the main window "Расчет НДС" and gives it the focus. A 0 typed
# into the amount field (which holds the focus and nothing else when the
# program starts), seen through the probe ($1) and the program file's Windows
# path ($2), proves that keys reach it, and is erased again. Should a key
# still be lost, a 0 not seen within a minute is typed again, and said so:
# this only readies the window, the test's own keys come after it. Sets
# wine_ui_window.
wine_ui_focus_window() {
    wine_ui_window=
    wait_until 180 wine_ui_window_mapped || { echo "no window \"Расчет НДС\""; return 1; }
    wait_until 60 wine_ui_window_foreground "$1" "$2" ||
        { echo "the window \"Расчет НДС\" never became the active and foreground window"; return 1; }
    local try
    for try in 1 2 3; do
        xdotool key 0
        wait_until 60 wine_ui_shows "$1" "$2" 'Edit\|shown\|0+' && break
        [ "$try" -eq 3 ] && { echo "a typed 0 never reached the amount field"; return 1; }
        echo "retried: a 0 typed into the amount field to see that keys reach it, not seen after a minute, try $((try + 1)) of 3"
    done
    xdotool key Home shift+End Delete
    wait_until 60 wine_ui_not_shows "$1" "$2" 'Edit\|shown\|0+' || { echo "the 0 typed into the amount field was not erased"; return 1; }
}

# Enter, Enter, Enter from typed 1000 and 20: the extraction, waited for
# until the panel shows it through the probe ($1) and the program file's
# Windows path ($2); the caller checks the texts.
wine_ui_extract_1000_20() {
    xdotool type --delay 50 1000
    xdotool key Return
    xdotool type --delay 50 20
    xdotool key Return
    xdotool key Return
    wait_until 60 wine_ui_shows "$1" "$2" 'Static\|shown\|166,67' || true
}

# The running calculator's window texts, one control a line (smoke_probe.cpp);
# PROBE and the Windows path of the program file, whose menu the probe checks.
wine_ui_texts() {
    wine_ui_wine "$1" "$2" 2>/dev/null | tr -d '\r'
}

# Checks that the texts ($1) show the extraction of 20 % from 1000.
wine_ui_check_extraction() {
    local status=0 want
    for want in "caption|Расчет НДС" "Edit|shown|1000" "Edit|shown|20" "Static|shown|166,67" "Static|shown|833,33" \
                "Edit|shown|сто шестьдесят шесть рублей 67 копеек" \
                "Edit|shown|восемьсот тридцать три рубля 33 копейки" "Edit|shown|одна тысяча рублей 00 копеек"; do
        grep -qxF "$want" <<<"$1" || { echo "missing \"$want\""; status=1; }
    done
    return $status
}
