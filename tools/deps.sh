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
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2)

# What the reliability stages of test.sh need: clang with libFuzzer and its
# sanitizer runtimes for fuzz/run.sh, gcc's sanitizer runtimes for
# tools/sanitize.sh.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
SANITIZER_PACKAGES=(libasan8 libubsan1)

# What tools/cross_check.sh needs: cross compilers for arm64 and for s390x
# (big-endian), and qemu to run what they build.
CROSS_PACKAGES=(g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user)

# What tools/arm64_gui.sh adds once the arm64 architecture is known to dpkg:
# Qt and the libraries the program links, for arm64.
ARM64_GUI_PACKAGES=(qt6-base-dev:arm64 libgl-dev:arm64 libfontconfig-dev:arm64)
