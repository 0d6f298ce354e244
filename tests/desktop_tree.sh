# Sourced by desktop_install.sh and deb_package.sh: checks that an installed
# tree holds what its desktop entry and its metainfo promise, where a desktop
# looks for it.
#
# Usage: check_desktop_tree PREFIX APP_ID
#   PREFIX is the tree's /usr (or the install prefix), APP_ID the reverse-DNS
#   name the desktop files are named after.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The value of KEY in the [Desktop Entry] group of FILE.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$2" | head -n 1
}

check_desktop_tree() {
    local prefix=$1 id=$2
    local desktop=$prefix/share/applications/$id.desktop
    local metainfo=$prefix/share/metainfo/$id.metainfo.xml
    [ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
    [ -f "$metainfo" ] || fail "no metainfo at share/metainfo/$id.metainfo.xml"

    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

    # The menu runs Exec through PATH, and on Debian PATH holds /usr/bin.
    local exec program
    exec=$(desktop_key Exec "$desktop")
    program=${exec%% *}
    [ -n "$program" ] || fail "the desktop entry has no Exec"
    [ "${program#/}" = "$program" ] || fail "Exec names an absolute path, $program, which a relocated install breaks"
    [ -x "$prefix/bin/$program" ] || fail "Exec runs $program, which is not in bin/"

    # Every size a menu, a dock or a software centre asks for, each the size
    # its folder says.
    local icon size file dims
    icon=$(desktop_key Icon "$desktop")
    [ -n "$icon" ] || fail "the desktop entry has no Icon"
    for size in 16 22 24 32 48 64 128 256; do
        file=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ -f "$file" ] || fail "no ${size}x${size} icon $icon.png"
        dims=$(file -b "$file")
        [[ "$dims" == "PNG image data, $size x $size,"* ]] || fail "${size}x${size}/apps/$icon.png is $dims"
    done
    file=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
    [ -f "$file" ] || fail "no scalable icon $icon.svg"
    [[ "$(file -b "$file")" == "SVG Scalable Vector Graphics image"* ]] || fail "$icon.svg is no SVG"

    local categories
    categories=$(desktop_key Categories "$desktop")
    for category in Office Finance Calculator; do
        [[ ";$categories" == *";$category;"* ]] || fail "Categories=$categories lacks $category"
    done
    # Russian text: at least one Cyrillic letter, in the entry and in the
    # metainfo's summary.
    local name comment
    name=$(desktop_key Name "$desktop")
    comment=$(desktop_key Comment "$desktop")
    LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$comment" || fail "Comment '$comment' is not Russian"

    # The metainfo speaks of the same program: its name, its desktop entry,
    # its binary. It shows a screenshot.
    local xml
    xml=$(tr -d '\n' <"$metainfo")
    [[ "$xml" == *"<name>$name</name>"* ]] || fail "the metainfo's name is not the menu's '$name'"
    [[ "$xml" == *"<launchable type=\"desktop-id\">$id.desktop</launchable>"* ]] || fail "the metainfo does not launch $id.desktop"
    [[ "$xml" == *"<binary>$program</binary>"* ]] || fail "the metainfo does not provide the binary $program"
    local summary
    summary=$(sed -n 's:.*<summary>\(.*\)</summary>.*:\1:p' "$metainfo" | head -n 1)
    LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$summary" || fail "summary '$summary' is not Russian"
    # AppStream 1.0 rejects a summary over 90 bytes (bytes, not letters: a
    # Cyrillic letter takes two); 0.16 does not look, so the test does.
    local bytes
    bytes=$(printf '%s' "$summary" | LC_ALL=C wc -c)
    [ "$bytes" -le 90 ] || fail "the summary takes $bytes bytes, over AppStream's 90"
    # The developer as each AppStream names it: <developer> since 1.0,
    # <developer_name> before.
    [[ "$xml" =~ \<developer\ id=\"[^\"]+\"\>[[:space:]]*\<name\>[^\<]+\</name\> ]] || fail "the metainfo has no <developer> with a name"
    [[ "$xml" == *"<developer_name>"*"</developer_name>"* ]] || fail "the metainfo has no <developer_name> for AppStream 0.16"
    [[ "$xml" =~ \<screenshot[^\>]*\>.*\<image\>https://[^\<]+\.png\</image\> ]] || fail "the metainfo shows no screenshot"
}
