#!/usr/bin/env bash
# Photographs the main window with the context menu of the VAT in words
# open, "Копировать для документа" its first item, after "Выделить НДС" with
# 1200 at 20 %, cropped to the window's frame. Writes docs/phrase-menu.png.
#
# Usage: tools/xserver_run.sh --wm resources/phrase_menu_screenshot.sh build/app/tavrelo
# Needs what the X11 end-to-end suite needs (tests/e2e/driver.py, whose
# program runner it borrows) and imagemagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
out=$here/../docs/phrase-menu.png
mkdir -p "$(dirname "$out")"

/usr/bin/python3 - "$program" "$out" "$here/../tests/e2e" <<'PY'
import subprocess
import sys

sys.path.insert(0, sys.argv[3])
import driver as d  # noqa: E402

program, out = sys.argv[1], sys.argv[2]
io = d.X11()
io.layout(0)
p = d.Program(program, io)
try:
    io.keys("=1200", "Return", "=20", "Return", "Return")
    d.wait_for("the results", lambda: p.panel()["vat"] == "200,00")
    wid = p.x_window(d.MAIN_TITLE)

    def windows():
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.process.pid), "."],
                                  capture_output=True, text=True).stdout.split())
    before = windows()
    # Near the left end of the topmost words box, so that the menu opens
    # inside the window.
    box = p.memos()[0].queryComponent().getExtents(d.pyatspi.DESKTOP_COORDS)
    io.click_at(box.x + 40, box.y + box.height // 2)
    subprocess.run(["xdotool", "click", "3"], check=True)

    d.wait_for("the context menu", lambda: windows() - before)
    x, y, w, h = d.x_geometry(d.x_frame(wid))
    shots = []

    def settled():
        # Two photographs alike in a row: the menu is drawn.
        shots.append(subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                                     "-strip", "-define", "png:exclude-chunks=date,time", "png:-"],
                                    capture_output=True, check=True).stdout)
        return len(shots) > 1 and shots[-1] == shots[-2]
    d.wait_for("the menu drawn", settled, interval=0.2)
    with open(out, "wb") as f:
        f.write(shots[-1])
    io.keys("Escape")
finally:
    p.stop()
PY
echo "$out: $(identify -format '%wx%h' "$out")"
