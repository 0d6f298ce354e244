#!/usr/bin/env bash
# The whole program for arm64: adds Debian's arm64 architecture if needed,
# installs Qt for it (qt6-base-dev:arm64 beside the host's moc and uic),
# cross-builds the program and the main-window test in build-cross-aarch64-gui/
# and runs that test under qemu-aarch64 on Qt's windowless platform.
# Slow (every Qt call is emulated), so test.sh runs it only when asked:
#   TAVRELO_ARM64_GUI=1 ./test.sh     or     tools/arm64_gui.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
    "${sudo[@]}" apt-get update -qq
fi
ensure_packages "${CROSS_PACKAGES[@]}" "${ARM64_GUI_PACKAGES[@]}"

build=build-cross-aarch64-gui
start=$SECONDS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRELO_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" >/dev/null
cmake --build "$build" --target tavrelo tst_main_window
echo "built for arm64 in $((SECONDS - start)) s: $(file -b "$build/app/tavrelo" | cut -d, -f1-2)"

start=$SECONDS
QT_QPA_PLATFORM=offscreen qemu-aarch64 -L / "$build/tests/tst_main_window"
echo "ok   tst_main_window under qemu-aarch64 in $((SECONDS - start)) s"
