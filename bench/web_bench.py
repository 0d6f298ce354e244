#!/usr/bin/python3
"""Figures for the web page (build-web/site/) and the one file tavrelo.html,
in Debian's headless Chromium, Firefox ESR (over WebDriver BiDi, as the
browser suite drives it) and WebKitGTK's MiniBrowser (on an X server), the
site served from 127.0.0.1 by this script. Prints figures; never a test.

    tools/xserver_run.sh --no-atspi -- /usr/bin/python3 bench/web_bench.py \\
        [ROUNDS] [SITE_DIR [SITE_DIR_B]] [--engines chromium,firefox,webkit]

ROUNDS defaults to 21, SITE_DIR to build-web/site; WebKit needs the X
server (without it, leave it out of --engines). A second site folder is
measured beside the first in the same rounds (before and after a change):
its loads interleaved with the first's and each one's static twin, and the
per-round ratio of the two printed too.

For each engine in turn:
1. Bytes: every file a first visit loads, counted at this script's server
   (so the same for every engine), as sent (this server does not compress)
   and as gzip -9 makes it; then how many requests a second visit, with the
   service worker in control, sends to the server. Chromium's own count of
   the bytes over the network as well.
2. Navigation to ready (the page's performance mark "tavrelo-ready", set
   with data-ready="1": the core loaded, the focus in the amount field) against
   a static page of the same bytes with no script (its first contentful
   paint or its load end, whichever is later), both in ms since the
   navigation started, paired and interleaved in one run: medians and ranges
   of the page, the static page and the per-round ratio. Warm: a second
   visit of one origin, the page from its service worker, its twin
   revalidated from the HTTP cache; it says how many of those loads the
   worker took (under automation an engine's worker may not) and how many
   requests reached the server. Cold, after it: every load on an origin
   never seen before (a fresh port of a fresh server), so nothing of it is
   cached, for the page and its twin alike. Then where the page's cold time goes: medians of its
   files' response ends, DOMContentLoaded, first paint and ready. Chromium's
   paint times came in steps of 4 ms here, the others' clocks in 1 ms.
3. The same for tavrelo.html opened from file://, against a static twin file
   of the same size: each load a fresh copy under a fresh name.
4. Chromium only: a command from the key press (Enter on "Выделить НДС") to
   the words on screen (the frame after they are set); then one call of the
   core in the page (the module's tavrelo_run, in a loop in the page, less
   the copying of its two texts in) against the same function natively
   (bench/web_native_call.cpp, g++ with the core's flags): the ratio.
"""

import argparse
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

from browser import Browser, Firefox, Listener, Site, WebKit, wait_for  # noqa: E402

ENGINES = ("chromium", "firefox", "webkit")

# The page's moment of ready, in ms since its navigation started; -1 once it
# has said it failed.
READY = """const m = performance.getEntriesByName('tavrelo-ready')[0];
return m ? m.startTime : document.documentElement.dataset.ready === 'failed' ? -1 : 0;"""

# A static page's moment of done: its first contentful paint or its load's
# end, whichever is later.
PAINTED = """const nav = performance.getEntriesByType('navigation')[0];
const paint = performance.getEntriesByName('first-contentful-paint')[0];
return nav && nav.loadEventEnd > 0 && paint ? Math.max(nav.loadEventEnd, paint.startTime) : 0;"""

# Where the page's time went, in the same clock.
PHASES = """const nav = performance.getEntriesByType('navigation')[0];
const res = performance.getEntriesByType('resource');
const end = (name) => { const e = res.filter((r) => r.name.endsWith('/' + name));
                        return e.length ? Math.max(...e.map((r) => r.responseEnd)) : null; };
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const ready = performance.getEntriesByName('tavrelo-ready')[0];
return {'index.html': nav.responseEnd, 'style.css': end('style.css'), 'app.js': end('app.js'),
        'tavrelo.js': end('tavrelo.js'), 'tavrelo.wasm': end('tavrelo.wasm'),
        'wasm fetches': res.filter((r) => r.name.endsWith('/tavrelo.wasm')).length,
        'DOMContentLoaded': nav.domContentLoadedEventEnd, 'first paint': paint ? paint.startTime : null,
        'load end': nav.loadEventEnd, 'ready': ready ? ready.startTime : null};"""

