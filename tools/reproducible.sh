#!/usr/bin/env bash
# Builds this checkout twice, as tools/release.sh publishes it, and proves
# that both builds give the same bytes: the Linux program, the .deb, the
# .rpm, both tavrelo.exe, both portable archives and the installer, the
# page's module, its one file and its site's archive, and so SHA256SUMS. The two builds differ in everything a build must not depend
# on:
#   the folder: two clones at different paths (at different depths);
#   the time: one build after the other, minutes apart;
#   the umask: 0022, then 0002 (group-writable files and folders);
#   the time zone: UTC, then UTC+14 (Pacific/Kiritimati), a day ahead;
#   the language: C.UTF-8, then ru_RU.UTF-8;
#   the machine's name, where this runs as root (a UTS namespace);
# and neither has SOURCE_DATE_EPOCH set. The clones hold HEAD and, alike,
# any uncommitted changes (tracked files and new files git does not ignore).
# Every artefact that differs is named, with the first differing bytes and
# a hint of what differs inside it.
#
# Usage: tools/reproducible.sh [--keep] [--release-to DIR]
#   --keep: leave the clones and builds in the printed folder; they are left
#           anyway when a check fails;
#   --release-to DIR: copy the first build's release/ there once both builds
#           agree (tools/docs_check.sh takes it for published downloads).
# JOBS (default 2) is each build's parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keep=0 release_to=
while [ $# -gt 0 ]; do
    case $1 in
        --keep) keep=1 ;;
        --release-to) release_to=$(realpath -m "${2:?--release-to needs a folder}"); shift ;;
        *) echo "usage: tools/reproducible.sh [--keep] [--release-to DIR]" >&2; exit 2 ;;
    esac
    shift
done
cd "$root"
. tools/deps.sh
ensure_packages "${RELEASE_PACKAGES[@]}" 7zip
ensure_locales ru_RU

