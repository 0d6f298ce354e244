#!/usr/bin/python3
"""Photographs the page's phrase block for the README: the window after
"Выделить НДС" with 1200 at 20 %, from the result panel down to the block,
in Debian's headless Chromium at 1024x900 (the wide layout). Writes
docs/phrase-page.png; rerun after changing the block and
commit the picture with it.

    resources/web_phrase_screenshot.py build-web/site [OUT.png]
"""

import base64
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

from browser import Browser, Site, wait_for  # noqa: E402


def main():
    site_dir = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "phrase-page.png")
    site = Site(site_dir).start()
    b = Browser("ru-RU")
    try:
        b.cdp("Emulation.setDeviceMetricsOverride", width=1024, height=900, deviceScaleFactor=1, mobile=False)
        b.cdp("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": "light"}])
        b.driver.get(site.url("/"))
        wait_for("the page to be ready", lambda: b.js("return document.documentElement.dataset.ready;") == "1",
                 timeout=30)
        b.js("""const e = id => document.getElementById(id);
            e('edtSumma').value = '1200';
            e('edtStavka').value = '20';
            e('btnVydelit').click();
            document.activeElement.blur();""")
        wait_for("the phrase shown", lambda: b.js("return document.getElementById('phrase').value;"), timeout=10)
        # From the panel's top to the block's foot, the window's width.
        left, top, width, height = b.js("""
            const w = document.getElementById('frmGlav').getBoundingClientRect();
            const p = document.getElementById('pnlRez').getBoundingClientRect();
            const f = document.getElementById('phraseBlock').getBoundingClientRect();
            return [w.left, p.top - 8, w.width, f.bottom + 12 - (p.top - 8)];""")
        shot = b.cdp("Page.captureScreenshot", format="png",
                     clip={"x": left, "y": top, "width": width, "height": height, "scale": 1})
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with open(out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print(f"{out}: {round(width)}x{round(height)}")
    finally:
        b.quit()
        site.stop()


if __name__ == "__main__":
    main()
