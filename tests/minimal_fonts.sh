#!/usr/bin/env bash
# Runs a command on a machine that has only the fonts the Debian package
# depends on: fontconfig is given the font folders of the font packages named
# in the package's Depends (read off the build tree's CPack configuration)
# and the system's usual rules, and nothing else.
# Usage: minimal_fonts.sh BUILD_DIR COMMAND [ARG...]
set -euo pipefail
build=$1
shift

fail() { echo "minimal_fonts: FAIL: $*" >&2; exit 1; }

depends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
fonts=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep '^fonts-' || true)
[ -n "$fonts" ] || fail "the package depends on no font package: '$depends'"

# The folders of a package's font files. A transitional package has none of
# its own: its fonts are those of the packages it depends on (Debian 13's
# fonts-liberation2 is one, for fonts-liberation).
font_dirs() {
    local files dep
    files=$(dpkg -L "$1" 2>/dev/null | grep -E '\.(ttf|otf|pfb)$' || true)
    if [ -n "$files" ]; then
        xargs -r -n1 dirname <<<"$files"
        return
    fi
    for dep in $(dpkg-query -W -f='${Depends}' "$1" 2>/dev/null | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g; s/:any$//'); do
        font_dirs "$dep"
    done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for package in $fonts; do
        font_dirs "$package"
    done | sort -u | sed 's|.*|  <dir>&</dir>|'
    echo "  <cachedir>$work/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
} >"$work/fonts.conf"
grep -q '<dir>' "$work/fonts.conf" || fail "no font files in $fonts"
FONTCONFIG_FILE=$work/fonts.conf "$@"
