#!/usr/bin/python3
"""Figures for the web page (build-web/site/) in Debian's headless Chromium,
served from 127.0.0.1 by this script. Prints figures; never a test.

    bench/web_bench.py [ROUNDS] [SITE_DIR]      (21 rounds, build-web/site)

1. Bytes: every file the first visit loads, as sent (this server does not
   compress) and as gzip -9 makes it (what a server with gzip would send);
   then what a second visit asks of the server, with the service worker in
   control.
2. Navigation to ready (data-ready="1": the core loaded, the focus in the
   amount field) against the same browser showing a static page of the same
   size with no script (its first paint or its load, whichever is later),
   both from a cold profile state (site data cleared), interleaved in one
   run: the per-round ratio page / static, its median and range.
3. A command from the key press (Enter on "Выделить НДС") to the words on
   screen (the frame after they are set): median and range. Then one call
   of the core in the page (the module's tavrelo_run, in a loop in the page,
   less the copying of its two texts in) against the same function natively (bench/web_native_call.cpp, g++ with
   the core's flags): the ratio.
"""

import base64
import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

from browser import Browser, Site, wait_for  # noqa: E402

# A hook the browser runs before the page's own scripts: when the page
# marks itself ready, the moment is noted (ms since navigation started).
READY_HOOK = """
new MutationObserver((_, o) => {
  if (document.documentElement && document.documentElement.dataset.ready) {
    window.__readyAt = performance.now(); o.disconnect();
  }
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready']});
"""


def summary(values, unit="", digits=1):
    values = sorted(values)
    return (f"median {statistics.median(values):.{digits}f}{unit}, "
            f"min {values[0]:.{digits}f}{unit}, max {values[-1]:.{digits}f}{unit}")


def first_visit_bytes(browser, site_dir):
    site = Site(site_dir).start()
    try:
        browser.performance_events()
        browser.cdp("Network.enable")
        browser.driver.get(site.url("/"))
        wait_for("ready", lambda: browser.js("return document.documentElement.dataset.ready;") == "1", timeout=60)
        wait_for("the service worker active", lambda: browser.js(
            "return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active));"), timeout=30)
        first = list(dict.fromkeys(site.requests))
        raw = gz = 0
        rows = []
        for path in first:
            name = "index.html" if path.endswith("/") else path.lstrip("/")
            if not os.path.isfile(os.path.join(site.root, name)):
                rows.append(f"    {name:32} not found (404)")
                continue
            with open(os.path.join(site.root, name), "rb") as f:
                data = f.read()
            g = len(gzip.compress(data, 9))
            raw, gz = raw + len(data), gz + g
            rows.append(f"    {name:32} {len(data):7d} B raw {g:7d} B gzip -9")
        print("1. First visit: the files the page asked for (the service worker's install included)")
        print("\n".join(rows))
        print(f"   total {raw} B raw ({raw / 1024:.1f} KB), {gz} B gzip -9 ({gz / 1024:.1f} KB); the goal: "
              f"at most 60 KB gzip")
        del site.requests[:]
        browser.performance_events()
        browser.driver.get(site.url("/"))
        wait_for("ready", lambda: browser.js("return document.documentElement.dataset.ready;") == "1", timeout=60)
        time.sleep(1.0)  # a figure, not a test: room for a late request to show
        events = browser.performance_events()
        network = sum(e["params"].get("encodedDataLength", 0) for e in events
                      if e["method"] == "Network.loadingFinished")
        print(f"   second visit: {len(site.requests)} request(s) reached the server {sorted(set(site.requests))}, "
              f"{network:.0f} B over the network as Chromium counts it")
    finally:
        browser.cdp("Network.disable")
        site.stop()
    return raw


def static_twin(size, folder):
    """A page with no script, of `size` bytes: text, and a comment to pad."""
    os.makedirs(folder, exist_ok=True)
    head = ("<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Расчет НДС</title></head>"
            "<body><h1>Расчет НДС</h1><p>Сумма, ставка, результат.</p><!--")
    tail = "--></body></html>"
    pad = size - len(head.encode()) - len(tail.encode())
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(head + "x" * max(0, pad) + tail)


