#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes one .deb whose Depends name the
# package of every library the binary loads, and whose files, unpacked into
# a scratch root with `dpkg -x`, are where its desktop entry says; and its
# -dbgsym package, whose debug file the stripped binary finds by its build
# ID. lintian --pedantic finds nothing in the .deb; hardening-check finds
# the program built as Debian builds its own; the manual pages open with
# man, in English and in Russian.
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
ddebs=("$work"/out/*.ddeb)
[ ${#ddebs[@]} -eq 1 ] && [ -f "${ddebs[0]}" ] || fail "cpack made ${#ddebs[@]} debug packages"
ddeb=${ddebs[0]}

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

# The debug package: the binary's debug information under its build ID,
# as debuggers look it up, and the stripped binary naming that file. gdb,
# given only the two packages' files, reads main() back to its source file
# and line.
dpkg -x "$ddeb" "$work/root"
[ "$(dpkg-deb -f "$ddeb" Package)" = "$package-dbgsym" ] || fail "debug package $(dpkg-deb -f "$ddeb" Package)"
[ "$(dpkg-deb -f "$ddeb" Depends)" = "$package (= $version)" ] || fail "debug package Depends: $(dpkg-deb -f "$ddeb" Depends)"
build_id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
[ -n "$build_id" ] || fail "the packaged binary has no build ID"
debug_file=$work/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$debug_file" ] || fail "no debug file for build ID $build_id: $(dpkg-deb -c "$ddeb")"
[ "$(readelf -n "$debug_file" 2>/dev/null | sed -n 's/^ *Build ID: //p')" = "$build_id" ] || fail "the debug file is another build's"
readelf --string-dump=.gnu_debuglink "$binary" | grep -q "${build_id:2}.debug" \
    || fail "the binary has no .gnu_debuglink to its debug file"
where=$(gdb -batch -nx -iex "set debug-file-directory $work/root/usr/lib/debug" -ex 'info line main' "$binary" 2>&1)
grep -Eq '^Line [1-9][0-9]* of "[^"]*/app/main\.cpp" starts at address' <<<"$where" \
    || fail "gdb cannot read main() from the debug package: $where"

# The manual page: man finds it in the unpacked tree, in English and, in a
# Russian locale, in Russian, and groff has nothing to say about either. In
# a locale without Cyrillic (C renders for ASCII) the Russian words come out
# in Latin letters rather than as warnings and gaps.
for row in "C.UTF-8||tavrelo - Russian VAT" "ru_RU.UTF-8||tavrelo - калькулятор НДС" \
           "C||<<Raschet NDS>>" "C|ru|tavrelo - kal'kulyator NDS s summami propis'yu"; do
    IFS='|' read -r locale language expected <<<"$row"
    page=$(LC_ALL=$locale MANPATH=$work/root/usr/share/man MANWIDTH=80 man ${language:+-L "$language"} --warnings -P cat tavrelo 2>"$work/man.err") \
        || fail "man tavrelo ($locale $language) failed: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "man tavrelo ($locale $language): $(cat "$work/man.err")"
    grep -qF -- "$expected" <<<"$page" || fail "man tavrelo ($locale $language) shows: $(head -n 5 <<<"$page")"
done
# Compressed without a name or a time stamp: the same bytes from every build.
for gz in usr/share/man/man1/tavrelo.1.gz usr/share/man/ru/man1/tavrelo.1.gz usr/share/doc/$package/changelog.gz; do
    [ "$(od -An -tu4 -j4 -N4 "$work/root/$gz" | tr -d ' ')" = 0 ] || fail "$gz stores a time stamp"
    od -An -tx1 -j3 -N1 "$work/root/$gz" | grep -q ' 00' || fail "$gz stores a file name"
done
# The copyright in the machine-readable format, with the licence of the
# metainfo; the changelog's latest entry is this version.
copyright=$work/root/usr/share/doc/$package/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format: $(head -n 1 "$copyright")"
metainfo_license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$work/root/usr/share/metainfo/$id.metainfo.xml")
[ "$(sed -n 's/^License: //p' "$copyright" | sort -u)" = "$metainfo_license" ] \
    || fail "copyright names $(sed -n 's/^License: //p' "$copyright" | sort -u | tr '\n' ' '), the metainfo $metainfo_license"
latest=$(zcat "$work/root/usr/share/doc/$package/changelog.gz" | head -n 1)
[[ "$latest" == "$package ($version) "* ]] || fail "changelog begins: $latest"

# lintian as Debian's archive runs it, and its pedantic and informational
# tags too: nothing on the .deb. On the debug package one informational tag
# remains, which lintian gives every package whose /usr/share/doc entry is a
# link (as Debian's own -dbgsym packages have it) when it is not shown the
# source package: it cannot tell whether the link leads into another
# source's package.
lint=$(lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" "$ddeb" 2>&1 \
       | grep -v '^running with root privileges' || true)
lint=$(grep -v '^I: [^:]*-dbgsym: cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package$' <<<"$lint" || true)
[ -z "$lint" ] || fail "lintian: $lint"

# The hardening of Debian's own programs (dpkg-buildflags, hardening=+all).
# Stack clash: hardening-check looks for the probes that only frames larger
# than a page get, and says "unknown" in a program without such frames.
# Control flow: the landing pads (ENDBR64) are in the code; the program is
# marked for IBT and shadow stacks only if every object linked carries the
# mark, the C library's start files included (not on Debian 12).
hc=$(hardening-check "$binary" || true)
for line in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
            "Read-only relocations" "Immediate binding"; do
    grep -q "^ $line: yes" <<<"$hc" || fail "hardening-check: $(grep "^ $line:" <<<"$hc")"
done
grep -Eq '^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)' <<<"$hc" \
    || fail "hardening-check: $(grep '^ Stack clash' <<<"$hc")"
if [ "$(dpkg --print-architecture)" = amd64 ]; then
    crt=$(g++ -print-file-name=Scrt1.o)
    if readelf -n "$crt" | grep -q 'x86 feature: .*IBT'; then
        grep -q '^ Control flow integrity: yes' <<<"$hc" || fail "hardening-check: $(grep '^ Control flow' <<<"$hc")"
    fi
    objdump -d --start-address=0x"$(nm "$debug_file" | awk '$3 == "main" { print $1 }')" "$binary" \
        | sed -n '/>:$/,$p' | sed -n 2p | grep -q endbr64 || fail "main() does not start with ENDBR64"
fi

# Every unit of the program's own code was compiled with the flags: GCC
# records them in the debug information.
producers=$(readelf --debug-dump=info "$debug_file" 2>/dev/null | grep -A0 'DW_AT_producer' | sed 's/.*: //' | grep -- '-O' | sort -u)
[ -n "$producers" ] || fail "the debug file names no compiler"
flags=(-fstack-protector-strong -fstack-clash-protection -g)
[ "$(dpkg --print-architecture)" = amd64 ] && flags+=(-fcf-protection)
for flag in "${flags[@]}"; do
    unflagged=$(grep -v -- " $flag\( \|=\|$\)" <<<"$producers" || true)
    [ -z "$unflagged" ] || fail "units built without $flag: $unflagged"
done

# The unpacked program itself starts and stays up until it is told to end.
QT_QPA_PLATFORM=offscreen "$binary" &
app=$!
sleep 1
kill -0 "$app" 2>/dev/null || fail "the packaged program ended by itself at start-up"
echo "deb_package: $(basename "$deb") is complete"
