#!/usr/bin/env bash
# The program's icon as windows/resources/make_icon.py writes it: each
# picture the same pixels as the PNG it came from (read back by ImageMagick,
# a decoder other than the writer's own), those from 48 pixels on the PNG
# files themselves, the smaller ones bitmaps, and the program small enough
# for it: a 256-pixel bitmap alone adds 270 000 bytes and takes tavrelo.exe
# past 500 000.
#
# Usage: icon.sh ICON EXE PNG...   (the PNGs in the icon's order)
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: icon.sh ICON EXE PNG..." >&2; exit 2; }
icon=$1 exe=$2
shift 2
status=0
count=$(identify "$icon" | wc -l)
if [ "$count" -ne $# ]; then
    echo "FAIL: $icon holds $count pictures, not $#"
    exit 1
fi
frame=0
for png in "$@"; do
    differing=$(compare -metric AE "$icon[$frame]" "$png" null: 2>&1) || true
    if [ "$differing" != 0 ]; then
        echo "FAIL: picture $frame differs from $png in $differing pixels"
        status=1
    fi
    frame=$((frame + 1))
done

# From 48 pixels on, a picture's bytes in the file must be those of its
# PNG, unconverted; the smaller ones bitmaps. The directory's entries: 16
# bytes each after 6, the size in the first byte (0 for 256), the length
# and the offset in the last eight.
entry=0
for png in "$@"; do
    read -r width < <(od -An -tu1 -j $((6 + 16 * entry)) -N1 "$icon")
    read -r size offset < <(od -An -tu4 -j $((6 + 16 * entry + 8)) -N8 "$icon")
    [ "$width" -eq 0 ] && width=256
    stored=other
    cmp -s <(dd if="$icon" iflag=skip_bytes,count_bytes skip="$offset" count="$size" status=none) "$png" && stored=png
    if [ "$width" -ge 48 ] && [ "$stored" != png ]; then
        echo "FAIL: the $width-pixel picture is not stored as $png"
        status=1
    elif [ "$width" -lt 48 ] && [ "$(od -An -tu4 -j "$offset" -N4 "$icon" | tr -d ' ')" != 40 ]; then
        echo "FAIL: the $width-pixel picture is no bitmap (BITMAPINFOHEADER)"
        status=1
    fi
    entry=$((entry + 1))
done

bytes=$(stat -c %s "$exe")
if [ "$bytes" -ge 500000 ]; then
    echo "FAIL: $exe is $bytes bytes, not under 500 000"
    status=1
fi
[ "$status" -eq 0 ] && echo "icon: $count pictures as drawn, $exe $bytes bytes"
exit "$status"
