#!/usr/bin/env bash
# Draws the program icon for the desktop's hicolor theme into
# dist/icons/hicolor: a scalable SVG and PNGs rendered from it at the sizes
# menus and launchers ask for. The 32 x 32 size is not drawn here: the install
# puts resources/icon.png there, the very picture the windows show. All
# results are committed; rerun this after changing a drawing step and commit
# them with it.
#
# The SVG is the 32-pixel icon's design (make_images.sh) at any size: black
# letters edged in yellow on a dark-green square inside a cyan frame. The
# letters are outlines taken from DejaVu Sans Bold, so the icon looks the same
# on a machine without that font.
#
# Needs the Debian packages python3-fonttools, librsvg2-bin and
# fonts-dejavu-core. PYTHON may name another interpreter that has fontTools;
# the default is Debian's own, because an earlier python3 on PATH (pyenv, a
# virtualenv) does not see Debian's modules.
set -euo pipefail
cd "$(dirname "$0")/.."

python=${PYTHON:-/usr/bin/python3}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
name=ru.tavrelo.tavrelo
out=dist/icons/hicolor

mkdir -p "$out/scalable/apps"
"$python" - "$font" > "$out/scalable/apps/$name.svg" <<'EOF'
import sys
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
glyphs = font.getGlyphSet()
cmap = font.getBestCmap()
names = [cmap[ord(letter)] for letter in "НДС"]

# The 32-pixel icon on a grid of 256: one pixel is 8 units. Its letters are
# 11 pixels to the em, its green square starts 2 pixels in, and the yellow
# edge is the letters grown by one pixel.
size = 256
pixel = size / 32
em = 11 * pixel
scale = em / font["head"].unitsPerEm

def outline(pen_factory):
    x = 0
    for name in names:
        # Font units point up; SVG units point down.
        pen = pen_factory((scale, 0, 0, -scale, x * scale, 0))
        glyphs[name].draw(pen)
        x += glyphs[name].width

bounds = BoundsPen(glyphs)
outline(lambda matrix: TransformPen(bounds, matrix))
left, top, right, bottom = bounds.bounds
# Centred on the icon, as make_images.sh centres them with -gravity center.
dx = (size - (right - left)) / 2 - left
dy = (size - (bottom - top)) / 2 - top

path = SVGPathPen(glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
outline(lambda matrix: TransformPen(path, (matrix[0], 0, 0, matrix[3], matrix[4] + dx, dy)))
d = path.getCommands()

print(f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <title>Расчет НДС</title>
  <rect width="{size}" height="{size}" fill="#00ffff"/>
  <rect x="{2 * pixel:g}" y="{2 * pixel:g}" width="{28 * pixel:g}" height="{28 * pixel:g}" fill="#008000"/>
  <path d="{d}" fill="#ffff00" stroke="#ffff00" stroke-width="{2 * pixel:g}" stroke-linejoin="round"/>
  <path d="{d}" fill="#000000"/>
</svg>""")
EOF

for px in 16 22 24 48 64 128 256; do
    mkdir -p "$out/${px}x${px}/apps"
    rsvg-convert -w "$px" -h "$px" -o "$out/${px}x${px}/apps/$name.png" "$out/scalable/apps/$name.svg"
done
