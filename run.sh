#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"
# Release without the tests and without -Werror: a newer compiler's new
# warning must not keep anyone from running the calculator.
cmake --preset bench >/dev/null
cmake --build --preset bench --target tavrelo
exec ./build-bench/app/tavrelo
