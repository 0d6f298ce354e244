#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev locales \
    xvfb xauth xdotool xclip x11-utils "${FUZZ_PACKAGES[@]}" "${SANITIZER_PACKAGES[@]}"
ensure_packages "$(clang_runtime_package)"  # libFuzzer and the sanitizers of that clang
ensure_packages desktop-file-utils appstream dpkg-dev file binutils dbus at-spi2-core  # desktop, .deb and screen-reader tests
ensure_packages "${E2E_PACKAGES[@]}"  # end-to-end suites on X11 and Wayland
ensure_packages "${THEME_PACKAGES[@]}" "${RPM_PACKAGES[@]}"  # contrast under desktop themes, the RPM package
ensure_packages "${DEB_CHECK_PACKAGES[@]}"  # lintian, hardening-check, the debug package and the manual pages

ensure_locales ru_RU en_US

# Hostile input first: the fuzz targets replay their corpus and then run for
# a short while each (FUZZ_SECONDS, default 20), and the whole suite runs
# once more under AddressSanitizer and UndefinedBehaviorSanitizer. The normal
# build's own ctest stays the last thing printed.
echo "== Fuzzing (build-fuzz)"
fuzz/run.sh
echo "== The core on arm64, s390x and 32-bit x86 under qemu (build-cross-*)"
tools/cross_check.sh
if [ "${TAVRELO_ARM64_GUI:-0}" = 1 ]; then
    echo "== The whole program for arm64 under qemu (build-cross-aarch64-gui)"
    tools/arm64_gui.sh
fi
echo "== The Windows program under Wine (build-windows)"
tools/windows_check.sh
echo "== The web page in Chromium (build-web)"
tools/web_check.sh
echo "== Sanitizer suite (build-asan)"
tools/sanitize.sh
echo "== Reproducible builds: the downloads built twice, from two clones, and compared"
tools/reproducible.sh --release-to build-docs/published
echo "== The documentation's command blocks, as written (build, scratch clones)"
tools/docs_check.sh build-docs/published

echo "== Release build and tests (build)"
cmake --preset release >/dev/null
cmake --build --preset release
status=0
ctest --test-dir build --output-on-failure || status=$?
tools/retries.sh build
exit "$status"
