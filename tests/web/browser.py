"""The page's surroundings in the browser tests and benchmarks: a server of
build-web/site/ on 127.0.0.1 that the test can stop, break and listen to,
Debian's Chromium driven through chromedriver, and its DevTools protocol for
what WebDriver has no word for (key events as the browser's input pipeline
takes them, text as an on-screen keyboard commits it, touches, the screen's
size, colour schemes, permissions); Debian's Firefox ESR driven over
WebDriver BiDi by puppeteer-core (firefox_bridge.mjs), with the same few
calls (key, click_at, desk, phone, js).
"""

import base64
import functools
import glob
import html
import http.server
import json
import os
import select
import shutil
import socket
import struct
import subprocess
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
from waiting import TIMEOUT_SCALE, WAIT, EngineCrash, Failure  # noqa: E402,F401  the suites' waits

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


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
        if path == PHONE_FRAME:
            return self._phone_frame()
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

    def _phone_frame(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        width, height = int(query["width"][0]), int(query["height"][0])
        body = phone_frame_html(query["src"][0], width, height)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)

    def send_response(self, code, message=None):
        # What the server answered, beside what it was asked: a conditional
        # request answered "not modified" sends no body again.
        self.server.site.responses.append((urllib.parse.urlsplit(self.path).path, code))
        super().send_response(code, message)

    def end_headers(self):
        # Every visit asks the server again: what the second one saves is
        # the service worker's doing, not an HTTP cache's.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


# A phone's screen where the browser's window cannot be made that small: the
# page in a frame of the phone's size, at the window's corner, from the page's
# own origin (WebKit gives no focus to a frame of another origin, so the page
# could not put it in the amount field). The suites never ask for this path;
# it is not counted among the page's requests.
PHONE_FRAME = "/.phone-frame.html"


def phone_frame_html(src, width, height):
    return (f"<!doctype html><html><head><meta charset=\"utf-8\"><title></title><style>"
            f"html, body {{ margin: 0; padding: 0; overflow: hidden; }}"
            f"iframe {{ display: block; border: 0; width: {width}px; height: {height}px; }}</style></head>"
            f"<body><iframe id=\"phone\" src=\"{html.escape(src)}\"></iframe><script>"
            # The window's title is the page's, as the suites read it.
            f"const f = document.getElementById('phone');"
            f"f.addEventListener('load', () => {{ document.title = f.contentDocument.title; }});"
            f"</script></body></html>").encode("utf-8")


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
        self.responses = []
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

    engine = "chromium"

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    # What the suites ask of every engine, in this one's terms.
    def key(self, event):
        """A key pressed and let go, as the browser's input pipeline takes it."""
        kind = "keyDown" if event["text"] else "rawKeyDown"
        self.cdp("Input.dispatchKeyEvent", type=kind, **event)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", **dict(event, text="", unmodifiedText=""))

    def commit_text(self, text):
        """An on-screen keyboard: a key event of code 229 around text that
        the keyboard commits, which the page gets as beforeinput/insertText."""
        unidentified = key_event("Unidentified", "", IME_KEY_CODE)
        self.cdp("Input.dispatchKeyEvent", type="rawKeyDown", **unidentified)
        self.cdp("Input.insertText", text=text)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", **unidentified)

    def click_at(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left" if kind != "mouseMoved"
                     else "none", clickCount=0 if kind == "mouseMoved" else 1)

    def tap_at(self, x, y):
        """A finger's tap: touchstart, touchend, then the click the browser
        makes of them."""
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def watch_requests(self):
        """From now on, every request the page makes is noted."""
        self.performance_events()
        self.cdp("Network.enable")

    def requests(self):
        """The URLs asked for since watch_requests, and it ends."""
        urls = [e["params"]["request"]["url"] for e in self.performance_events()
                if e["method"] == "Network.requestWillBeSent"]
        self.cdp("Network.disable")
        return urls

    def color_scheme(self, scheme=None):
        self.cdp("Emulation.setEmulatedMedia",
                 features=[{"name": "prefers-color-scheme", "value": scheme}] if scheme else [])

    def phone(self, width, height):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2, mobile=True)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def desk(self, width=None, height=768):
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
        if width is None:
            self.cdp("Emulation.clearDeviceMetricsOverride")
        else:
            self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                     mobile=False)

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


