#!/usr/bin/env bash
# The web page and its tests: builds the web preset (Emscripten) into
# build-web/site/, runs its ctest (the core's table rows under node), then
# serves the site on 127.0.0.1 and drives it, and the one file tavrelo.html
# from the disk, in Debian's headless Chromium and Firefox ESR and in
# WebKitGTK
# (tests/web/suite.py, with axe-core and puppeteer-core from npm as
# package-lock.json pins them; puppeteer's own browser is never downloaded).
#
# Usage: tools/web_check.sh [CHECK_SUBSTRING...]   (substrings pick browser checks)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
ensure_packages $(web_npm_packages)

start=$SECONDS
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
# Debian's python, which has the selenium and pyatspi of the packages above.
# WebKitGTK's MiniBrowser draws on an X server of its own; the others are
# headless.
tools/xserver_run.sh --no-atspi -- /usr/bin/python3 tests/web/suite.py build-web/site "$@"
echo "web stage in $((SECONDS - start)) s"
