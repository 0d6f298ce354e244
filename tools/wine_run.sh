#!/usr/bin/env bash
# Runs one Windows program under Wine, in the run's prefix (WINEPREFIX, made
# by tools/wine_prefix.sh) with the run's locale; with no WINEPREFIX set, in a
# temporary prefix of its own, removed afterwards (10 s or more). ctest's
# emulator for the windows preset. The program's exit code is returned.
#
# Every Wine call of a run goes through here, Wine's own programs too
# (wine_run.sh reg add ...), so that all of them have the run's locale.
#
# Usage: wine_run.sh PROGRAM.exe [ARG...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_prefix.sh"
[ $# -gt 0 ] || { echo "usage: wine_run.sh PROGRAM.exe [ARG...]" >&2; exit 2; }

if [ -n "${WINEPREFIX:-}" ]; then
    [ -f "$WINEPREFIX/tavrelo-locale" ] || {
        echo "wine_run.sh: $WINEPREFIX was not made by tools/wine_prefix.sh" >&2
        exit 2
    }
    wine_prefix_env
    # exec: the caller's process is Wine's (its signals, its _NET_WM_PID).
    locale=$(cat "$WINEPREFIX/tavrelo-locale")
    LANG=$locale LC_ALL=$locale exec wine "$@"
fi

trap 'wine_prefix_down' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
wine_prefix_up
if [ -n "${DISPLAY:-}" ]; then
    wine_prefix_session_start
fi
set +e
wine_prefix_wine "$@"
status=$?
set -e
exit "$status"
