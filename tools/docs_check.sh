#!/usr/bin/env bash
# Runs the documentation's command blocks as they are written, so that they
# stay true: each ```sh block of README.md and docs/*.md that follows a line
# <!-- docs-check: NAME --> is run by bash with -e, line by line as a reader
# would paste it, and what it promises is then looked for.
#   packaging  (docs/building.md) in this clone: build/ with the program and
#              its manual pages, installed into ~/.local of a scratch home,
#              and the packages that its comments name;
#   release    (docs/reproducible-downloads.md) in a scratch clone of this
#              checkout: the tag, and the downloads of tools/release.sh;
#   check      in a clone of that one: the tag checked out, the downloads
#              built again, and sha256sum -c of the first ones saying OK.
# A block left unmarked is another stage's own command (tools/windows_check.sh,
# tools/web_check.sh, ./test.sh itself), a benchmark, or needs what only
# another machine has (the package installed into this system, dnf).
#
# Usage: tools/docs_check.sh [PUBLISHED]
# PUBLISHED: a folder that tools/release.sh filled for this checkout, such as
# tools/reproducible.sh --release-to leaves: ./test.sh passes its own, and
# the release block's tools/release.sh is then not run a third time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
published=${1:+$(realpath "$1")}
. tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RPM_PACKAGES[@]}" dpkg-dev git

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrelo-docs.XXXXXX")
status=0
trap '[ "$status" -eq 0 ] && rm -rf "$work" || echo "docs: the scratch folders are in $work"' EXIT
fail() { echo "docs: FAIL: $*"; status=1; }

# The block after the marker NAME, from whichever page holds it.
block() {
    local text
    text=$(awk -v mark="<!-- docs-check: $1 -->" '
        $0 == mark { armed = 1; next }
        armed && /^```sh$/ { inside = 1; next }
        inside && /^```$/ { exit }
        inside { print }' README.md docs/*.md)
    [ -n "$text" ] || { echo "docs: no block marked \"$1\"" >&2; return 1; }
    printf '%s\n' "$text"
}

# Runs block NAME in folder DIR with HOME set to HOME_DIR; echoes each line.
run_block() {
    local name=$1 dir=$2 home=$3 text
    text=$(block "$name") || return 1
    echo "docs: block \"$name\" in $dir:"
    sed 's/^/  $ /' <<<"$text"
    (cd "$dir" && HOME=$home bash -e -o pipefail -c "$text") >"$work/$name.log" 2>&1 || {
        tail -n 30 "$work/$name.log"
        return 1
    }
}

# HEAD with the working tree's changes laid over it and committed, on a
# branch: the documentation checked is the one in this tree, and a clone of
# the clone gets it too.
clone_here() {
    git clone -q --no-checkout "$root" "$1"
    git -C "$1" checkout -q -b docs-check "$(git rev-parse HEAD)"
    if [ -n "$(git status --porcelain)" ]; then
        git diff --binary HEAD | git -C "$1" apply --allow-empty --whitespace=nowarn
        git ls-files -z --others --exclude-standard | tar -C "$root" --null -T - -cf - | tar -C "$1" -xf -
        git -C "$1" add -A
        # At HEAD's time, which is the build's time stamp: the downloads then
        # come out as tools/reproducible.sh makes them from the same tree.
        GIT_COMMITTER_DATE=$(git log -1 --format=%cd --date=raw HEAD) git -C "$1" commit -q -m "the working tree"
    fi
}

# Whoever tags a release has told git their name; the scratch home has not.
export GIT_AUTHOR_NAME=docs-check GIT_AUTHOR_EMAIL=docs-check@tavrelo.example
export GIT_COMMITTER_NAME=docs-check GIT_COMMITTER_EMAIL=docs-check@tavrelo.example

start=$SECONDS

# ---- packaging: the program built, installed into a scratch home, packaged.
mkdir -p "$work/home"
# A package left by an earlier cpack would pass for this run's.
rm -f build/tavrelo[-_]*.deb build/tavrelo[-_]*.ddeb build/tavrelo[-_]*.rpm
if run_block packaging "$root" "$work/home"; then
    for file in bin/tavrelo share/applications/ru.tavrelo.tavrelo.desktop share/man/man1/tavrelo.1.gz \
                share/man/ru/man1/tavrelo.1.gz share/doc/tavrelo/copyright share/doc/tavrelo/changelog.gz; do
        [ -f "$work/home/.local/$file" ] || fail "the install put no ~/.local/$file"
    done
    # Every package that the block's comments name, made by this run.
    for package in $(block packaging | grep -o 'tavrelo[-_][A-Za-z0-9._-]*\.\(deb\|ddeb\|rpm\)' | sort -u); do
        [ -f "build/$package" ] || fail "cpack made no build/$package"
    done
    install_line=$(grep -ho 'apt install ./build/[^ ]*\.deb' docs/building.md | head -n 1)
    [ -f "${install_line#apt install ./}" ] || fail "docs/building.md installs ${install_line#apt install }, which cpack did not make"
else
    fail "the packaging block failed"
fi

# ---- release: the tag, then the downloads, in a scratch clone.
origin=$work/origin
clone_here "$origin"
release_text=$(block release)
tag=$(grep -o 'git tag -a v[^ ]*' <<<"$release_text" | awk '{print $4}')
if [ -n "$published" ]; then
    # tools/reproducible.sh has run tools/release.sh on this very checkout
    # twice; its first downloads stand for this block's.
    tagging=$(grep '^git tag ' <<<"$release_text")
    echo "docs: block \"release\" in $origin, with the downloads from $published:"
    echo "  \$ $tagging"
    (cd "$origin" && bash -e -c "$tagging") || fail "the release block's tag failed"
    cp -a "$published" "$origin/release"
else
    run_block release "$origin" "$work/home" || fail "the release block failed"
fi
[ "$(git -C "$origin" cat-file -t "$tag" 2>/dev/null)" = tag ] || fail "no annotated tag $tag after the release block"
[ -f "$origin/release/SHA256SUMS" ] && [ "$(wc -l <"$origin/release/SHA256SUMS")" -eq 7 ] \
    || fail "the release block left no SHA256SUMS of seven downloads"

# ---- check: a clone of the published repository, the tag checked out, the
# downloads built again and compared with the published ones.
mkdir -p "$work/home/Downloads"
cp "$origin"/release/* "$work/home/Downloads/"
git clone -q "$origin" "$work/checker"
if run_block check "$work/checker" "$work/home"; then
    oks=$(grep -c ': OK$' "$work/check.log" || true)
    [ "$oks" -eq 7 ] || fail "sha256sum -c said OK for $oks downloads, not 7: $(grep -v ': OK$' "$work/check.log" | tail -n 5)"
    [ "$(git -C "$work/checker" rev-parse HEAD)" = "$(git -C "$origin" rev-parse "$tag^{commit}")" ] \
        || fail "the check block did not check out $tag"
else
    fail "the check block failed"
fi

echo "docs: $([ "$status" -eq 0 ] && echo ok || echo FAILED) in $((SECONDS - start)) s"
exit "$status"