PHASE_ORDER = ("index.html", "style.css", "app.js", "tavrelo.js", "tavrelo.wasm", "DOMContentLoaded",
               "first paint", "load end", "ready")

SW_ACTIVE = "return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active));"
SW_CONTROLS = "return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"


def summary(values, unit="", digits=1):
    values = sorted(values)
    return (f"median {statistics.median(values):.{digits}f}{unit}, "
            f"min {values[0]:.{digits}f}{unit}, max {values[-1]:.{digits}f}{unit}")


def open_browser(engine, listener):
    if engine == "firefox":
        return Firefox("ru-RU", listener=listener)
    if engine == "webkit":
        return WebKit("ru-RU")
    return Browser("ru-RU")


def visit(b, url, probe, what):
    b.driver.get("about:blank")
    b.driver.get(url)
    value = wait_for(what, lambda: b.js(probe), timeout=60)
    if value == -1:
        raise RuntimeError(f"the page at {url} failed to start")
    return value


def settle_worker(b):
    """Lets the page's service worker finish installing before the page is
    left, so that no install of one load runs into the next."""
    try:
        wait_for("the service worker active", lambda: b.js(SW_ACTIVE), timeout=30)
        return True
    except Exception:
        return False


def first_visit_bytes(b, site_dir, label):
    site = Site(site_dir).start()
    try:
        if b.engine == "chromium":
            b.performance_events()
            b.cdp("Network.enable")
        visit(b, site.url("/"), READY, "ready")
        worker = settle_worker(b)
        raw = gz = 0
        rows = []
        for path, status in list(site.responses):
            name = "index.html" if path.endswith("/") else path.lstrip("/")
            if status != 200:
                rows.append(f"    {name:32} {status}, no body" + (" (not modified)" if status == 304 else ""))
                continue
            with open(os.path.join(site.root, name), "rb") as f:
                data = f.read()
            g = len(gzip.compress(data, 9))
            raw, gz = raw + len(data), gz + g
            rows.append(f"    {name:32} {len(data):7d} B raw {g:7d} B gzip -9")
        print(f"1. {label}first visit: the files asked of the server"
              f"{' (the service worker install included)' if worker else ' (no service worker became active)'}:")
        print("\n".join(rows))
        print(f"   total {raw} B raw ({raw / 1024:.1f} KB), {gz} B gzip -9 ({gz / 1024:.1f} KB); the goal: "
              f"at most 60 KB gzip")
        del site.requests[:]
        del site.responses[:]
        if b.engine == "chromium":
            b.performance_events()
        visit(b, site.url("/"), READY, "ready")
        controlled = b.js(SW_CONTROLS)
        time.sleep(1.0)  # a figure, not a test: room for a late request to show
        line = (f"   second visit: {len(site.requests)} request(s) reached the server "
                f"{sorted(set(site.requests))}, the service worker {'in' if controlled else 'NOT in'} control")
        if b.engine == "chromium":
            network = sum(e["params"].get("encodedDataLength", 0) for e in b.performance_events()
                          if e["method"] == "Network.loadingFinished")
            line += f", {network:.0f} B over the network as Chromium counts it"
        print(line)
    finally:
        if b.engine == "chromium":
            b.cdp("Network.disable")
        site.stop()
    return raw


def static_twin(size, file):
    """A page with no script, of `size` bytes: text, and a comment to pad."""
    head = ("<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Расчет НДС</title></head>"
            "<body><h1>Расчет НДС</h1><p>Сумма, ставка, результат.</p><!--")
    tail = "--></body></html>"
    pad = size - len(head.encode()) - len(tail.encode())
    with open(file, "w", encoding="utf-8") as f:
        f.write(head + "x" * max(0, pad) + tail)


def paired(pages, twins, rounds):
    """pages and twins: [(label, load)], a twin per page. Each round loads
    every one once, in an order that turns round by round; returns the
    figures by label."""
    loads = [x for pair in zip(pages, twins) for x in pair]
    for _, load in loads:  # one of each to warm the browser itself
        load()
    times = {label: [] for label, _ in loads}
    for r in range(rounds):
        order = loads[r % len(loads):] + loads[:r % len(loads)]
        if r % 2:
            order.reverse()
        for label, load in order:
            times[label].append(load())
    return times


