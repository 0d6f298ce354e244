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

wine_prefix_boot() {
    local start=$EPOCHREALTIME
    # Without a display: wineboot would show its progress window there, and
    # the server started here ends before the run's programs start theirs.
    if ! DISPLAY= WAYLAND_DISPLAY= wine_prefix_wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 \
        || ! wine_prefix_wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d "" /f \
            >>"$WINEPREFIX/wineboot.log" 2>&1; then
        echo "wine_prefix.sh: FAIL: wineboot in $WINEPREFIX:" >&2
        tail -n 20 "$WINEPREFIX/wineboot.log" >&2
        return 1
    fi
    # The server writes the registry to the prefix when it ends.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    local ms=$(( (${EPOCHREALTIME/./} - ${start/./}) / 1000 ))
    printf 'wine prefix (%s) made in %d.%d s: %s\n' "$(cat "$WINEPREFIX/tavrelo-locale")" \
        $((ms / 1000)) $((ms % 1000 / 100)) "$WINEPREFIX" >&2
}

# Both at once: makes the prefix and exports its variables.
wine_prefix_up() {
    wine_prefix_new "$@" || return 1
    wine_prefix_boot || { wine_prefix_down; return 1; }
}

# Ends every Wine process of the prefix and removes it.
wine_prefix_down() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    case $WINEPREFIX in
        "${TMPDIR:-/tmp}"/tavrelo-wine.*) ;;
        *) echo "wine_prefix.sh: not removing $WINEPREFIX: not one of ours" >&2; return 1 ;;
    esac
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    unset WINEPREFIX
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage() {
        echo "usage: wine_prefix.sh run [--locale LOCALE] [--] COMMAND [ARG...]" >&2
        exit 2
    }
    [ "${1:-}" = run ] || usage
    shift
    locale=
    while [ $# -gt 0 ]; do
        case $1 in
            --locale) [ $# -ge 2 ] || usage; locale=$2; shift 2 ;;
            --) shift; break ;;
            -*) usage ;;
            *) break ;;
        esac
    done
    [ $# -gt 0 ] || usage
    unset WINEPREFIX
    trap 'wine_prefix_down' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    wine_prefix_up "$locale"
    set +e
    "$@"
    status=$?
    set -e
    exit "$status"
fi
