#!/usr/bin/env bash
# The core on other processors: configures, builds and tests the cross-arm64,
# cross-s390x and cross-i686 presets (CMakePresets.json): calc/ and its
# Qt-free checks (tests/core/) with Debian's cross compilers for arm64, for
# s390x (big-endian) and for 32-bit x86 (the 32-bit Windows program's
# processor, with its core flags), run by ctest under qemu-user. Every row of the table check
# must give the bits and texts it gives on x86-64; any difference fails the
# script. The compiler flags are the build's own (tavrelo_exact_fp).
#
# Usage: tools/cross_check.sh   (build-cross-arm64/, build-cross-s390x/, build-cross-i686/)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages "${CROSS_PACKAGES[@]}"

check() {
    local preset=$1 arch=$2
    local log="build-$preset/cross_check.log"
    mkdir -p "build-$preset"
    local start=$SECONDS
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" \
               && ctest --preset "$preset" -V; } >"$log" 2>&1; then
        echo "FAIL $arch (cmake/ctest --preset $preset):"
        tail -n 40 "$log"
        return 1
    fi
    local rows
    rows=$(grep -o '[0-9]* of [0-9]* rows as on x86-64' "$log" | tail -n 1)
    [ -n "$rows" ] || { echo "FAIL $arch: core_cases_check printed no summary"; tail -n 40 "$log"; return 1; }
    echo "ok   $arch under qemu-$arch: $rows ($((SECONDS - start)) s with the build)"
}

# All at once: the compilers take most of the time and the machine has
# two cores.
check cross-arm64 aarch64 & arm=$!
check cross-s390x s390x & s390=$!
check cross-i686 i386 & i686=$!
status=0
wait "$arm" || status=1
wait "$s390" || status=1
wait "$i686" || status=1
exit "$status"
