#!/usr/bin/env bash
# A fresh Wine prefix for one test run: made once in a temporary folder,
# used by every Windows program of the run (tools/wine_run.sh, ctest's
# emulator for the windows preset), shut down and removed at the end.
#
# What a fresh prefix would otherwise do on its own, and what is done instead:
# - wineboot offers to download Mono and Gecko: mscoree and mshtml are
#   disabled while it runs (no program of ours uses .NET or a browser);
# - winemenubuilder writes menu entries and desktop links for the prefix into
#   ~/.local/share/applications and the desktop: disabled, in the environment
#   and in the prefix's own registry, so that no call can start it;
# - Wine keeps the regional settings of HKCU\Control Panel\International in
#   line with LANG and rewrites them when a call comes with another LANG: the
#   run's locale is fixed once (recorded in the prefix) and wine_run.sh hands
#   it to every call, so a test's own registry changes stand.
# - a program that crashes would wait behind Wine's "Program Error" window:
#   the crash dialog is off, so the program ends with its backtrace on its
#   error output;
# WINEDEBUG=-all: Wine's diagnostics would fill the tests' output.
#
# Making the prefix takes 10 to 12 s on the 2-core development machine (most
# of it wineboot copying Wine's DLLs, about 700 MB, into drive_c).
#
# Sourced:   . tools/wine_prefix.sh; wine_prefix_up [LOCALE]; ...; wine_prefix_down
#            (or wine_prefix_new [LOCALE], then wine_prefix_boot, which may run
#            in the background)
# Command:   tools/wine_prefix.sh run [--locale LOCALE] [--] COMMAND [ARG...]
#            (makes the prefix, runs the command with it, removes it; the
#            command's exit code is returned)
#            tools/wine_prefix.sh session [--] COMMAND [ARG...]
#            (on an X server, in the prefix WINEPREFIX made before: starts
#            Wine's own processes for the display, runs the command, ends them)
# LOCALE defaults to ru_RU.UTF-8, the calculator's users' own.

# The prefix's variables, exported for every Wine call of the run.
wine_prefix_env() {
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Runs wine with the run's locale (recorded in the prefix); the shell's own
# locale, which the build tools use, stays as it is.
wine_prefix_wine() {
    local locale
    locale=$(cat "$WINEPREFIX/tavrelo-locale") || return 1
    LANG=$locale LC_ALL=$locale wine "$@"
}

# Names a new prefix folder for the run and exports WINEPREFIX and the rest
# (wine_prefix_env); wine_prefix_boot then makes the prefix there, which may
# run in the background while the programs build.
wine_prefix_new() {
    local locale=${1:-ru_RU.UTF-8}
    # A locale the system lacks would leave Wine in English without a word.
    local wanted=${locale,,}
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g' | grep -qxF "${wanted//-/}"; then
        echo "wine_prefix.sh: FAIL: the locale $locale is not installed (localedef, see test.sh)" >&2
        return 1
    fi
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavrelo-wine.XXXXXX") || return 1
    printf '%s\n' "$locale" >"$WINEPREFIX/tavrelo-locale"
    wine_prefix_env
}

# wineboot and the prefix's first settings, logged in the prefix.
wine_prefix_init() {
    # Without a display: wineboot would show its progress window there, and
    # the server started here ends before the run's programs start theirs.
    DISPLAY= WAYLAND_DISPLAY= wine_prefix_wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 \
        && wine_prefix_wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d "" /f \
            >>"$WINEPREFIX/wineboot.log" 2>&1 \
        && wine_prefix_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >>"$WINEPREFIX/wineboot.log" 2>&1
}

wine_prefix_boot() {
    local start=$EPOCHREALTIME
    if ! wine_prefix_init; then
        # Now and then a new prefix's first wineboot ends at once with "could
        # not load kernel32.dll" (seen once in many runs, on a busy machine),
        # before anything of ours ran: the prefix is made again from nothing,
        # once, and the retry said.
        echo "retried: wineboot in $WINEPREFIX: $(grep -v '^$' "$WINEPREFIX/wineboot.log" | tail -n 1)"
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        find "$WINEPREFIX" -mindepth 1 -maxdepth 1 ! -name tavrelo-locale -exec rm -rf {} +
        if ! wine_prefix_init; then
            echo "wine_prefix.sh: FAIL: wineboot in $WINEPREFIX:" >&2
            tail -n 20 "$WINEPREFIX/wineboot.log" >&2
            return 1
        fi
    fi
    # Debian's Wine does not find its own fonts (fonts-wine: Tahoma, MS Sans
    # Serif, Marlett) where the package puts them; without them it lays
    # Cyrillic out in Liberation Sans, whose positioning data makes Wine 8's
    # text layout fail inside edit controls. In the prefix's Fonts folder it
    # reads them.
    cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" || {
        echo "wine_prefix.sh: FAIL: no Wine fonts in /usr/share/wine/fonts (fonts-wine)" >&2
        return 1
    }
    # The server writes the registry to the prefix when it ends.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    # One server for the whole run, started here with no terminal or pipe of
    # anyone's: a server that the run's first program starts inherits that
    # program's output, and whoever reads the output through a pipe waits
    # for an end of file until the server goes. It also saves a server start
    # at each call after a pause.
    wineserver -p </dev/null >/dev/null 2>&1 || {
        echo "wine_prefix.sh: FAIL: wineserver did not start for $WINEPREFIX" >&2
        return 1
    }
    local ms=$(( (${EPOCHREALTIME/./} - ${start/./}) / 1000 ))
    printf 'wine prefix (%s) made in %d.%d s: %s\n' "$(cat "$WINEPREFIX/tavrelo-locale")" \
        $((ms / 1000)) $((ms % 1000 / 100)) "$WINEPREFIX" >&2
}

