# Sourced by run.sh and test.sh: installs the Debian packages a step needs,
# asking apt only when one of them is missing.
# Usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building the program needs.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
                qt6-translations-l10n)

# What the reliability stages of test.sh need: clang with libFuzzer and its
# sanitizer runtimes for fuzz/run.sh, gcc's sanitizer runtimes for
# tools/sanitize.sh.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
SANITIZER_PACKAGES=(libasan8 libubsan1)

# What the end-to-end suites need (tests/e2e): a reparenting window manager,
# real key presses and the clipboard on X11 (XTest through xdotool and
# libXtst, xclip, setxkbmap for the Russian layout), a headless Wayland
# compositor with its own key and clipboard tools and Qt's Wayland platform,
# and AT-SPI for Debian's python to read the windows with.
E2E_PACKAGES=(openbox xdotool libxtst6 xclip x11-utils x11-xkb-utils xkb-data
              sway wtype wl-clipboard qt6-wayland
              dbus at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0)
