#!/usr/bin/env bash
# The RPM package: `cpack -G RPM` makes one package with the RPM-style file
# name, the .deb's summary and description, the project's version, licence
# and homepage, requires read off the binary plus Liberation Sans by its font
# capability, the .deb's recommendations as weak dependencies, no folder of
# the system's, the manual pages and the .deb's copyright and changelog;
# rpmlint finds nothing in it but the missing signature (no key to sign
# with exists here), with the settings of dist/rpmlint.toml.
# Installed with `rpm --root` into a scratch root (no dependency resolution
# here), its files are where its desktop entry says.
# Usage: rpm_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
. "$(dirname "$0")/desktop_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G RPM --config "$build/CPackConfig.cmake" -B "$work/rpm" >/dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
rpms=("$work"/rpm/*.rpm)
[ ${#rpms[@]} -eq 1 ] && [ -f "${rpms[0]}" ] || fail "cpack made ${#rpms[@]} RPM packages"
rpm=${rpms[0]}
debs=("$work"/deb/*.deb)
deb=${debs[0]}

q() { rpm -qp --qf "$1" "$rpm"; }
[ "$(basename "$rpm")" = "$(q '%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm')" ] \
    || fail "file name $(basename "$rpm"), not NAME-VERSION-RELEASE.ARCH.rpm"
[ "$(q '%{ARCH}')" = "$(uname -m)" ] || fail "Architecture $(q '%{ARCH}')"
[ "$(q '%{NAME}')" = "$(dpkg-deb -f "$deb" Package)" ] || fail "Name $(q '%{NAME}')"
[ "$(q '%{VERSION}')" = "$(dpkg-deb -f "$deb" Version)" ] || fail "Version $(q '%{VERSION}')"

# The .deb's Description is the summary, then the description indented by
# one space.
deb_description=$(dpkg-deb -f "$deb" Description)
[ "$(q '%{SUMMARY}')" = "$(head -n 1 <<<"$deb_description")" ] || fail "Summary '$(q '%{SUMMARY}')'"
[ "$(q '%{DESCRIPTION}')" = "$(tail -n +2 <<<"$deb_description" | sed 's/^ //')" ] \
    || fail "Description '$(q '%{DESCRIPTION}')' is not the .deb's"

homepage=$(sed -n 's/^TAVRELO_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
[ "$(q '%{URL}')" = "$homepage" ] || fail "URL '$(q '%{URL}')', not '$homepage'"

requires=$(rpm -qp --requires "$rpm")
recommends=$(rpm -qp --recommends "$rpm")
grep -qx 'font(liberationsans)' <<<"$requires" || fail "Requires lacks font(liberationsans): $requires"
for wanted in qt6-qtwayland qt6-qttranslations; do
    grep -qw -- "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $recommends"
done

# No folder is the package's but its documentation's: /usr,
# /usr/share/icons/hicolor/..., /usr/share/man/... belong to the system, the
# icon theme and man.
folders=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" | awk '$1 ~ /^d/ { print $2 }')
[ "$folders" = "/usr/share/doc/$(q '%{NAME}')" ] || fail "the package owns folders: $folders"
# The manual pages and the documentation, marked as such (%doc).
docs=$(rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | awk '$1 ~ /d/ { print $2 }')
for doc in /usr/share/man/man1/tavrelo.1.gz /usr/share/man/ru/man1/tavrelo.1.gz \
           "/usr/share/doc/$(q '%{NAME}')/copyright" "/usr/share/doc/$(q '%{NAME}')/changelog.gz"; do
    grep -qx -- "$doc" <<<"$docs" || fail "$doc is not in the package as documentation: $docs"
done
[[ "$(rpm -qp --changelog "$rpm" | head -n 1)" == *" - $(q '%{VERSION}-%{RELEASE}')" ]] \
    || fail "the RPM changelog's latest entry: $(rpm -qp --changelog "$rpm" | head -n 1)"

lint=$(rpmlint -c "$(dirname "$0")/../dist/rpmlint.toml" "$rpm" 2>&1 || true)
grep -q '1 packages and 0 specfiles checked' <<<"$lint" || fail "rpmlint did not run: $lint"
# rpmlint 2.4.0 (Debian 12) collects the manual pages' section numbers
# where it means their names, so it reports every binary as having no manual
# page; the page is there (above), and that one warning is let pass.
findings=$(grep -E ': [EWI]: ' <<<"$lint" | grep -v ': E: no-signature$' || true)
if [[ "$(rpmlint --version 2>/dev/null)" == 2.4.* ]]; then
    findings=$(grep -v ': W: no-manual-page-for-binary tavrelo$' <<<"$findings" || true)
fi
[ -z "$findings" ] || fail "rpmlint: $findings"

# Debian's rpm keeps its database in the home folder unless told the
# usual place; a warning that Debian's packages come from dpkg goes to
# standard error.
mkdir "$work/root"
in_root=(rpm --root "$work/root" --dbpath /var/lib/rpm)
"${in_root[@]}" --initdb
"${in_root[@]}" --install --nodeps "$rpm" 2>/dev/null
installed=$("${in_root[@]}" -ql "$(q '%{NAME}')")
[ "$installed" = "$(rpm -qlp "$rpm")" ] || fail "rpm lists other files once installed: $installed"
outside=$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr ! -name var)
[ -z "$outside" ] || fail "files outside /usr: $outside"
check_desktop_tree "$work/root/usr" "$id"
license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
    "$work/root/usr/share/metainfo/$id.metainfo.xml")
[ "$(q '%{LICENSE}')" = "$license" ] || fail "License '$(q '%{LICENSE}')', the metainfo says '$license'"
# An SPDX identifier: one of the list's, or the project's own (LicenseRef-).
grep -Eqx '[A-Za-z0-9.+-]+' <<<"$license" || fail "License '$license' is no SPDX identifier"
[ "$(sed -n 's/^License: //p' "$work/root/usr/share/doc/$(q '%{NAME}')/copyright" | sort -u)" = "$license" ] \
    || fail "the copyright file names another licence than '$license'"

# The libraries the binary loads are all in Requires, by soname.
binary=$work/root/usr/bin/$(desktop_key Exec "$work/root/usr/share/applications/$id.desktop" | cut -d' ' -f1)
needed=$(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || fail "the packaged binary loads no libraries"
while read -r soname; do
    grep -qxF "$soname()(64bit)" <<<"$requires" || fail "Requires lacks $soname: $requires"
done <<<"$needed"
runpath=$(readelf -d "$binary" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
[ -z "$runpath" ] || fail "the packaged binary has a RUNPATH: '$runpath'"
file -b "$binary" | grep -q ', stripped' || fail "the packaged binary keeps its symbols"
echo "$lint" | grep -E ': [EWI]: |checked'
echo "rpm_package: $(basename "$rpm") is complete"
