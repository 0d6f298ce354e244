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
echo "desktop_install: the installed tree is complete"