class Listener:
    """A port on 127.0.0.1 that hears every connection and answers none:
    Firefox's proxy, so that whatever it might still ask of the network
    stays on this machine and is seen."""

    def __init__(self):
        self.heard = []
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(16)
        self.port = self.socket.getsockname()[1]
        # A port bound and never listened on: every connection refused, on
        # this machine, for the services that cannot be turned off but can
        # be pointed elsewhere.
        self.closed = socket.socket()
        self.closed.bind(("127.0.0.1", 0))
        self.closed_port = self.closed.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            with connection:
                connection.settimeout(5)
                try:
                    first = connection.recv(4096).split(b"\r\n", 1)[0]
                except OSError:
                    first = b""
                self.heard.append(first.decode("latin-1"))

    def close(self):
        self.socket.close()
        self.closed.close()


class _FirefoxDriver:
    """The few of Selenium's driver calls the suites make, over the bridge."""

    def __init__(self, browser):
        self.browser = browser

    def get(self, url):
        self.browser.call("get", url=url)

    @property
    def title(self):
        return self.browser.call("title")

    @property
    def current_url(self):
        return self.browser.call("url")

    def get_log(self, kind):
        return self.browser.call("log")

    def get_cookies(self):
        return []


class Firefox:
    """Debian's Firefox ESR, headless with a fresh profile, in a language,
    driven over WebDriver BiDi by puppeteer-core (firefox_bridge.mjs)."""

    engine = "firefox"
    # WebDriver's own key values (its table of keys), which say the key's
    # code and place as well: puppeteer's names would send Enter as the
    # keypad's. A printable key of the main block is its character.
    KEYS = {"Backspace": "\ue003", "Tab": "\ue004", "Enter": "\ue006", "Escape": "\ue00c", "PageUp": "\ue00e",
            "PageDown": "\ue00f", "End": "\ue010", "Home": "\ue011", "ArrowLeft": "\ue012", "ArrowUp": "\ue013",
            "ArrowRight": "\ue014", "ArrowDown": "\ue015", "Insert": "\ue016", "Delete": "\ue017",
            "F1": "\ue031", "F4": "\ue034", "F10": "\ue03a"}
    KEYPAD_KEYS = {**{f"Numpad{d}": chr(0xE01A + d) for d in range(10)}, "NumpadDecimal": "\ue028"}
    # The keypad with NumLock off: the editing keys, in the keypad's place.
    KEYPAD_EDITING = {"PageUp": "\ue054", "PageDown": "\ue055", "End": "\ue056", "Home": "\ue057",
                      "ArrowLeft": "\ue058", "ArrowUp": "\ue059", "ArrowRight": "\ue05a", "ArrowDown": "\ue05b",
                      "Insert": "\ue05c", "Delete": "\ue05d"}
    MODIFIER_KEYS = (("shift", "\ue008"), ("ctrl", "\ue009"), ("alt", "\ue00a"), ("meta", "\ue03d"))

    def __init__(self, language="ru-RU", width=1024, height=768, listener=None):
        self.profile = tempfile.mkdtemp(prefix="tavrelo-firefox-")
        self.listener = listener or Listener()
        self.language = language
        self.process = subprocess.Popen(
            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_bridge.mjs"), FIREFOX,
             self.profile, language, str(self.listener.port), str(self.listener.closed_port)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=ROOT,
            env=dict(os.environ, NODE_PATH=os.path.join(ROOT, "node_modules")))
        self.next_id = 0
        self.lock = threading.Lock()
        self.driver = _FirefoxDriver(self)
        self.desk(width, height)

    dead = False

    def call(self, op, **params):
        # A call that does not come back is a failure of its row, not a run
        # that hangs: the browser is ended, and the next row starts another.
        if self.dead:
            raise Failure("Firefox was ended after a call that did not come back")
        with self.lock:
            self.next_id += 1
            self.process.stdin.write(json.dumps(dict(params, id=self.next_id, op=op)) + "\n")
            self.process.stdin.flush()
            ready, _, _ = select.select([self.process.stdout], [], [], 3 * WAIT * TIMEOUT_SCALE)
            if not ready:
                self.dead = True
                self.process.kill()
                raise Failure(f"Firefox: {op} did not come back in {3 * WAIT * TIMEOUT_SCALE:.0f} s")
            line = self.process.stdout.readline()
        if not line:
            raise Failure(f"Firefox's bridge ended (exit {self.process.poll()})")
        answer = json.loads(line)
        if "error" in answer:
            raise Failure(f"Firefox: {op}: {answer['error'].splitlines()[0]}")
        return answer["value"]

    def js(self, script, *args):
        return self.call("js", script=script, args=list(args))

    def js_async(self, script, *args):
        return self.call("js_async", script=script, args=list(args))

    @classmethod
    def webdriver_key(cls, event):
        """The key as WebDriver names it, and its modifiers'; WebDriver sends
        a character with the code of the US key that types it, so a key that
        types another character (another layout's) cannot be sent."""
        mods = [value for flag, value in cls.MODIFIER_KEYS if event["modifiers"] & MODIFIERS[flag]]
        key, code = event["key"], event["code"]
        if event.get("location") == 3:
            value = cls.KEYPAD_KEYS.get(code) if code != "NumpadDecimal" or key == "." else None
            if key in cls.KEYPAD_EDITING:
                value = cls.KEYPAD_EDITING[key]
        elif key in cls.KEYS:
            value = cls.KEYS[key]
        else:
            value = key if len(key) == 1 else None
        if value is None:
            raise Failure(f"WebDriver has no key {key!r} ({code}) to send")
        return value, mods

    def key(self, event):
        value, mods = self.webdriver_key(event)
        for name in mods:
            self.call("down", key=name)
        self.call("down", key=value)
        self.call("up", key=value)
        for name in reversed(mods):
            self.call("up", key=name)

    def commit_text(self, text):
        raise Failure("WebDriver BiDi sends no text without a key press")

    def click_at(self, x, y):
        self.call("click", x=x, y=y)

    def tap_at(self, x, y):
        """No touch here: a click at the place, for the rows that measure
        the phone layout (the row named for a tap is Chromium's)."""
        self.click_at(x, y)

    def phone(self, width, height):
        self.call("viewport", width=width, height=height, scale=2)

    def desk(self, width=None, height=768):
        self.call("viewport", width=width or 1024, height=height, scale=1)

    def screenshot(self):
        return base64.b64decode(self.call("screenshot"))

    def watch_requests(self):
        self.call("requests")

    def requests(self):
        return self.call("requests")

    def color_scheme(self, scheme=None):
        """Puppeteer emulates media over DevTools only: Firefox here is
        started light (firefox_bridge.mjs) and stays so."""
        if scheme not in (None, "light"):
            raise Failure(f"Firefox's colour scheme is light here, not {scheme}")
        if not self.js("return matchMedia('(prefers-color-scheme: light)').matches;"):
            raise Failure("Firefox is not in the light colour scheme")

    def quit(self):
        try:
            if not self.dead:
                self.call("quit")
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