def report(times, pages, twins, sizes, indent="   "):
    for (page, _), (twin, _) in zip(pages, twins):
        print(f"{indent}{page + ':':24} {summary(times[page], ' ms')}")
        print(f"{indent}{twin + ':':24} {summary(times[twin], ' ms')} ({sizes[twin]} B, no script)")
        ratios = [p / s for p, s in zip(times[page], times[twin])]
        print(f"{indent}{'ratio per round:':24} {summary(ratios, '', 2)}; the goal: within 1.5")
    if len(pages) == 2:
        (a, _), (bb, _) = pages
        ratios = [y / x for x, y in zip(times[a], times[bb])]
        print(f"{indent}{bb} / {a} per round: {summary(ratios, '', 2)}")


def navigation_cold(b, sites, sizes, rounds, twin_dir):
    worker = {}

    def page_load(site_dir):
        def load():
            site = Site(site_dir).start()  # a fresh port: an origin never seen
            try:
                t = visit(b, site.url("/"), READY, "ready")
                phases.setdefault(site_dir, []).append(b.js(PHASES))
                worker[site_dir] = settle_worker(b)
                return t
            finally:
                b.driver.get("about:blank")
                site.stop()
        return load

    def twin_load(folder):
        def load():
            site = Site(folder).start()
            try:
                return visit(b, site.url("/"), PAINTED, "painted")
            finally:
                site.stop()
        return load

    phases = {}
    pages, twins, twin_sizes = [], [], {}
    for label, site_dir in sites:
        folder = tempfile.mkdtemp(dir=twin_dir)
        static_twin(sizes[site_dir], os.path.join(folder, "index.html"))
        pages.append((f"{label}the page", page_load(site_dir)))
        twins.append((f"{label}its static twin", twin_load(folder)))
        twin_sizes[twins[-1][0]] = sizes[site_dir]
    times = paired(pages, twins, rounds)
    print(f"   cold (every load on an origin of its own, nothing of it cached), "
          f"{rounds} paired rounds, interleaved:")
    report(times, pages, twins, twin_sizes)
    for label, site_dir in sites:
        rows = phases[site_dir][len(phases[site_dir]) - rounds:]
        parts = [f"{k} {statistics.median(row[k] for row in rows if row[k] is not None):.1f}"
                 for k in PHASE_ORDER if any(row[k] is not None for row in rows)]
        wasm = sorted({row["wasm fetches"] for row in rows})
        print(f"   {label}where the page's cold time goes, medians in ms since navigation start "
              f"(each file's response end): {', '.join(parts)}; tavrelo.wasm fetched {wasm} time(s) a load")
        if not all(worker.values()):
            print(f"   {label}(the service worker did not become active after every load)")


def navigation_warm(b, sites, sizes, rounds, twin_dir):
    servers, pages, twins, twin_sizes, notes = [], [], [], {}, []
    try:
        for label, site_dir in sites:
            site = Site(site_dir).start()
            servers.append(site)
            visit(b, site.url("/"), READY, "ready")
            if not settle_worker(b):
                notes.append(f"{label}the page's service worker never became active in {b.engine} here")
            visit(b, site.url("/"), READY, "ready")
            if not b.js(SW_CONTROLS):
                notes.append(f"{label}the page's service worker does not take the page in {b.engine} under "
                             f"automation: its warm figures are the HTTP cache's")
            folder = tempfile.mkdtemp(dir=twin_dir)
            static_twin(sizes[site_dir], os.path.join(folder, "index.html"))
            twin = Site(folder).start()
            servers.append(twin)
            visit(b, twin.url("/"), PAINTED, "painted")
            del site.requests[:]
            controlled = []

            def page_load(site=site, controlled=controlled):
                t = visit(b, site.url("/"), READY, "ready")
                controlled.append(bool(b.js(SW_CONTROLS)))
                return t

            def twin_load(twin=twin):
                return visit(b, twin.url("/"), PAINTED, "painted")
            pages.append((f"{label}the page", page_load, (site, controlled)))
            twins.append((f"{label}its static twin", twin_load))
            twin_sizes[twins[-1][0]] = sizes[site_dir]
        pairs = [(label, load) for label, load, _ in pages]
        times = paired(pairs, twins, rounds)
        print(f"2. Navigation to ready, warm (a second visit of one origin: the page from its service worker, "
              f"its twin revalidated), {rounds} paired rounds, interleaved:")
        for note in notes:
            print(f"   NOTE: {note}")
        report(times, pairs, twins, twin_sizes)
        for label, _, (site, controlled) in pages:
            print(f"   {label}: the service worker controlled {sum(controlled)} of {len(controlled)} loads; "
                  f"{len(site.requests)} request(s) reached the server {sorted(set(site.requests))}")
    finally:
        for s in servers:
            s.stop()


