#!/usr/bin/env bash
# Sets a Wine prefix to report Windows 7 SP1 (6.1.7601) to every program
# started after it, as winecfg does, checks that it does, then runs COMMAND.
# Wine's own choice differs between releases: Debian 12's Wine 8 reports
# Windows 7 in a new prefix, Debian 13's Wine 10 Windows 10.
# LAUNCHER runs a Wine program in the prefix with its locale (tools/wine_run.sh).
# Usage: as_windows7.sh LAUNCHER... [-- COMMAND [ARG...]]
set -euo pipefail
launcher=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    launcher+=("$1")
    shift
done
[ ${#launcher[@]} -gt 0 ] || { echo "usage: as_windows7.sh LAUNCHER... [-- COMMAND [ARG...]]" >&2; exit 2; }
[ $# -eq 0 ] || shift

"${launcher[@]}" reg add 'HKCU\Software\Wine' /v Version /d win7 /f >/dev/null 2>&1
version=$("${launcher[@]}" cmd /c ver 2>/dev/null | tr -d '\r' | grep -o 'Windows [0-9.]*' || true)
[ "$version" = "Windows 6.1.7601" ] || { echo "as_windows7: Wine reports '$version', not Windows 6.1.7601"; exit 1; }
echo "as_windows7: Wine reports $version"
[ $# -eq 0 ] || exec "$@"
