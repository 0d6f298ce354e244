#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes one .deb whose Depends name the
# package of every library the binary loads, and whose files, unpacked into
# a scratch root with `dpkg -x`, are where its desktop entry says.
# Usage: deb_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
. "$(dirname "$0")/desktop_tree.sh"

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

package=$(dpkg-deb -f "$deb" Package)
arch=$(dpkg-deb -f "$deb" Architecture)
version=$(dpkg-deb -f "$deb" Version)
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "Architecture $arch"
[ "$(basename "$deb")" = "${package}_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
# Package names alone, one per line: "libc6 (>= 2.34), a | b" -> libc6 a b.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
grep -q -- '-dev$' <<<"$names" && fail "Depends names a development package: $depends"

# Wayland sessions and the Russian catalogue of Qt's own texts.
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    tr ',|' '\n\n' <<<"$recommends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -qx -- "$wanted" \
        || fail "Recommends lacks $wanted: '$recommends'"
done

mkdir "$work/root"
dpkg -x "$deb" "$work/root"
outside=$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"
check_desktop_tree "$work/root/usr" "$id"

# dpkg-shlibdeps read the binary: every library it asks the loader for
# belongs to a package named in Depends, and Qt's packages come with the
# version floor that their symbols files give.
binary=$work/root/usr/bin/$(desktop_key Exec "$work/root/usr/share/applications/$id.desktop" | cut -d' ' -f1)
needed=$(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || fail "the packaged binary loads no libraries"
resolved=$(ldd "$binary")
while read -r soname; do
    path=$(awk -v lib="$soname" '$1 == lib && $2 == "=>" { print $3; exit }' <<<"$resolved")
    [ -n "$path" ] && [ "$path" != "not" ] || fail "$soname is not installed here"
    # dpkg may know the library under /lib or /usr/lib, by its soname link or
    # by its file: Debian 12 is between the two layouts.
    real=$(readlink -f "$path")
    owner=
    for candidate in "$path" "$real" "${path#/usr}" "${real#/usr}" "/usr$path" "/usr$real"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) && break
    done
    [ -n "$owner" ] || fail "no package owns $path"
    grep -qx -- "$owner" <<<"$names" || fail "$soname comes from $owner, which Depends lacks: $depends"
    if [[ "$owner" == libqt6* ]]; then
        [[ ", $depends" == *", $owner (>= "* ]] || fail "Depends gives $owner no version floor: $depends"
    fi
done <<<"$needed"
file -b "$binary" | grep -q ', stripped' || fail "the packaged binary keeps its symbols"
# Installed in /usr/bin, the program finds every library in the system's
# folders: a RUNPATH would only add folders to search, and an empty or
# relative entry would be the current folder.
runpath=$(readelf -d "$binary" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
[ -z "$runpath" ] || fail "the packaged binary has a RUNPATH: '$runpath'"

# The unpacked program itself starts and stays up until it is told to end.
QT_QPA_PLATFORM=offscreen "$binary" &
app=$!
sleep 1
kill -0 "$app" 2>/dev/null || fail "the packaged program ended by itself at start-up"
echo "deb_package: $(basename "$deb") is complete"