def one_file(b, sites, rounds, twin_dir):
    def fresh_copy(source):
        folder = tempfile.mkdtemp(dir=twin_dir)
        file = os.path.join(folder, os.path.basename(source))
        shutil.copyfile(source, file)
        return "file://" + urllib.request.pathname2url(file)

    pages, twins, sizes = [], [], {}
    for label, site_dir in sites:
        source = os.path.join(site_dir, "tavrelo.html")
        twin = os.path.join(tempfile.mkdtemp(dir=twin_dir), "static.html")
        static_twin(os.path.getsize(source), twin)
        pages.append((f"{label}tavrelo.html", lambda s=source: visit(b, fresh_copy(s), READY, "ready")))
        twins.append((f"{label}its static twin", lambda s=twin: visit(b, fresh_copy(s), PAINTED, "painted")))
        sizes[twins[-1][0]] = os.path.getsize(source)
    times = paired(pages, twins, rounds)
    print(f"3. The one file from file:// (a fresh copy under a fresh name each load), {rounds} paired rounds, "
          f"interleaved:")
    report(times, pages, twins, sizes)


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
        print(f"   Enter on 'Выделить НДС' to the words on screen, {rounds} commands: {summary(latencies, ' ms')}")
        # The loader by its name: the site's other scripts (disk.js) are no module.
        loader = "tavrelo.js" if os.path.isfile(os.path.join(site.root, "tavrelo.js")) else None
        per_call = browser.js_async(CORE_LOOP, site.url("/" + loader), rounds, 2000) if loader else "no loader"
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
    parser = argparse.ArgumentParser(description="Figures for the web page; never a test.")
    parser.add_argument("rounds", nargs="?", type=int, default=21)
    parser.add_argument("sites", nargs="*", help="the site folder (build-web/site), and another beside it")
    parser.add_argument("--engines", default=",".join(ENGINES), help="of chromium, firefox, webkit "
                        "(webkit on the X server in DISPLAY)")
    args = parser.parse_args()
    engines = args.engines.split(",")
    unknown = [e for e in engines if e not in ENGINES]
    if unknown or len(args.sites) > 2:
        parser.error(f"unknown engines {unknown}" if unknown else "at most two site folders")
    folders = [os.path.abspath(s) for s in args.sites] or [os.path.join(ROOT, "build-web", "site")]
    sites = [("", folders[0])] if len(folders) == 1 else [("A: ", folders[0]), ("B: ", folders[1])]
    for label, folder in sites:
        print(f"{label or 'site: '}{folder}")
    print(f"{args.rounds} rounds; load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the start")
    listener = Listener()
    twin_dir = tempfile.mkdtemp(prefix="tavrelo-static-")
    try:
        for engine in engines:
            print(f"\n== {engine} ==", flush=True)
            b = open_browser(engine, listener)
            try:
                sizes = {folder: first_visit_bytes(b, folder, label) for label, folder in sites}
                # Warm before cold: after the cold rounds' two dozen origins,
                # each with a worker and a cache of its own, WebKit's worker
                # of the warm origin was seen to fetch from the network instead
                # of its cache (its figures then the network's).
                navigation_warm(b, sites, sizes, args.rounds, twin_dir)
                navigation_cold(b, sites, sizes, args.rounds, twin_dir)
                one_file(b, sites, args.rounds, twin_dir)
                if engine == "chromium":
                    print("4. Chromium only:")
                    command_timing(b, folders[0], args.rounds)
            finally:
                b.quit()
            sys.stdout.flush()
        if "firefox" in engines:
            print(f"\nFirefox asked {'nothing' if not listener.heard else sorted(set(listener.heard))} "
                  f"of the network beyond this machine")
        print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the end")
    finally:
        listener.close()
        shutil.rmtree(twin_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
