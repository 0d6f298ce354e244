#!/usr/bin/env bash
# The core on other processors: builds calc/ and the Qt-free table check
# (tests/core_cases_check.cpp) with Debian's cross compilers for arm64 and
# for s390x (big-endian), and runs each under qemu-user. Every row must give
# the bits and texts it gives on x86-64; any difference fails the script.
#
# Usage: tools/cross_check.sh   (build-cross-<arch>/ holds the binaries)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages "${CROSS_PACKAGES[@]}"

sources=(calc/*.cpp tests/core_cases_check.cpp)
# The same floating-point rules as the native library; the arithmetic is
# integer work in calc::Extended, so nothing here may depend on the FPU.
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math -I.)

build_and_run() {
    local arch=$1 out="build-cross-$1"
    local binary="$out/core_cases_check" log="$out/core_cases_check.log"
    mkdir -p "$out"
    if [ ! -x "$binary" ] || [ -n "$(find calc tests/core_cases.h tests/core_cases_check.cpp -newer "$binary" -print -quit)" ]; then
        "$arch-linux-gnu-g++" "${flags[@]}" "${sources[@]}" -o "$binary"
    fi
    local start=$SECONDS
    if ! "qemu-$arch" -L "/usr/$arch-linux-gnu" "$binary" >"$log" 2>&1; then
        echo "FAIL $arch:"; cat "$log"; return 1
    fi
    echo "ok   $arch under qemu-$arch: $(tail -n 1 "$log") ($((SECONDS - start)) s)"
}

# Both at once: the compilers take most of the time and the machine has
# two cores.
build_and_run aarch64 & arm=$!
build_and_run s390x & s390=$!
status=0
wait "$arm" || status=1
wait "$s390" || status=1
exit "$status"
