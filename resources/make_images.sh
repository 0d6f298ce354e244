#!/usr/bin/env bash
# Draws the program icon (icon.png) and the About picture (about.jpg) into
# this folder. Both are committed; rerun this after changing a drawing step
# and commit the results with it.
#
# Needs the Debian packages imagemagick and fonts-dejavu-core. CONVERT may
# name another ImageMagick 6 `convert`; the default is Debian's own, because
# an earlier `convert` on PATH need not be ImageMagick at all.
set -euo pipefail
cd "$(dirname "$0")"

convert=${CONVERT:-/usr/bin/convert}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
letters='НДС'

# The same input gives the same bytes: no timestamps, comments or profiles.
plain=(-strip -define png:exclude-chunks=date,time)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Program icon, 32 x 32, fully opaque, in four colours of the standard
# 16-colour palette: black letters edged in yellow on a dark-green square
# inside a cyan frame. Antialiasing is off throughout, since a blended edge
# pixel would bring in colours from outside that palette.
"$convert" -size 32x32 xc:black +antialias -font "$font" -pointsize 11 \
    -fill white -gravity center -annotate +0+0 "$letters" "$work/letters.png"
# The yellow edge is the letters grown by one pixel in every direction.
"$convert" "$work/letters.png" -morphology Dilate Square:1 "$work/edge.png"
"$convert" -size 32x32 xc:'#00ffff' +antialias \
    -fill '#008000' -draw 'rectangle 2,2 29,29' \
    \( -size 32x32 xc:'#ffff00' \) "$work/edge.png" -composite \
    \( -size 32x32 xc:'#000000' \) "$work/letters.png" -composite \
    "${plain[@]}" PNG8:icon.png

# About picture, 100 x 100: heavy black letters on a turquoise-to-green
# shade. The window stretches it into a box of 65 x 57, so the letters are
# drawn large and with a stroke to stay legible after the squeeze. Stored as
# progressive JPEG with full-resolution chroma (1x1 for all three
# components): subsampled chroma would smear the black-on-green edges.
"$convert" -size 100x100 -define gradient:direction=SouthEast \
    gradient:'#40e0d0'-'#00a040' \
    -font "$font" -pointsize 34 -fill black -stroke black -strokewidth 1.5 \
    -gravity center -annotate +0+0 "$letters" \
    -strip -sampling-factor 1x1 -interlace JPEG -quality 92 about.jpg
