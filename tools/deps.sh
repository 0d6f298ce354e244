# Sourced by run.sh and test.sh: installs the Debian packages a step needs,
# asking apt only when one of them is missing.
# Usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    local pkg native
    native=$(dpkg --print-architecture)
    for pkg in "$@"; do
        # A name without an architecture means the machine's own (or an
        # architecture-independent package): once a foreign architecture is
        # added, dpkg-query lists every architecture's copy of the name.
        if [[ $pkg == *:* ]]; then
            dpkg-query -W -f='${db:Status-Status}\n' "$pkg" 2>/dev/null | grep -qx installed || missing+=("$pkg")
        else
            dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$pkg" 2>/dev/null \
                | grep -Eqx "($native|all) installed" || missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Makes the UTF-8 locales named (ru_RU, en_US) where the system lacks them:
# the separator tests read real regional formats, and Wine takes its
# prefix's language and number format from the locale it runs in.
# Usage: ensure_locales ru_RU en_US
ensure_locales() {
    local loc sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    for loc in "$@"; do
        locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$" && continue
        ensure_packages locales
        "${sudo[@]}" localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
    done
}

# What building the program needs.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
                qt6-translations-l10n)

# What the reliability stages of test.sh need: clang with libFuzzer and its
# sanitizer runtimes for fuzz/run.sh, gcc's sanitizer runtimes for
# tools/sanitize.sh.
FUZZ_PACKAGES=(clang)
# The runtimes come in a package named after clang's major version, which is
# the release's own (14 on Debian 12, 19 on Debian 13): the one of the clang
# installed. Usage: ensure_packages "$(clang_runtime_package)"
clang_runtime_package() {
    local version
    version=$(clang -dumpversion) || return 1
    echo "libclang-rt-${version%%.*}-dev"
}
SANITIZER_PACKAGES=(libasan8 libubsan1)

# What the end-to-end suites need (tests/e2e): a reparenting window manager,
# real key presses and the clipboard on X11 (XTest through xdotool and
# libXtst, xclip, setxkbmap for the Russian layout), a headless Wayland
# compositor with its own key and clipboard tools and Qt's Wayland platform,
# and AT-SPI for Debian's python to read the windows with.
E2E_PACKAGES=(openbox xdotool libxtst6 xclip x11-utils x11-xkb-utils xkb-data
              sway wtype wl-clipboard qt6-wayland
              dbus at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0)

# What the contrast tests need (tests/theme_contrast.py, under the X11
# suite's packages): the desktop set-ups that Debian 12 offers Qt 6 programs
# (Qt's GTK 3 theme, whose Adwaita dark is built into GTK; qt6ct; Breeze
# Dark's colour scheme, which kde-style-breeze carries, for Qt's own KDE
# theme) and ImageMagick to photograph the screen.
THEME_PACKAGES=(qt6-gtk-platformtheme qt6ct kde-style-breeze imagemagick)

# What the RPM package's test needs: rpmbuild for cpack -G RPM, rpm to
# install it into a scratch root, rpmlint to judge it.
RPM_PACKAGES=(rpm rpmlint)

# What tools/release.sh needs to build the downloads (no Wine: nothing is
# run), and tools/reproducible.sh to clone the commit twice and compare.
RELEASE_PACKAGES=("${BUILD_PACKAGES[@]}" "${RPM_PACKAGES[@]}" dpkg-dev file git
                  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-i686
                  nsis zip imagemagick python3)

# What the Debian package's test needs besides dpkg-dev: lintian to judge
# it, hardening-check (Debian ships it only in devscripts) for the
# program's hardening, gdb to read its debug package, man-db to open its
# manual pages.
DEB_CHECK_PACKAGES=(lintian devscripts gdb man-db)

# What tools/cross_check.sh needs: cross compilers for arm64, for s390x
# (big-endian) and for 32-bit x86, and qemu to run what they build.
CROSS_PACKAGES=(g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-i686-linux-gnu qemu-user)

# What tools/arm64_gui.sh adds once the arm64 architecture is known to dpkg:
# Qt and the libraries the program links, for arm64.
ARM64_GUI_PACKAGES=(qt6-base-dev:arm64 libgl-dev:arm64 libfontconfig-dev:arm64)

# What the Windows build and its tests need (tools/windows_check.sh): MinGW-w64
# for 64-bit and 32-bit Windows (its posix thread model, linked statically),
# Wine to run the programs on the X server of tools/xserver_run.sh (--wm:
# openbox), NSIS for the installer, Info-ZIP for the portable archives and
# 7-Zip to read the installer back. Installed
# without apt's recommendations, Wine still runs headless; what it then
# lacks and the windows need is added by name:
# Wine's own fonts (Tahoma, MS Sans Serif, and Marlett, which draws the
# frames' buttons and the check marks) and the X extensions its X11 driver
# loads at run time (XRender for text, RandR and Xinerama for the screen,
# XInput 2, the cursor, XFixes and Composite). The end-to-end driver
# (tests/e2e/driver.py --platform wine) needs the X11 suite's tools: xdotool
# and XTest, xclip, setxkbmap, and python with pyatspi, which it imports.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-i686
                  wine wine64 nsis zip 7zip fonts-wine imagemagick
                  libxrender1 libxrandr2 libxinerama1 libxi6 libxcursor1 libxfixes3 libxcomposite1
                  xvfb xauth openbox x11-utils unzip
                  python3 python3-pyatspi gir1.2-atspi-2.0 xdotool libxtst6 xclip x11-xkb-utils xkb-data)

# What the web page's build needs (the web preset: cmake --preset web): Debian's
# Emscripten (3.1.6 on Debian 12, 3.1.69 on Debian 13; it brings its clang,
# lld and binaryen) and node, which runs emcc's JavaScript optimiser (with
# Debian's acorn), the page's generator and the core's checks (ctest).
WEB_BUILD_PACKAGES=(cmake ninja-build emscripten nodejs node-acorn)

# What the web page's browser tests and benchmarks need (tools/web_check.sh,
# tests/web, bench/web_*): Debian's Chromium driven headless by its
# chromedriver through python3's selenium; Debian's Firefox ESR driven by
# puppeteer-core over WebDriver BiDi (Debian has no geckodriver); WebKitGTK's
# MiniBrowser driven by its WebKitWebDriver (webkit2gtk-driver on Debian 12
# and 13 alike) on an Xvfb with its own session bus (tools/xserver_run.sh,
# which asks xdpyinfo), xclip for its clipboard;
# the desktop end-to-end table they share (tests/e2e/driver.py) imports
# pyatspi; the faces the page names (Liberation Sans); node's npm for
# axe-core and puppeteer-core (package-lock.json), which a node that carries
# its own npm already has (see web_npm_packages).
WEB_TEST_PACKAGES=(chromium chromium-driver firefox-esr webkit2gtk-driver xvfb xauth x11-utils dbus xclip python3 python3-selenium
                   python3-pyatspi gir1.2-atspi-2.0 fonts-liberation2 nodejs)
# Debian's npm, unless an npm is already there (a node package that carries
# its own conflicts with Debian's). Usage: ensure_packages $(web_npm_packages)
web_npm_packages() {
    command -v npm >/dev/null || echo npm
}
