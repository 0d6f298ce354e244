#!/usr/bin/env bash
# Draws the web page's icons (web/icons/) from the program icon
# (resources/icon.png, 32 x 32): 192 and 512 pixels for the web app
# manifest, whole multiples of the 32-pixel picture enlarged pixel for pixel
# (6 and 16 times), so that its letters stay as sharp as the desktop's; and a
# maskable 512 whose picture (12 times, 384 pixels) sits on the icon's own
# dark green, so that a launcher's round or rounded mask cuts only green and
# the frame's corners, never the letters. The results are committed; rerun
# this after changing the icon and commit them with it.
#
# Needs ImageMagick (the Debian package imagemagick). No time stamps or other
# metadata are written, so a rerun makes the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

convert=/usr/bin/convert
out=web/icons
mkdir -p "$out"
"$convert" resources/icon.png -filter point -resize 600% -strip \
    -define png:exclude-chunks=date,time,tIME PNG32:"$out/icon-192.png"
"$convert" resources/icon.png -filter point -resize 1600% -strip \
    -define png:exclude-chunks=date,time,tIME PNG32:"$out/icon-512.png"
"$convert" resources/icon.png -filter point -resize 1200% -background 'rgb(0,128,0)' -gravity center \
    -extent 512x512 -strip -define png:exclude-chunks=date,time,tIME PNG32:"$out/icon-maskable-512.png"
cp resources/icon.png "$out/favicon-32.png"