def navigation_to_ready(browser, site_dir, size, rounds, cold_start=True):
    site = Site(site_dir).start()
    twin_dir = tempfile.mkdtemp(prefix="tavrelo-static-")
    static_twin(size, twin_dir)
    twin = Site(twin_dir).start()
    hook = browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=READY_HOOK)["identifier"]
    page, flat, ratios = [], [], []
    try:
        def cold(s):
            browser.driver.get("about:blank")
            if cold_start:
                browser.cdp("Storage.clearDataForOrigin", origin=s.origin, storageTypes="all")
                browser.cdp("Network.clearBrowserCache")

        def load_page():
            cold(site)
            browser.driver.get(site.url("/"))
            return wait_for("ready", lambda: browser.js("return window.__readyAt;"), timeout=60)

        def load_static():
            cold(twin)
            browser.driver.get(twin.url("/"))
            return wait_for("painted", lambda: browser.js("""
                const nav = performance.getEntriesByType('navigation')[0];
                const paint = performance.getEntriesByName('first-contentful-paint')[0];
                return nav && nav.loadEventEnd > 0 && paint ? Math.max(nav.loadEventEnd, paint.startTime) : 0;"""),
                timeout=30)

        load_page(), load_static()  # one of each to warm the browser
        for r in range(rounds):
            pair = (load_page, load_static) if r % 2 == 0 else (load_static, load_page)
            t = {f: f() for f in pair}
            page.append(t[load_page])
            flat.append(t[load_static])
            ratios.append(t[load_page] / t[load_static])
        state = ("cold each time (site data and cache cleared)" if cold_start
                 else "warm (the page from its service worker, the static page revalidated)")
        print(f"2. Navigation to ready, {rounds} paired rounds (interleaved), {state}:")
        print(f"   the page:        {summary(page, ' ms')}")
        print(f"   a static page of {size} B with no script: {summary(flat, ' ms')}")
        print(f"   ratio page / static per round: {summary(ratios, '', 2)}; the goal: within 1.5")
    finally:
        browser.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=hook)
        site.stop()
        twin.stop()
        shutil.rmtree(twin_dir, ignore_errors=True)


# Enter on "Выделить НДС" to the frame after the words changed, in the page's
# clock: the key event's own time stamp to the animation frame that follows.
KEY_TO_WORDS = """
window.__latency = null;
const words = document.getElementById('memSumprop');
const before = words.value;
let pressed = null;
addEventListener('keydown', e => { if (e.key === 'Enter') pressed = e.timeStamp; }, {capture: true, once: true});
(function look() {
  if (pressed !== null && words.value !== before)
    requestAnimationFrame(t => { window.__latency = t - pressed; });
  else
    requestAnimationFrame(look);
})();
"""


# The module's call in a loop inside the page: the site's loader imported
# afresh, its tavrelo_run on the same texts the native side times. Each round
# times 2000 calls with the two texts copied in before each (as the page
# does, with the loader's stringToUTF8), then 2000 copies alone; the core's
# call is the difference, which is what the native side times (CommandJson on
# texts already in place, its JSON answer made). A loop, because
# performance.now() is coarsened (to 100 us in Chromium without cross-origin
# isolation): one call is far below it.
CORE_LOOP = """
const done = arguments[arguments.length - 1];
const [loaderUrl, rounds, calls] = [arguments[0], arguments[1], arguments[2]];
(async () => {
  let factory;
  try { factory = (await import(loaderUrl)).default; } catch (e) {}
  if (typeof factory !== 'function') {
    await new Promise((ok, no) => { const s = document.createElement('script'); s.src = loaderUrl;
                                    s.onload = ok; s.onerror = no; document.head.append(s); });
    factory = Object.values(globalThis).find(v => typeof v === 'function' && /Module|Tavrelo/i.test(v.name));
  }
  const m = typeof factory === 'function' ? await factory({}) : globalThis.Module;
  if (!m || !m._tavrelo_run || !m._tavrelo_text || !m.HEAPU8) return done('the module exports no tavrelo_run here');
  const encoder = new TextEncoder();
  const put = m.stringToUTF8 && m.lengthBytesUTF8
    ? (slot, text) => { const n = m.lengthBytesUTF8(text); m.stringToUTF8(text, m._tavrelo_text(slot, n), n + 1); }
    : (slot, text) => { const b = encoder.encode(text); m.HEAPU8.set(b, m._tavrelo_text(slot, b.length)); };
  const amounts = Array.from({length: 64}, (_, i) => `${1000 + i * 37},${i % 100}`);
  const extract = 0, sep = ','.charCodeAt(0);
  const withCopies = [], copies = [], core = [];
  // Round 0 is not counted: Chromium runs WebAssembly first from its quick
  // baseline compiler and swaps in the optimised code only once a function is
  // hot, in the background; the native side is optimised from the start.
  for (let r = -1; r < rounds; r++) {
    let t0 = performance.now();
    for (let i = 0; i < calls; i++) { put(0, amounts[i % 64]); put(1, '20'); m._tavrelo_run(extract, sep); }
    const whole = (performance.now() - t0) * 1e6 / calls;
    t0 = performance.now();
    for (let i = 0; i < calls; i++) { put(0, amounts[i % 64]); put(1, '20'); }
    const copy = (performance.now() - t0) * 1e6 / calls;
    if (r >= 0) { withCopies.push(whole); copies.push(copy); core.push(whole - copy); }
  }
  done({withCopies, copies, core});
})().catch(e => done(String(e)));
"""


