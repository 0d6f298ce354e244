"""The page's surroundings in the browser tests and benchmarks: a server of
build-web/site/ on 127.0.0.1 that the test can stop, break and listen to,
Debian's Chromium driven through chromedriver, and its DevTools protocol for
what WebDriver has no word for (key events as the browser's input pipeline
takes them, text as an on-screen keyboard commits it, touches, the screen's
size, colour schemes, permissions).
"""

import functools
import http.server
import os
import shutil
import socket
import struct
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import waiting  # noqa: E402
from waiting import TIMEOUT_SCALE, WAIT, Failure  # noqa: E402,F401  the suites' waits

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


# A Failure that a probe raises is the page's answer, not a moment of change:
# it ends the wait at once. Every wait lasts at least WAIT, as the desktop
# suites' do.
def wait_for(what, probe, timeout=WAIT, interval=0.05):
    """Polls probe() until it returns a true value and returns that value."""
    return waiting.wait_for(what, probe, max(timeout, WAIT), interval, fatal=Failure)


# ---------------------------------------------------------------------------
# The server

class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript",
                             ".webmanifest": "application/manifest+json", ".css": "text/css",
                             ".html": "text/html; charset=utf-8", ".svg": "image/svg+xml"})

    def log_message(self, *args):
        pass

    def send_head(self):
        site = self.server.site
        path = urllib.parse.urlsplit(self.path).path
        self.server.requests.append(path)
        if site.truncate_wasm and path.endswith(".wasm"):
            file = os.path.join(site.root, path.lstrip("/"))
            with open(file, "rb") as f:
                body = f.read()[:site.truncate_wasm]
            self.send_response(200)
            self.send_header("Content-Type", "application/wasm")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            return _Bytes(body)
        return super().send_head()

    def end_headers(self):
        # Every visit asks the server again: what the second one saves is
        # the service worker's doing, not an HTTP cache's.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class _Bytes:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


