#!/usr/bin/env bash
# The program's icon as windows/resources/make_icon.py writes it: each
# picture the same pixels as the PNG it came from (read back by ImageMagick,
# a decoder other than the writer's own), the 256-pixel one the PNG file
# itself, and the program small enough for it: a 256-pixel bitmap alone
# adds 270 000 bytes and takes tavrelo.exe past 500 000.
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

# The directory's last entry is the 256-pixel picture: its bytes in the
# file must be those of the PNG, unconverted.
last=$#
large=${!last}
read -r size offset < <(od -An -tu4 -j $((6 + 16 * (last - 1) + 8)) -N8 "$icon")
if ! cmp -s <(tail -c +$((offset + 1)) "$icon" | head -c "$size") "$large"; then
    echo "FAIL: the 256-pixel picture is not stored as $large"
    status=1
fi

bytes=$(stat -c %s "$exe")
if [ "$bytes" -ge 500000 ]; then
    echo "FAIL: $exe is $bytes bytes, not under 500 000"
    status=1
fi
[ "$status" -eq 0 ] && echo "icon: $count pictures as drawn, $exe $bytes bytes"
exit "$status"