def command_timing(browser, site_dir, rounds):
    site = Site(site_dir).start()
    try:
        browser.driver.get(site.url("/"))
        wait_for("ready", lambda: browser.js("return document.documentElement.dataset.ready;") == "1", timeout=60)
        latencies = []
        for r in range(rounds):
            browser.js("""const [a, r] = [document.getElementById('edtSumma'), document.getElementById('edtStavka')];
                          a.value = arguments[0]; r.value = '20';
                          document.getElementById('btnVydelit').focus();""", str(1000 + 37 * r))
            browser.js(KEY_TO_WORDS)
            enter = dict(key="Enter", code="Enter", windowsVirtualKeyCode=13, nativeVirtualKeyCode=13, text="\r")
            browser.cdp("Input.dispatchKeyEvent", type="keyDown", **enter)
            browser.cdp("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter", windowsVirtualKeyCode=13)
            latencies.append(wait_for("the words", lambda: browser.js("return window.__latency;"), timeout=10))
        print(f"3. Enter on 'Выделить НДС' to the words on screen, {rounds} commands: {summary(latencies, ' ms')}")
        loaders = [f for f in os.listdir(site.root) if f.endswith(".js") and f not in ("app.js", "sw.js")]
        per_call = browser.js_async(CORE_LOOP, site.url("/" + loaders[0]), rounds, 2000) if loaders else "no loader"
        if isinstance(per_call, str):
            print(f"   the core's call in the page: not measured ({per_call})")
            return
        native = native_call(rounds)
        page_ns = statistics.median(per_call["core"])
        print(f"   the page's call with its two texts copied in (1000-ish at 20 %): "
              f"{summary(per_call['withCopies'], ' ns', 0)}")
        print(f"   of which the copies alone: {summary(per_call['copies'], ' ns', 0)}")
        print(f"   the core's call in the page (tavrelo_run, the difference): {summary(per_call['core'], ' ns', 0)}")
        if native:
            print(f"   the same call natively (web::CommandJson, g++ -O2): median {native:.0f} ns; "
                  f"page / native {page_ns / native:.2f}; the goal: within 3")
    finally:
        site.stop()


def native_call(rounds):
    """Builds bench/web_native_call.cpp with the core's sources and flags
    (tavrelo_exact_fp's, read from the top CMakeLists.txt) and runs it."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        flags = re.search(r"target_compile_options\(tavrelo_exact_fp INTERFACE ([^)]*)\)", f.read()).group(1).split()
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        version = re.search(r"project\(\s*\w+\s+VERSION\s+([\d.]+)", f.read()).group(1)
    out = os.path.join(tempfile.mkdtemp(prefix="tavrelo-native-"), "web_native_call")
    sources = [os.path.join(ROOT, "bench", "web_native_call.cpp"), os.path.join(ROOT, "web", "core_api.cpp"),
               os.path.join(ROOT, "web", "json.cpp")]
    sources += [os.path.join(ROOT, "calc", f) for f in sorted(os.listdir(os.path.join(ROOT, "calc")))
                if f.endswith(".cpp")]
    build = subprocess.run(["g++", "-std=c++20", "-O2", *flags, f'-DTAVRELO_VERSION="{version}"', "-I", ROOT,
                            *sources, "-o", out], capture_output=True, text=True)
    if build.returncode != 0:
        print(f"   the native side did not build: {build.stderr[-800:]}")
        return None
    text = subprocess.run([out, str(rounds), "20000"], capture_output=True, text=True, check=True).stdout
    shutil.rmtree(os.path.dirname(out), ignore_errors=True)
    return float(re.search(r"median (\d+)", text).group(1))


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 21
    site_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-web", "site")
    browser = Browser("ru-RU")
    try:
        size = first_visit_bytes(browser, site_dir)
        navigation_to_ready(browser, site_dir, size, rounds, cold_start=True)
        navigation_to_ready(browser, site_dir, size, rounds, cold_start=False)
        command_timing(browser, site_dir, rounds)
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