start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrelo-reproducible.XXXXXX")
status=1
finish() {
    if [ "$status" -eq 0 ] && [ "$keep" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "reproducible: the clones and builds are in $work"
    fi
}
trap finish EXIT

# HEAD, with the working tree's changes laid over it.
commit=$(git rev-parse HEAD)
changes=$(git status --porcelain)
clone() {
    local dir=$1
    mkdir -p "$(dirname "$dir")"
    git clone -q --no-checkout "$root" "$dir"
    git -C "$dir" checkout -q --detach "$commit"
    if [ -n "$changes" ]; then
        git diff --binary HEAD | git -C "$dir" apply --allow-empty --whitespace=nowarn
        git ls-files -z --others --exclude-standard | tar -C "$root" --null -T - -cf - | tar -C "$dir" -xf -
    fi
}
first=$work/a/tavrelo
second=$work/second-clone/deeper/tavrelo-src
clone "$first"
clone "$second"
if [ -n "$changes" ]; then
    echo "reproducible: building $commit with the uncommitted changes:"
    echo "$changes" | sed 's/^/  /'
else
    echo "reproducible: building $commit"
fi

# One build: a clean environment but for PATH, HOME and the settings given.
build() {
    local dir=$1 log=$2
    shift 2
    local inner="umask $UMASK_FOR_BUILD; exec tools/release.sh"
    local run=(env -i PATH="$PATH" HOME="$HOME" JOBS="${JOBS:-2}" "$@" bash -c "cd '$dir' && $inner")
    if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && [ -n "${HOSTNAME_FOR_BUILD:-}" ]; then
        run=(unshare --uts sh -c "hostname '$HOSTNAME_FOR_BUILD' && exec \"\$@\"" sh "${run[@]}")
    fi
    local t0=$SECONDS
    if ! "${run[@]}" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "reproducible: FAIL: the build in $dir failed (log: $log)"
        exit 1
    fi
    echo "  built in $((SECONDS - t0)) s ($(grep '^release: ' "$log" | sed 's/^release: //; s/; in .*//'))"
}
t_first=$(date +%s)
echo "first build: $first, umask 0022, TZ=UTC, LANG=C.UTF-8, at $(date -u +%H:%M:%S) UTC"
UMASK_FOR_BUILD=0022 HOSTNAME_FOR_BUILD= build "$first" "$work/first.log" TZ=UTC LANG=C.UTF-8
t_second=$(date +%s)
echo "second build: $second, umask 0002, TZ=Pacific/Kiritimati, LANG=ru_RU.UTF-8," \
     "$((t_second - t_first)) s later$([ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && echo ", host name tavrelo-second-build")"
UMASK_FOR_BUILD=0002 HOSTNAME_FOR_BUILD=tavrelo-second-build \
    build "$second" "$work/second.log" TZ=Pacific/Kiritimati LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

# What differs inside an artefact, as far as a listing shows it; run in
# the file's folder, so that the listings do not differ by its path.
# Debian's 7-Zip is 7zz on Debian 12 and 7z on Debian 13.
sevenzip=$(command -v 7zz || command -v 7z || echo 7zz)
listing() {
    cd "$(dirname "$1")"
    local file
    file=$(basename "$1")
    case $file in
        *.deb) dpkg-deb -I "$file"; dpkg-deb -c "$file" ;;
        *.rpm) rpm -qp --qf '%{BUILDTIME} %{BUILDHOST} %{SIZE}\n[%{FILEMTIMES} %{FILEMODES:perms} %{FILESIZES} %{FILEDIGESTS} %{FILENAMES}\n]' "$file" 2>/dev/null ;;
        *.zip) zipinfo -v "$file" ;;
        *-setup.exe) "$sevenzip" l "$file" | sed -n '/^   Date/,$p' ;;
        *.exe) x86_64-w64-mingw32-objdump -x "$file" 2>/dev/null | head -n 120 ;;
        *.html) grep -o "'sha256-[^']*'" "$file" ;;
        *.wasm) od -A d -t x1 "$file" | head -n 40 ;;
        *) readelf -n -S -W "$file" ;;
    esac
}
artefacts=(
    "build-release/linux/app/tavrelo"
    "release/tavrelo_*_amd64.deb"
    "release/tavrelo-*.x86_64.rpm"
    "build-release/windows/windows/tavrelo.exe"
    "build-release/windows/win32/windows/tavrelo.exe"
    "release/tavrelo-*-win64-portable.zip"
    "release/tavrelo-*-win32-portable.zip"
    "release/tavrelo-*-setup.exe"
    "build-release/web/site/tavrelo.wasm"
    "release/tavrelo-*.html"
    "release/tavrelo-*-web.zip"
    "release/SHA256SUMS"
)
differ=0
for pattern in "${artefacts[@]}"; do
    a=$(compgen -G "$first/$pattern" || true)
    b=$(compgen -G "$second/$pattern" || true)
    if [ -z "$a" ] || [ -z "$b" ] || [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "  MISSING  $pattern"
        differ=$((differ + 1))
        continue
    fi
    name=${a#"$first/"}
    if cmp -s "$a" "$b"; then
        echo "  same     $name  $(stat -c %s "$a") bytes  $(sha256sum "$a" | cut -c1-16)"
        continue
    fi
    differ=$((differ + 1))
    echo "  DIFFERS  $name: $(stat -c %s "$a") and $(stat -c %s "$b") bytes," \
         "$({ cmp -l "$a" "$b" 2>/dev/null || true; } | wc -l) bytes differ; the first (offset, octal values):"
    { cmp -l "$a" "$b" 2>/dev/null || true; } | head -n 5 | sed 's/^/    /'
    echo "    listings differ in:"
    { diff <(listing "$a" 2>&1) <(listing "$b" 2>&1) || true; } | head -n 12 | sed 's/^/      /'
    command -v diffoscope >/dev/null && echo "    (diffoscope '$a' '$b' shows the rest)"
done
echo "reproducible: $((SECONDS - start)) s in all"
if [ "$differ" -ne 0 ]; then
    echo "reproducible: FAIL: $differ of ${#artefacts[@]} files differ between the two builds"
    exit 1
fi
status=0
echo "reproducible: ok: all ${#artefacts[@]} files the same in both builds"
if [ -n "$release_to" ]; then
    rm -rf "$release_to"
    mkdir -p "$(dirname "$release_to")"
    cp -a "$first/release" "$release_to"
    echo "reproducible: the first build's downloads copied to $release_to"
fi
