#!/usr/bin/env bash
# The web page and its tests: builds the web preset (Emscripten) into
# build-web/site/, runs its ctest (the core's table rows under node), then
# serves the site on 127.0.0.1 and drives it in Debian's headless Chromium
# (tests/web/suite.py, with axe-core from npm as package-lock.json pins it).
#
# Usage: tools/web_check.sh [CHECK_SUBSTRING...]   (substrings pick browser checks)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
ensure_packages $(web_npm_packages)

start=$SECONDS
npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
# Debian's python, which has the selenium and pyatspi of the packages above.
/usr/bin/python3 tests/web/suite.py build-web/site "$@"
echo "web stage in $((SECONDS - start)) s"