# libwebkit2gtk-4.1-0's, in the machine's multiarch folder.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))),
                   "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
WEBKITWEBDRIVER = "/usr/bin/WebKitWebDriver"


class _WebKitDriver:
    """Selenium's driver, but that a page opened on a phone's screen is
    opened in its frame (PHONE_FRAME), and the calls then act in it; and
    that a crash of WebKit's web process, after which WebKitWebDriver has
    deleted the session, ends the browser as an EngineCrash."""

    def __init__(self, browser, driver):
        self._browser, self._driver = browser, driver

    def _guarded(self, call, *args, **kwargs):
        from selenium.common.exceptions import InvalidSessionIdException
        try:
            return call(*args, **kwargs)
        except InvalidSessionIdException as error:
            self._browser.dead = True
            raise EngineCrash(f"WebKit ended its session ({(error.msg or '').strip() or 'no reason given'})") \
                from None

    def __getattr__(self, name):
        value = getattr(self._driver, name)
        if not callable(value):
            return value
        return lambda *args, **kwargs: self._guarded(value, *args, **kwargs)

    def get(self, url):
        self._guarded(self._open, url)

    def _open(self, url):
        self._driver.switch_to.default_content()
        frame = self._browser.framed
        if frame is None:
            return self._driver.get(url)
        self._driver.get(self._browser.frame_url(url, *frame))
        inner = wait_for("the phone's frame", lambda: self._driver.find_elements("id", "phone"), timeout=10)[0]
        self._driver.switch_to.frame(inner)


