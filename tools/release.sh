#!/usr/bin/env bash
# The downloads of this checkout, built afresh as they are published, into
# one folder with their checksums:
#   tavrelo_1.0.0_amd64.deb, tavrelo-1.0.0-1.x86_64.rpm   (release preset)
#   tavrelo-1.0.0-setup.exe, tavrelo-1.0.0-win64-portable.zip,
#   tavrelo-1.0.0-win32-portable.zip                       (windows preset)
#   tavrelo-1.0.0.html        the page in one file, for a disk, a USB stick
#                             or an e-mail                  (web preset)
#   tavrelo-1.0.0-web.zip     the page's site, a folder for a web server
#                             (tavrelo-1.0.0-web/)          (web preset)
#   SHA256SUMS                                             (sha256sum of the seven)
#   BUILDINFO        the commit, its time stamp, and the versions of Debian's
#                    compilers, libraries and tools the build used
# Every build of one commit gives the same bytes (cmake/reproducible.cmake;
# tools/reproducible.sh proves it), so `sha256sum -c SHA256SUMS` in a folder
# of published downloads tells whether they were built from this commit.
# The build folders are made anew under build-release/ (linux/, windows/,
# web/);
# the programs themselves stay there (linux/app/tavrelo,
# windows/windows/tavrelo.exe, windows/win32/windows/tavrelo.exe).
#
# Usage: tools/release.sh [OUT_DIR]    (default: release/)
# JOBS (default 2) is the build's parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/release}
jobs=${JOBS:-2}
cd "$root"
. tools/deps.sh
ensure_packages "${RELEASE_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" zip

start=$SECONDS
build=$root/build-release
# The folder is emptied first: only a former release's.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/SHA256SUMS" ]; then
    echo "release: $out holds other files than a release's; give an empty or new folder" >&2
    exit 2
fi
rm -rf "$build" "$out"
mkdir -p "$out"

# Linux: the program and its two packages. The release preset's tests are
# not needed for the packages: cpack installs what `tavrelo` built instead
# of building everything first (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY). CPack's
# .deb writer gives the three members of the ar archive (debian-binary,
# control.tar.gz, data.tar.gz) the modes its own files got from the umask,
# and nothing in cpack sets a umask: cpack runs under 022 here, whatever the
# umask of whoever builds.
cmake --preset release -B "$build/linux" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build/linux" --target tavrelo tavrelo_docs -j "$jobs"
(cd "$build/linux" && umask 022 && cpack -G "DEB;RPM" -B "$build/linux/packages" >/dev/null)
linux_done=$SECONDS

# Windows: both programs, both archives and the installer; without the
# tests, whose installer copies are not published.
cmake --preset windows -B "$build/windows" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/windows" --target tavrelo_portable tavrelo_installer -j "$jobs"
windows_done=$SECONDS

# The page: its site and the one file, without the core's checks under node.
# The site's archive is the same from every build of one commit as the
# portable ones are: every entry at the build's time with fixed modes, in
# the C locale's order, with no Unix extra fields, its times in UTC.
cmake --preset web -B "$build/web" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/web" --target site one_file -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/web/CMakeCache.txt")
epoch=$(sed -n 's/^set(ENV{SOURCE_DATE_EPOCH} "\(.*\)")$/\1/p' "$build/linux/dist/cpack_project.cmake")
cp "$build/web/site/tavrelo.html" "$build/web/tavrelo-$version.html"
web=$build/web/archive/tavrelo-$version-web
mkdir -p "$web"
cp -R "$build/web/site/." "$web/"
find "$web" -type d -exec chmod 0755 {} +
find "$web" -type f -exec chmod 0644 {} +
find "$web" -exec touch -d "@$epoch" {} +
(cd "$build/web/archive" && find "tavrelo-$version-web" | LC_ALL=C sort \
    | TZ=UTC zip -q -X -9 "$build/web/tavrelo-$version-web.zip" -@)

downloads=(
    "$build"/linux/packages/tavrelo_*.deb
    "$build"/linux/packages/tavrelo-*.rpm
    "$build"/windows/windows/tavrelo-*-setup.exe
    "$build"/windows/windows/tavrelo-*-win64-portable.zip
    "$build"/windows/win32/windows/tavrelo-*-win32-portable.zip
    "$build"/web/tavrelo-*.html
    "$build"/web/tavrelo-*-web.zip
)
names=()
for file in "${downloads[@]}"; do
    [ -f "$file" ] || { echo "release: $file was not made" >&2; exit 1; }
    cp "$file" "$out/"
    names+=("$(basename "$file")")
done
# In the C locale's byte order, so that the file is the same in any locale.
(cd "$out" && printf '%s\n' "${names[@]}" | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)

# What the bytes depend on besides the source: the release and the versions
# of the tools and libraries that went into them, for whoever reproduces
# the downloads elsewhere.
{
    echo "commit $(git rev-parse HEAD)$([ -n "$(git status --porcelain)" ] && echo ' with uncommitted changes')"
    echo "time stamp $(sed -n 's/^set(ENV{SOURCE_DATE_EPOCH} "\(.*\)")$/\1/p' "$build/linux/dist/cpack_project.cmake")"
    echo "debian $(cat /etc/debian_version) $(dpkg --print-architecture)"
    # dpkg-query fails for a name it does not know (the other release's).
    { dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version} ${Architecture}\n' \
        'gcc-[0-9]*' 'g++-[0-9]*' 'cpp-[0-9]*' 'libstdc++6' 'libc6' 'libc6-dev' 'binutils' 'binutils-x86-64-linux-gnu' \
        '*-mingw-w64-*' 'mingw-w64-*' 'qt6-base-dev' 'qt6-base-dev-tools' 'libqt6core6*' 'libqt6widgets6*' \
        'cmake' 'ninja-build' 'dpkg' 'dpkg-dev' 'rpm' 'nsis' 'zip' 'imagemagick-6.q16' 'imagemagick-7.q16' \
        'emscripten' 'nodejs' 2>/dev/null || true; } \
        | awk '$1 == "ii" { print $2, $3, $4 }' | LC_ALL=C sort
} >"$out/BUILDINFO"
echo "release: Linux in $((linux_done - start)) s, Windows in $((windows_done - linux_done)) s," \
     "the page in $((SECONDS - windows_done)) s; in $out:"
cat "$out/SHA256SUMS"
