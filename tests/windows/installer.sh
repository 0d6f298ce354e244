#!/usr/bin/env bash
# The per-user installer and the portable archive under Wine, in a prefix of
# the test's own, on an X server with a window manager:
# - tavrelo-*-setup.exe /S installs without asking for anything: the program
#   in %LOCALAPPDATA%\Programs\Tavrelo, the Start-menu entry "Расчет НДС" and
#   the uninstaller registered under HKCU with the values Windows lists;
# - the installed program, started through its Start-menu entry, computes;
# - the registered QuietUninstallString removes all of it;
# - the portable archive's program runs from the folder it was unpacked to
#   and leaves no file and no registry value of its own behind.
# --install-only is for an installer that installs a program this Wine cannot
# start (the 32-bit one): it is installed, registered and removed as above,
# but neither it nor the portable archive is run.
# Usage: installer.sh [--install-only] SETUP_EXE PORTABLE_ZIP TAVRELO_EXE SMOKE_PROBE_EXE
#        (run by tools/xserver_run.sh --wm)
set -euo pipefail
install_only=no
[ "${1:-}" != --install-only ] || { install_only=yes; shift; }
setup=$1 zip=$2 built=$3 probe=$4
. "$(cd "$(dirname "$0")/../.." && pwd)/tests/windows/wine_ui.sh"

status=0
fail() { echo "installer: FAIL: $*"; status=1; }

trap 'wine_ui_prefix_down; rm -rf "${work:-}"' EXIT
work=$(mktemp -d)
wine_ui_prefix_up

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrelo'
# The user's folders as Windows names them, and where they are in the prefix.
winvar() { wine_ui_wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
localappdata=$(winvar LOCALAPPDATA)
appdata=$(winvar APPDATA)
instdir="$localappdata\\Programs\\Tavrelo"
unix_instdir=$(wine_ui_winepath -u "$instdir" 2>/dev/null)
shortcut="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Расчет НДС.lnk"
unix_shortcut=$(wine_ui_winepath -u "$shortcut" 2>/dev/null)

# A value of the uninstall key as `reg query` prints it: the type and the data.
# reg writes to a pipe in the console's code page, the OEM one of the locale.
reg_value() {
    wine_ui_wine reg query "$key" /v "$1" 2>/dev/null | iconv -f CP866 -t UTF-8 | tr -d '\r' \
        | awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print; exit }'
}

# ---- Install -------------------------------------------------------------------

# Started without /S, it speaks Russian; Esc on its first page cancels it.
wine_ui_wine "$setup" >/dev/null 2>&1 & pid=$!
window=
setup_window() {
    window=$(xdotool search --name "^Установка Расчет НДС ?$" 2>/dev/null | head -1) || true
    [ -n "$window" ]
}
setup_active() {
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ] && return 0
    xdotool windowactivate "$window" 2>/dev/null || true
    return 1
}
# Cancelled: its window gone, or the installer ended.
setup_ended() {
    ! kill -0 "$pid" 2>/dev/null || [ -z "$(xdotool search --name "^Установка Расчет НДС ?$" 2>/dev/null)" ]
}
if wait_until 180 setup_window; then
    wait_until 60 setup_active || true
    # On a busy machine an Esc sent as Wine's new window became the active
    # one was lost, the window staying up with the X focus: while it is
    # still up a minute after an Esc, Esc is sent again, and said so (an
    # installer that ignores Esc stays up after the third).
    for try in 1 2 3; do
        xdotool key Escape
        wait_until 60 setup_ended && break
        [ "$try" -eq 3 ] || echo "retried: Esc on the installer's first page: its window still up after a minute, try $((try + 1)) of 3"
    done
    setup_ended || { fail "Esc did not cancel the installer"; kill "$pid" 2>/dev/null || true; }
else
    fail "the installer opened no window \"Установка Расчет НДС\": $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    kill "$pid" 2>/dev/null || true
fi
wait "$pid" || true
wine_ui_settle 120
[ ! -e "$unix_instdir" ] || fail "the cancelled installer left $unix_instdir"

code=0
wine_ui_wine "$setup" /S >/dev/null 2>&1 || code=$?
wine_ui_settle 240
[ $code -eq 0 ] || fail "setup /S exited with $code"

[ -f "$unix_instdir/tavrelo.exe" ] && cmp -s "$built" "$unix_instdir/tavrelo.exe" \
    || fail "no tavrelo.exe, as built, in $unix_instdir"
[ -f "$unix_instdir/uninstall.exe" ] || fail "no uninstall.exe in $unix_instdir"
listing=$(cd "$unix_instdir" 2>/dev/null && ls -A | sort | tr '\n' ' ')
[ "$listing" = "tavrelo.exe uninstall.exe " ] || fail "the install folder holds: $listing"
[ -f "$unix_shortcut" ] || fail "no Start-menu entry $unix_shortcut"
# The link names its target's full path among its strings.
strings -a "$unix_shortcut" 2>/dev/null | grep -qixF "$instdir\\tavrelo.exe" \
    || fail "the Start-menu entry does not lead to $instdir\\tavrelo.exe"

