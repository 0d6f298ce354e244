#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev locales \
    xvfb xauth xdotool xclip x11-utils

# The separator tests read real regional formats.
for loc in ru_RU en_US; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
        sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
    fi
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRELO_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure
