#!/usr/bin/env bash
# The Windows build and its tests under Wine: configures and builds the
# windows preset (MinGW-w64) in build-windows/ while a fresh Wine prefix is
# made for the run (tools/wine_prefix.sh), then runs `ctest --preset windows`
# on an X server with openbox (tools/xserver_run.sh --wm), since the Win32
# windows are tested there too, and shuts Wine down and removes the prefix.
#
# Usage: tools/windows_check.sh [CTEST_ARG...]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
. tools/wine_prefix.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"
# The prefixes' languages: ru_RU for the run, en_US for the English rows.
ensure_locales ru_RU en_US

start=$SECONDS
trap 'wine_prefix_down' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
wine_prefix_new
# wineboot is mostly one process waiting on its files: the compiler gets the
# other core.
wine_prefix_boot & boot=$!
build_status=0
{ cmake --preset windows >/dev/null && cmake --build --preset windows; } || build_status=$?
boot_status=0
wait "$boot" || boot_status=$?
[ "$build_status" -eq 0 ] || exit "$build_status"
[ "$boot_status" -eq 0 ] || exit "$boot_status"

status=0
tools/xserver_run.sh --wm --no-atspi tools/wine_prefix.sh session -- ctest --preset windows "$@" || status=$?
tools/retries.sh build-windows
echo "windows stage in $((SECONDS - start)) s"
exit "$status"