exe_kib=$(( ($(stat -c %s "$built") + 1023) / 1024 ))
all_kib=$(( ($(stat -c %s "$built") + $(stat -c %s "$unix_instdir/uninstall.exe" 2>/dev/null || echo 0) + 1023) / 1024 ))
for want in "DisplayName|REG_SZ Расчет НДС" "DisplayVersion|REG_SZ 1.0.0" "Publisher|REG_SZ Tavrelo" \
            "UninstallString|REG_SZ \"$instdir\\uninstall.exe\"" \
            "QuietUninstallString|REG_SZ \"$instdir\\uninstall.exe\" /S" \
            "InstallLocation|REG_SZ $instdir" "DisplayIcon|REG_SZ $instdir\\tavrelo.exe,0" \
            "NoModify|REG_DWORD 0x1" "NoRepair|REG_DWORD 0x1"; do
    name=${want%%|*}
    got=$(reg_value "$name" | tr -s ' ')
    [ "$got" = "${want#*|}" ] || fail "$key\\$name is \"$got\", want \"${want#*|}\""
done
size=$(reg_value EstimatedSize)
case $size in
    "REG_DWORD"*0x*) size=$(( ${size##* } )) ;;
    *) size=-1 ;;
esac
[ "$size" -ge "$exe_kib" ] && [ "$size" -le "$all_kib" ] \
    || fail "EstimatedSize is $size KiB, want $exe_kib to $all_kib"

# ---- The installed program, from its Start-menu entry ----------------------------

if [ "$install_only" = no ]; then
    wine_ui_wine start "$shortcut" >/dev/null 2>&1 || fail "start of the Start-menu entry failed"
    if wine_ui_focus_window "$probe" "$instdir\\tavrelo.exe"; then
        wine_ui_extract_1000_20 "$probe" "$instdir\\tavrelo.exe"
        texts=$(wine_ui_texts "$probe" "$instdir\\tavrelo.exe") || fail "probe: $texts"
        wine_ui_check_extraction "$texts" | sed 's/^/installer: FAIL: installed program: /' || status=1
        xdotool key ctrl+q
    else
        fail "the installed program opened no window"
    fi
    wine_ui_settle 120 || fail "the installed program did not end after Ctrl+Q"
fi

# ---- Uninstall -------------------------------------------------------------------

# The uninstaller copies itself to the temporary folder, starts that copy and
# returns at once; the copy does the work: the wait is for every process of
# the prefix to end.
quiet=$(reg_value QuietUninstallString)
quiet=${quiet#REG_SZ }
code=0
# As Windows reads a command line: the quoted program, then its arguments.
if [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
    wine_ui_wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >/dev/null 2>&1 || code=$?
else
    fail "QuietUninstallString \"$quiet\" is no quoted program with arguments"
fi
wine_ui_settle 240 || fail "the uninstaller did not end"
[ $code -eq 0 ] || fail "\"$quiet\" exited with $code"
[ ! -e "$unix_instdir" ] || fail "left behind: $(find "$unix_instdir" | tr '\n' ' ')"
[ ! -e "$unix_shortcut" ] || fail "the Start-menu entry is left behind"
if wine_ui_wine reg query "$key" >/dev/null 2>&1; then
    fail "the key $key is left behind"
fi

if [ "$install_only" = yes ]; then
    [ $status -eq 0 ] && echo "installer: ok (installed and removed; the program not run)"
    exit $status
fi

# ---- The portable archive ------------------------------------------------------

portable="$WINEPREFIX/drive_c/portable"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
cmp -s "$built" "$portable/Tavrelo/tavrelo.exe" || fail "the archive holds no Tavrelo/tavrelo.exe as built"
# What Windows programs may write to: the user's folders, the program's own
# folder and the registry. Wine writes the registry out when its server ends.
snapshot() {
    wine_ui_settle 120
    (cd "$WINEPREFIX/drive_c" && find users portable -printf '%p %s\n' | sort) >"$work/files.$1"
    # Keys and values; not the times at which Wine last wrote each key, nor
    # the date its display driver gives itself at every start.
    cat "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" "$WINEPREFIX/userdef.reg" \
        | sed -e '/^#time=/d' -e '/^"DriverDateData"=/d' -e 's/^\(\[.*\]\) [0-9]*$/\1/' >"$work/registry.$1"
}
snapshot before
portable_path=$(wine_ui_winepath -w "$portable/Tavrelo/tavrelo.exe")
wine_ui_wine "$portable/Tavrelo/tavrelo.exe" >/dev/null 2>&1 & pid=$!
if wine_ui_focus_window "$probe" "$portable_path"; then
    wine_ui_extract_1000_20 "$probe" "$portable_path"
    texts=$(wine_ui_texts "$probe" "$portable_path") || fail "probe: $texts"
    wine_ui_check_extraction "$texts" | sed 's/^/installer: FAIL: portable program: /' || status=1
    xdotool key ctrl+q
else
    fail "the portable program opened no window"
fi
code=0
wait $pid || code=$?
[ $code -eq 0 ] || fail "the portable program's exit code is $code"
snapshot after
diff "$work/files.before" "$work/files.after" >"$work/files.diff" || fail "files written: $(cat "$work/files.diff")"
diff "$work/registry.before" "$work/registry.after" >"$work/registry.diff" || { cat "$work/registry.diff"; fail "registry"; }

[ $status -eq 0 ] && echo "installer: ok"
exit $status