# On an X server (DISPLAY), Wine's own processes (services.exe, explorer.exe
# holding the desktop, winedevice.exe, rpcss.exe) are started by the first
# program that needs them, inherit its output and live as long as any
# program of the prefix runs: ctest, waiting for the end of a test's output,
# waited for them until its timeout. An anchor, cmd.exe reading a pipe that
# stays open and writing nowhere, keeps them for the session once started
# here, so that they hold nobody's output, and each program after it starts
# in 0.2 s instead of 2 s. Neither opens a window.
wine_prefix_session_start() {
    [ -n "${DISPLAY:-}" ] || { echo "wine_prefix.sh: a session needs DISPLAY" >&2; return 1; }
    local fifo="$WINEPREFIX/anchor"
    rm -f "$fifo"
    mkfifo "$fifo"
    local locale
    locale=$(cat "$WINEPREFIX/tavrelo-locale")
    LANG=$locale LC_ALL=$locale wine cmd.exe <"$fifo" >/dev/null 2>&1 &
    wine_prefix_anchor=$!
    exec {wine_prefix_anchor_fd}>"$fifo"
    # The desktop process (explorer.exe /desktop) comes with the first
    # program that asks for the desktop window, which cmd.exe does not; this
    # returns once the desktop and the services are up.
    # (rundll32's exit code is the called function's, here a handle.)
    wine_prefix_wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

# Ends the session's Wine processes (they belong to its X server); the
# prefix and its server stay.
wine_prefix_session_stop() {
    [ -n "${wine_prefix_anchor:-}" ] || return 0
    exec {wine_prefix_anchor_fd}>&-
    # Ends the anchor too: at the end of its input cmd.exe leaves Wine's
    # start.exe waiting.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wait "$wine_prefix_anchor" 2>/dev/null || true
    wine_prefix_anchor=
    wineserver -p </dev/null >/dev/null 2>&1 || true
}

# Both at once: makes the prefix and exports its variables.
wine_prefix_up() {
    wine_prefix_new "$@" || return 1
    wine_prefix_boot || { wine_prefix_down; return 1; }
}

# Ends every Wine process of the prefix and its server, and removes it.
wine_prefix_down() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    case $WINEPREFIX in
        "${TMPDIR:-/tmp}"/tavrelo-wine.*) ;;
        *) echo "wine_prefix.sh: not removing $WINEPREFIX: not one of ours" >&2; return 1 ;;
    esac
    if [ -n "${wine_prefix_anchor:-}" ]; then
        exec {wine_prefix_anchor_fd}>&-
        wine_prefix_anchor=
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    unset WINEPREFIX
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage() {
        echo "usage: wine_prefix.sh run [--locale LOCALE] [--] COMMAND [ARG...]" >&2
        echo "       wine_prefix.sh session [--] COMMAND [ARG...]" >&2
        exit 2
    }
    [ $# -gt 0 ] || usage
    mode=$1
    shift
    locale=
    while [ $# -gt 0 ]; do
        case $1 in
            --locale) [ "$mode" = run ] && [ $# -ge 2 ] || usage; locale=$2; shift 2 ;;
            --) shift; break ;;
            -*) usage ;;
            *) break ;;
        esac
    done
    [ $# -gt 0 ] || usage
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    case $mode in
        run)
            unset WINEPREFIX
            trap 'wine_prefix_down' EXIT
            wine_prefix_up "$locale"
            if [ -n "${DISPLAY:-}" ]; then
                wine_prefix_session_start
            fi
            ;;
        session)
            [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/tavrelo-locale" ] || {
                echo "wine_prefix.sh session: WINEPREFIX must name a prefix made by wine_prefix.sh" >&2
                exit 2
            }
            wine_prefix_env
            trap 'wine_prefix_session_stop' EXIT
            wine_prefix_session_start
            ;;
        *) usage ;;
    esac
    set +e
    "$@"
    status=$?
    set -e
    exit "$status"
fi
