#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a tree a desktop can use: the
# program in bin/, a valid desktop entry, the icon at every hicolor size and
# a valid AppStream metainfo, all naming one another consistently.
# Usage: desktop_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
. "$(dirname "$0")/desktop_tree.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

check_desktop_tree "$prefix" "$id"

# Neither the installed program nor the build tree's (which ./run.sh starts)
# may make the loader look for libraries in the current folder: an empty
# RUNPATH entry, ".", or any other relative one would.
program=$(desktop_key Exec "$prefix/share/applications/$id.desktop" | cut -d' ' -f1)
for binary in "$prefix/bin/$program" "$build/app/$program"; do
    [ -x "$binary" ] || fail "no program at $binary"
    runpath=$(readelf -d "$binary" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [ -z "$runpath" ] && continue
    IFS=: read -ra entries <<<"$runpath:"
    for entry in "${entries[@]}"; do
        [[ $entry == /* || $entry == '$ORIGIN'* ]] \
            || fail "$binary searches the current folder for libraries (RUNPATH '$runpath')"
    done
done
echo "desktop_install: the installed tree is complete"