class WebKit:
    """WebKitGTK's MiniBrowser driven by WebKitWebDriver through selenium's
    WebKitGTK driver, on the X server the suite runs on. Its language is the
    process's locale, so each language is a browser of its own. Its window
    is at least 447 px wide: a phone's screen is a frame of that size in it,
    from the page's own origin; a page on a disk is served for that from
    its folder on 127.0.0.1 (WebKit gives a frame from a disk no focus)."""

    engine = "webkit"
    dead = False

    def __init__(self, language="ru-RU", width=1024, height=768):
        from selenium.webdriver.webkitgtk.options import Options
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        posix = language.replace("-", "_") + ".UTF-8"
        saved = {k: os.environ.get(k) for k in ("LANG", "LC_ALL", "LANGUAGE")}
        os.environ.update(LANG=posix, LC_ALL=posix, LANGUAGE=language.replace("-", "_"))
        try:
            # selenium 4.8 (Debian 12) takes the driver's path; newer ones a Service.
            try:
                from selenium.webdriver.webkitgtk.service import Service
                self.driver = webdriver.WebKitGTK(options=options, service=Service(WEBKITWEBDRIVER))
            except TypeError:
                self.driver = webdriver.WebKitGTK(executable_path=WEBKITWEBDRIVER, options=options)
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
        self.driver.set_script_timeout(WAIT * TIMEOUT_SCALE)
        self.driver = _WebKitDriver(self, self.driver)
        self.language = language
        self.framed = None
        self.folders = {}
        self.desk(width, height)

    def frame_url(self, url, width, height):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme == "file":
            path = urllib.parse.unquote(parts.path)
            folder = os.path.dirname(path)
            if folder not in self.folders:
                self.folders[folder] = Site(folder).start()
            origin, src = self.folders[folder].origin, "/" + urllib.parse.quote(os.path.basename(path))
        else:
            origin, src = f"{parts.scheme}://{parts.netloc}", urllib.parse.urlunsplit(("", "", *parts[2:]))
        query = urllib.parse.urlencode({"src": src or "/", "width": width, "height": height})
        return f"{origin}{PHONE_FRAME}?{query}"

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def key(self, event):
        from selenium.webdriver.common.action_chains import ActionChains
        value, mods = Firefox.webdriver_key(event)
        actions = ActionChains(self.driver)
        for name in mods:
            actions.key_down(name)
        actions.key_down(value).key_up(value)
        for name in reversed(mods):
            actions.key_up(name)
        actions.perform()

    def commit_text(self, text):
        raise Failure("WebDriver sends no text without a key press")

    def click_at(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(x), int(y)).click()
        actions.perform()

    def tap_at(self, x, y):
        self.click_at(x, y)

    def phone(self, width, height):
        # Tall enough that the frame is all in view: the window itself never
        # scrolls, and the frame's places are the window's.
        self.framed = (width, height)
        self.driver.set_window_rect(width=1024, height=max(768, height + 200))

    def desk(self, width=None, height=768):
        # The window's outer size: the viewport is what it leaves.
        self.framed = None
        self.driver.set_window_rect(width=width or 1024, height=height)

    def watch_requests(self):
        pass

    def requests(self):
        """WebKitWebDriver logs no requests: the page's own record only."""
        return []

    # The page's clipboard is the X server's, which a script may not read
    # or write without a user's gesture: the suite's are xclip's.
    xclip = None

    def set_clipboard(self, text):
        self.stop_clipboard()
        self.xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.xclip.stdin.write(text.encode())
        self.xclip.stdin.close()
        wait_for(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=WAIT)
        return result.stdout.decode() if result.returncode == 0 else None

    def stop_clipboard(self):
        if self.xclip is not None:
            self.xclip.terminate()
            self.xclip.wait()
            self.xclip = None

    def color_scheme(self, scheme=None):
        if scheme not in (None, "light"):
            raise Failure(f"WebKit's colour scheme is the system's, light here, not {scheme}")

    def quit(self):
        self.stop_clipboard()
        for site in self.folders.values():
            site.stop()
        try:
            self.driver.quit()
        except EngineCrash:
            pass  # the session was gone already; its driver is stopped all the same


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
