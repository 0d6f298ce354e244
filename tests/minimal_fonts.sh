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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for package in $fonts; do
        dpkg -L "$package" | grep -E '\.(ttf|otf|pfb)$' | xargs -r -n1 dirname | sort -u \
            | sed 's|.*|  <dir>&</dir>|'
    done
    echo "  <cachedir>$work/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
} >"$work/fonts.conf"
grep -q '<dir>' "$work/fonts.conf" || fail "no font files in $fonts"
FONTCONFIG_FILE=$work/fonts.conf "$@"