class Site:
    """build-web/site/ (or any folder) served on 127.0.0.1 at a free port."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.truncate_wasm = 0
        self.requests = []
        self.httpd = None
        self.port = None

    def start(self):
        handler = functools.partial(_Handler, directory=self.root)
        # The same port after a stop: the origin, and so the service
        # worker's registration, stays the same.
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port or 0), handler)
        self.httpd.daemon_threads = True
        self.httpd.site = self
        self.httpd.requests = self.requests
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.httpd is not None:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def refuses(self):
        """True once nothing listens on the port."""
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", self.port)) != 0

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.port}"

    def url(self, path="/"):
        return self.origin + path


# ---------------------------------------------------------------------------
# The browser

# Headless, as root (no sandbox then), with nothing of its own on the network:
# this machine's network refuses other connections, and the tests look at
# every request the page makes.
FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
         "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
         "--disable-default-apps", "--disable-extensions", "--disable-dev-shm-usage", "--mute-audio",
         "--password-store=basic", "--use-mock-keychain", "--disable-features=Translate,MediaRouter"]


class Browser:
    """One Chromium with a fresh profile, in a language (ru-RU, en-US)."""

    def __init__(self, language="ru-RU", width=1024, height=768, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="tavrelo-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS + list(extra_flags):
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--window-size={width},{height}")
        options.add_argument(f"--lang={language}")
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        # Chromium on Linux takes its language from the environment, not
        # from --lang: what navigator.language reports.
        posix = language.replace("-", "_") + ".UTF-8"
        env = dict(os.environ, LANGUAGE=language.replace("-", "_"), LANG=posix, LC_ALL=posix)
        self.service = Service(CHROMEDRIVER, env=env)
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.driver.set_script_timeout(WAIT * TIMEOUT_SCALE)
        self.driver.set_page_load_timeout(2 * WAIT * TIMEOUT_SCALE)
        self.language = language
        # The language the page's Intl sees, whatever the environment gave.
        self.cdp("Emulation.setLocaleOverride", locale=language)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def performance_events(self):
        """The DevTools events logged since the last call, as dicts."""
        import json
        return [json.loads(entry["message"])["message"] for entry in self.driver.get_log("performance")]


# ---------------------------------------------------------------------------
# Key events as a keyboard sends them

# key name (as tests/e2e/driver.py writes it) -> DOM key, DOM code, Windows
# virtual key code, and the text it types
NAMED_KEYS = {
    "Return": ("Enter", "Enter", 13, "\r"), "BackSpace": ("Backspace", "Backspace", 8, ""),
    "Tab": ("Tab", "Tab", 9, ""), "Escape": ("Escape", "Escape", 27, ""),
    "Delete": ("Delete", "Delete", 46, ""), "Insert": ("Insert", "Insert", 45, ""),
    "Home": ("Home", "Home", 36, ""), "End": ("End", "End", 35, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""), "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""), "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "F1": ("F1", "F1", 112, ""), "F4": ("F4", "F4", 115, ""), "F10": ("F10", "F10", 121, ""),
    "space": (" ", "Space", 32, " "), "minus": ("-", "Minus", 189, "-"), "plus": ("+", "Equal", 187, "+"),
    "comma": (",", "Comma", 188, ","), "period": (".", "Period", 190, "."), "slash": ("/", "Slash", 191, "/"),
    "semicolon": (";", "Semicolon", 186, ";"),
}
# What the keys of the main block type in the Russian layout (by their US
# names), unshifted and shifted.
RUSSIAN = {"comma": ("б", "Б"), "period": ("ю", "Ю"), "slash": (".", ","), "semicolon": ("ж", "Ж"),
           "q": ("й", "Й"), "c": ("с", "С"), "v": ("м", "М"), "a": ("ф", "Ф"), "x": ("ч", "Ч"), "z": ("я", "Я")}
# The keypad: with NumLock on its digits and its decimal key type, with it
# off they are the editing keys printed beneath. The decimal key types the
# layout's separator: '.' in the US layout, ',' in the Russian one.
KEYPAD = {"KP_0": ("0", "Insert"), "KP_1": ("1", "End"), "KP_2": ("2", "ArrowDown"), "KP_3": ("3", "PageDown"),
          "KP_4": ("4", "ArrowLeft"), "KP_5": ("5", "Clear"), "KP_6": ("6", "ArrowRight"), "KP_7": ("7", "Home"),
          "KP_8": ("8", "ArrowUp"), "KP_9": ("9", "PageUp"), "KP_Decimal": (".", "Delete")}
KEYPAD_OFF_VK = {"Insert": 45, "End": 35, "ArrowDown": 40, "PageDown": 34, "ArrowLeft": 37, "Clear": 12,
                 "ArrowRight": 39, "Home": 36, "ArrowUp": 38, "PageUp": 33, "Delete": 46}
# The US keys by the character they type: code, virtual key, whether Shift.
US_CHARS = {**{str(d): (f"Digit{d}", 48 + d, False) for d in range(10)},
            **{c: (f"Key{c.upper()}", ord(c.upper()), False) for c in "abcdefghijklmnopqrstuvwxyz"},
            **{c: (f"Key{c}", ord(c), True) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
            " ": ("Space", 32, False), "-": ("Minus", 189, False), "+": ("Equal", 187, True),
            ",": ("Comma", 188, False), ".": ("Period", 190, False), "/": ("Slash", 191, False),
            ";": ("Semicolon", 186, False)}
# The Russian letters by the physical key that types them.
RU_CHARS = {"ж": ("Semicolon", 186), "б": ("Comma", 188), "ю": ("Period", 190), "й": ("KeyQ", 81)}
MODIFIERS = {"alt": 1, "ctrl": 2, "meta": 4, "shift": 8}
# Key codes of an on-screen keyboard's key events: "being composed".
IME_KEY_CODE = 229


def key_event(key, code, vk, text="", modifiers=0, location=0):
    return dict(key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, text=text,
                unmodifiedText=text, modifiers=modifiers, location=location)


def decode_png(data):
    """The pixels of a PNG (8-bit RGB or RGBA, not interlaced, as Chromium
    writes its screenshots): width, height and rows of (r, g, b)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 3 if colour == 2 else 4
    stride = width * bpp
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        previous = line
    return width, height, rows


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)
