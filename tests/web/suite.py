#!/usr/bin/python3
"""The web page (build-web/site/, and the one file tavrelo.html from the
disk) in Debian's Chromium, Firefox ESR and WebKitGTK, driven as a user
drives it.

The rows of the desktop programs' end-to-end table (tests/e2e/driver.py)
marked for the web run here through the same scenario functions: keys reach
the page as key events of the browser's input pipeline (DevTools
Input.dispatchKeyEvent, and WebDriver's own for a few rows), text as an
on-screen keyboard commits it (Input.insertText, a 229 key code around it),
clicks as mouse or touch events at the control's place, and what the page
shows is read from its DOM. Then what only a page has: its layouts, the
browser's language, offline, privacy, accessibility, contrast and a broken
module.

    suite.py SITE_DIR [--engines chromium,firefox,webkit] [CHECK_SUBSTRING...]

Firefox and WebKit run the rows their automation can drive (the table says
which not, and why), with their names prefixed "firefox: " and "webkit: ";
WebKitGTK's MiniBrowser needs an X server (tools/web_check.sh gives it one).

It serves SITE_DIR on 127.0.0.1 itself, prints one line per check and a
summary, `web: N passed, M failed`, and exits non-zero when a check failed.
"""

import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import sys
import time
import traceback
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, HERE)

import driver  # noqa: E402  the desktop suites' scenario table
from browser import (KEYPAD, KEYPAD_OFF_VK, MODIFIERS, NAMED_KEYS, RU_CHARS, RUSSIAN,  # noqa: E402
                     US_CHARS, Browser, EngineCrash, Failure, Firefox, Listener, Site, WebKit, contrast, decode_png, key_event, wait_for)

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# The page's controls by the desktop names (calc/window_layout.h).
FIELDS = ("edtSumma", "edtStavka")
BUTTONS = ("btnVydelit", "btnNachislit")
MEMOS = ("memPropNDS", "memPropUnNDS", "memSumprop")
COPY_BUTTONS = tuple(f"copy-{m}" for m in MEMOS)
MENU = ("mnuHelp", "mnuAbout")
PHRASE_BLOCK = ("phraseBlock", "phraseHeading", "phrase", "phraseReason", "copy-phrase")
DIALOGS = {"dlgError": None, "dlgHelp": driver.HELP_TITLE, "dlgAbout": driver.ABOUT_TITLE}
READY_TIMEOUT = 30
# The amount with the longest words in the exact range.
LONGEST_AMOUNT = "9999999999999,99"

# ---------------------------------------------------------------------------
# The page as the desktop scenarios see a program


class WebControl:
    """An element of the page by its id, read afresh at every look."""

    def __init__(self, browser, element_id):
        self.browser, self.id = browser, element_id
        self.name = browser.js(ACCESSIBLE_NAME + "return name(document.getElementById(arguments[0]));", element_id)

    def text(self):
        return self.browser.js("const e = document.getElementById(arguments[0]);"
                               "return 'value' in e && e.tagName !== 'BUTTON' ? e.value : e.textContent;", self.id)

    def has_focus(self):
        return self.browser.js("return document.activeElement && document.activeElement.id === arguments[0];",
                               self.id)

    def centre(self):
        return self.browser.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                               "return [r.left + r.width / 2, r.top + r.height / 2];", self.id)


# An element's accessible name, as far as this page needs it: aria-label,
# aria-labelledby, a <label for>, else its text.
ACCESSIBLE_NAME = """
function name(e) {
  if (!e) return null;
  if (e.getAttribute('aria-label')) return e.getAttribute('aria-label');
  const by = e.getAttribute('aria-labelledby');
  if (by) return by.split(/\\s+/).map(i => document.getElementById(i)).filter(x => x)
                   .map(x => x.textContent.trim()).join(' ');
  if (e.labels && e.labels.length) return e.labels[0].textContent.trim();
  if (e.tagName === 'DIALOG') { const h = e.querySelector('h1,h2,h3'); if (h) return h.textContent.trim(); }
  return (e.textContent || '').trim() || e.id;
}
"""


class WebDialog:
    """An open <dialog> of the page."""

    def __init__(self, browser, element_id):
        self.browser, self.id = browser, element_id
        self.name = browser.js(ACCESSIBLE_NAME + "return name(document.getElementById(arguments[0]));", element_id)

    def is_open(self):
        return self.browser.js("const d = document.getElementById(arguments[0]); return !!(d && d.open);", self.id)

    def buttons(self):
        return self.browser.js(ACCESSIBLE_NAME + """
            return [...document.getElementById(arguments[0]).querySelectorAll('button')]
                .filter(b => b.getClientRects().length).map(b => [b.id, name(b)]);""", self.id)

    def find_control(self, role, name=None):
        if role != driver.pyatspi.ROLE_PUSH_BUTTON:
            raise Failure(f"no control of role {role} in a dialog of the page")
        for element_id, button in self.buttons():
            if name is None or button == name:
                return WebControl(self.browser, element_id)
        raise Failure(f"no button {name!r} in '{self.name}': {[b for _, b in self.buttons()]}")

    def texts(self, role):
        if role == driver.pyatspi.ROLE_PUSH_BUTTON:
            return [b for _, b in self.buttons()]
        # The message, and every other text of the dialog
        return self.browser.js("""
            const d = document.getElementById(arguments[0]);
            return [...d.querySelectorAll('p, div, span, pre, h1, h2, h3, label, output')]
                .map(e => e.textContent.trim()).filter(t => t);""", self.id)


class PageProcess:
    """What the scenarios ask of a program's process: a tab never exits by
    itself."""

    def __init__(self, browser):
        self.browser = browser

    def poll(self):
        try:
            self.browser.js("return document.title;")
            return None
        except EngineCrash:
            raise
        except Exception:
            return 0


class WebProgram:
    """The page, freshly loaded and ready."""

    def __init__(self, browser, url, platform):
        self.browser, self.platform = browser, platform
        browser.driver.get(url)
        wait_ready(browser)
        self.sum, self.rate = (WebControl(browser, i) for i in FIELDS)
        self.extract, self.add = (WebControl(browser, i) for i in BUTTONS)
        self.window = self
        self.name = driver.MAIN_TITLE
        self.process = PageProcess(browser)
        wait_for("the focus in the amount field", lambda: self.sum.has_focus(), timeout=10)

    def panel(self):
        values = self.browser.js("""
            const t = id => document.getElementById(id).textContent.trim();
            const v = id => document.getElementById(id).value;
            return [t('lblSumNDS'), t('Label2'), t('lblbezNDS'), t('Label4'),
                    v('memPropNDS'), v('memPropUnNDS'), v('memSumprop')];""")
        return dict(zip(("vat", "caption", "second", "words_caption", "vat_words", "second_words", "sum_words"),
                        values))

    def memos(self):
        return [WebControl(self.browser, m) for m in MEMOS]

    def open_dialogs(self):
        return [WebDialog(self.browser, d) for d in self.browser.js(
            "return [...document.querySelectorAll('dialog')].filter(d => d.open).map(d => d.id);")]

    def top(self, title):
        if title == driver.MAIN_TITLE:
            return self if self.browser.driver.title == title else None
        for dialog in self.open_dialogs():
            if dialog.name == title:
                return dialog
        return None

    def tops(self):
        return [self.browser.driver.title] + [d.name for d in self.open_dialogs()]

    def alert(self):
        dialog = WebDialog(self.browser, "dlgError")
        return dialog if dialog.is_open() else None

    def focus_name(self):
        return self.browser.js(ACCESSIBLE_NAME + "const e = document.activeElement;"
                               "return e && e !== document.body ? name(e) : null;")

    def set_field(self, field, text, caret=None):
        """The field's text and caret, as a starting point (no key event)."""
        self.browser.js("""
            const e = document.getElementById(arguments[0]);
            e.value = arguments[1];
            const at = arguments[2] === null ? e.value.length : arguments[2];
            e.setSelectionRange(at, at);""", field.id, text, caret)
        wait_for(f"{field.name} to read {text!r}", lambda: field.text() == text, timeout=3)

    def keyboard_in(self, title):
        pass

    def keyboard_in_window(self, window):
        pass

    def stop(self):
        pass

    def output(self):
        return "\n".join(e["message"] for e in self.browser.driver.get_log("browser"))


def wait_ready(browser, timeout=READY_TIMEOUT):
    state = wait_for("the page to be ready (data-ready)",
                     lambda: browser.js("return document.documentElement.dataset.ready;"), timeout=timeout)
    if state != "1":
        fallback = browser.js("const f = document.getElementById('fallback'); return f && f.textContent;")
        raise Failure(f"data-ready={state!r}, the page says {fallback!r}")


class WebInput:
    """Keys, clicks and the clipboard of the page, as a platform of the
    desktop scenarios. mode: "keys" (a hardware keyboard: DevTools key
    events), "webdriver" (WebDriver's own key and pointer actions), "phone"
    (an on-screen keyboard's committed text, touches)."""

    name = "web"
    bare = False

    def __init__(self, browser, mode="keys"):
        self.browser, self.mode = browser, mode
        self.group = 0
        self.numlock_on = False

    # -- keys
    def keys(self, *tokens):
        if self.mode == "webdriver":
            return self._webdriver_keys(tokens)
        for token in tokens:
            if token.startswith("="):
                for char in token[1:]:
                    self._char(char)
            else:
                self._chord(token.lstrip("@"))

    def _send(self, event, text):
        self.browser.key(event)

    def _commit(self, text):
        self.browser.commit_text(text)

    def _char(self, char):
        if self.mode == "phone":
            return self._commit(char)
        if char in US_CHARS and not (self.group == 1 and char.isalpha()):
            code, vk, shift = US_CHARS[char]
            self._send(key_event(char, code, vk, char, MODIFIERS["shift"] if shift else 0), char)
        elif char in RU_CHARS:
            code, vk = RU_CHARS[char]
            self._send(key_event(char, code, vk, char), char)
        else:
            raise Failure(f"no key types {char!r} here")

    def _chord(self, token):
        *mods, key = token.split("+")
        modifiers = sum(MODIFIERS[m] for m in mods)
        shifted = "shift" in mods
        plain = not (modifiers & (MODIFIERS["ctrl"] | MODIFIERS["alt"] | MODIFIERS["meta"]))
        if self.mode == "phone":
            if key in ("comma", "period", "space", "minus", "plus") and not mods:
                return self._commit(NAMED_KEYS[key][3])
            if key == "End" and not mods:
                # No such key on a phone: a tap after the last character.
                return self.browser.js("const f = document.activeElement;"
                                       " f.setSelectionRange(f.value.length, f.value.length);")
            if key not in ("Return", "BackSpace") or mods:
                raise Failure(f"an on-screen keyboard has no {token}")
        if key in KEYPAD:
            digit, editing = KEYPAD[key]
            code = "NumpadDecimal" if key == "KP_Decimal" else f"Numpad{digit}"
            if self.numlock_on:
                char = "," if (key == "KP_Decimal" and self.group == 1) else digit
                vk = 110 if key == "KP_Decimal" else 96 + int(digit)
                return self._send(key_event(char, code, vk, char if plain else "", modifiers, location=3), char)
            return self._send(key_event(editing, code, KEYPAD_OFF_VK[editing], "", modifiers, location=3), "")
        if key in NAMED_KEYS:
            dom_key, code, vk, text = NAMED_KEYS[key]
            if self.group == 1 and key in RUSSIAN:
                dom_key = text = RUSSIAN[key][1 if shifted else 0]
            if key in ("Return", "space") or text:
                text = text if plain else ""
            return self._send(key_event(dom_key, code, vk, text, modifiers), text)
        if len(key) == 1 and key.isalnum():
            if key.isdigit():
                char, code, vk = key, f"Digit{key}", ord(key)
            elif self.group == 1 and key in RUSSIAN:
                char, code, vk = RUSSIAN[key][1 if shifted else 0], f"Key{key.upper()}", ord(key.upper())
            else:
                char, code, vk = key.upper() if shifted else key, f"Key{key.upper()}", ord(key.upper())
            return self._send(key_event(char, code, vk, char if plain else "", modifiers), char)
        raise Failure(f"no key {token!r} here")

    WEBDRIVER_KEYS = {"Return": Keys.ENTER, "BackSpace": Keys.BACKSPACE, "Tab": Keys.TAB, "Escape": Keys.ESCAPE,
                      "Delete": Keys.DELETE, "Home": Keys.HOME, "End": Keys.END, "Left": Keys.LEFT,
                      "F1": Keys.F1, "F10": Keys.F10, "comma": ",", "period": ".", "space": " ",
                      "minus": "-", "plus": "+"}

    def _webdriver_keys(self, tokens):
        actions = ActionChains(self.browser.driver)
        for token in tokens:
            if token.startswith("="):
                actions.send_keys(token[1:])
            elif token in self.WEBDRIVER_KEYS:
                actions.send_keys(self.WEBDRIVER_KEYS[token])
            else:
                raise Failure(f"no WebDriver key for {token!r}")
        actions.perform()

    # -- the pointer
    def click(self, control):
        if self.mode == "webdriver":
            return self.browser.driver.find_element(By.ID, control.id).click()
        # Below the fold on a phone: the user scrolls to it first.
        self.browser.js("document.getElementById(arguments[0]).scrollIntoView({block: 'nearest'});", control.id)
        x, y = control.centre()
        self.click_at(x, y)

    def click_at(self, x, y):
        if self.mode == "phone":
            return self.browser.tap_at(x, y)
        self.browser.click_at(x, y)

    # -- the keyboard's state
    def layout(self, group):
        self.group = group

    def set_numlock(self, on):
        self.numlock_on = on

    def numlock(self):
        return self.numlock_on

    # -- the browser's language, as the Windows scenarios change the
    # regional format: "sdecimal" names the separator (en-US's '.' or
    # ru-RU's ','), "settingchange" tells the page (languagechange).
    def probe(self, what, *args, check=False):
        if what == "sdecimal":
            language = "en-US" if args[0] == "." else "ru-RU"
            agent = self.browser.js("return navigator.userAgent;")
            self.browser.cdp("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=language)
            return True
        if what == "settingchange":
            self.browser.js("dispatchEvent(new Event('languagechange'));")
            return True
        raise Failure(f"no probe {what} in the browser")

    # -- the clipboard (the browser's, which the page's copy buttons write)
    def set_clipboard(self, text):
        if hasattr(self.browser, "set_clipboard"):
            return self.browser.set_clipboard(text)
        result = self.browser.js_async("const done = arguments[arguments.length - 1];"
                                       "navigator.clipboard.writeText(arguments[0]).then(() => done('ok'),"
                                       " e => done(String(e)));", text)
        if result != "ok":
            raise Failure(f"writing the clipboard: {result}")

    def clipboard(self):
        if hasattr(self.browser, "clipboard"):
            return self.browser.clipboard()
        return self.browser.js_async("const done = arguments[arguments.length - 1];"
                                     "navigator.clipboard.readText().then(done, e => done(null));")

    def stop_clipboard(self):
        if hasattr(self.browser, "stop_clipboard"):
            self.browser.stop_clipboard()


# ---------------------------------------------------------------------------
# What only the page has

def core_rects():
    """The main window's controls from calc/window_layout.h: name -> (kind,
    parent, left, top, width, height)."""
    with open(os.path.join(ROOT, "calc", "window_layout.h"), encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("kMainControls[]"):text.index("};", text.index("kMainControls[]"))]
    found = re.findall(r'\{"(\w+)"sv,\s*Kind::(\w+),\s*"(\w*)"sv,\s*\{(\d+), (\d+), (\d+), (\d+)\}', table)
    return {n: (k, p, int(x), int(y), int(w), int(h)) for n, k, p, x, y, w, h in found}


def core_lines(name):
    with open(os.path.join(ROOT, "calc", "window_layout.h"), encoding="utf-8") as f:
        text = f.read()
    block = text[text.index(name):]
    block = block[:block.index("};")]
    return [re.sub(r'\\"', '"', s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"sv', block)]


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\s*\w+\s+VERSION\s+([\d.]+)", f.read()).group(1)


def boxes(b, ids):
    return b.js("""const out = {};
        for (const id of arguments[0]) {
          const e = document.getElementById(id);
          if (!e) { out[id] = null; continue; }
          const r = e.getBoundingClientRect(), s = getComputedStyle(e);
          out[id] = {left: r.left, top: r.top, width: r.width, height: r.height,
                     visible: s.visibility !== 'hidden' && s.display !== 'none' && r.width > 0 && r.height > 0,
                     borderLeft: parseFloat(s.borderLeftWidth), borderTop: parseFloat(s.borderTopWidth)};
        }
        return out;""", list(ids))


def command(p, io, amount="1000", rate="20", button="extract"):
    p.set_field(p.sum, amount)
    p.set_field(p.rate, rate)
    io.click(p.extract if button == "extract" else p.add)


def check_wide_layout(ctx):
    """At 840 px and wider, each control stands where the core's table puts
    it, relative to the window's client area, centred; the edits, buttons,
    panel and memos at the table's size too."""
    b = ctx.browser()
    for width in (1024, 840):
        b.desk(width)
        try:
            io = ctx.io(b)
            p = WebProgram(b, ctx.page(), io)
            command(p, io)  # the result labels hold their numbers
            driver.results_after(p, *driver.THOUSAND_AT_20)
            rects = core_rects()
            found = boxes(b, rects)
            missing = [n for n, box in found.items() if box is None or not box["visible"]]
            if missing:
                raise Failure(f"at {width} px not shown: {missing}")
            # The client area's corner, from the amount field; the panel's
            # inside, from its own box and border.
            kind, _, x, y, _, _ = rects["edtSumma"]
            ox, oy = found["edtSumma"]["left"] - x, found["edtSumma"]["top"] - y
            panel = found["pnlRez"]
            px, py = panel["left"] + panel["borderLeft"], panel["top"] + panel["borderTop"]
            errors = []
            for name, (kind, parent, x, y, w, h) in rects.items():
                box = found[name]
                bx, by = (px, py) if parent == "pnlRez" else (ox, oy)
                seen = (box["left"] - bx, box["top"] - by, box["width"], box["height"])
                want = (x, y, w, h)
                # A label's size is its text's, which fonts decide.
                compared = 2 if kind == "Label" else 4
                if any(abs(s - t) > 1 for s, t in zip(seen[:compared], want[:compared])):
                    errors.append(f"{name} at {tuple(round(v, 1) for v in seen[:compared])}, "
                                  f"the table has {want[:compared]}")
            client_left = ox
            vw = b.js("return document.documentElement.clientWidth;")
            if abs(client_left - (vw - 828) / 2) > 8:
                errors.append(f"client area at x={client_left:.1f} in {vw} px, not centred")
            errors += phrase_block_placement(b)
            if errors:
                raise Failure(f"at {width} px: " + "; ".join(errors))
        finally:
            b.desk()


def phrase_block_placement(b):
    """In the wide layout the phrase block stands under the window's
    controls, inside the window, as wide as the result panel, its box in the
    words boxes' column and its copy button in theirs."""
    found = boxes(b, ("pnlRez", "btnVydelit", "btnNachislit", "memSumprop", "copy-memSumprop", "frmGlav")
                  + PHRASE_BLOCK)
    block, panel, window = found["phraseBlock"], found["pnlRez"], found["frmGlav"]
    bottom = lambda box: box["top"] + box["height"]
    errors = []
    lowest = max(bottom(found[n]) for n in ("pnlRez", "btnVydelit", "btnNachislit"))
    if block["top"] < lowest:
        errors.append(f"the phrase block at y={block['top']:.1f}, above the controls' foot at {lowest:.1f}")
    if bottom(block) > bottom(window) + 0.5:
        errors.append(f"the phrase block ends at y={bottom(block):.1f}, below the window's {bottom(window):.1f}")
    for what, (mine, theirs) in {"block": ("phraseBlock", "pnlRez"), "box": ("phrase", "memSumprop"),
                                 "copy button": ("copy-phrase", "copy-memSumprop")}.items():
        seen, want = found[mine], found[theirs]
        if abs(seen["left"] - want["left"]) > 1 or abs(seen["width"] - want["width"]) > 1:
            errors.append(f"the phrase {what} from x={seen['left']:.1f}, {seen['width']:.1f} wide; "
                          f"#{theirs} from {want['left']:.1f}, {want['width']:.1f}")
    return errors


def phone(b, width, height):
    b.phone(width, height)


def desk(b):
    b.desk()


# Every text of the page that is cut off: a text of its own whose lines
# leave the screen's width or the box of an element that clips them, and a
# field or words box whose text is longer than the box shows (the user
# would have to scroll inside it). Texts for screen readers only, in a
# clipping box of a pixel, are not shown and so not cut.
CUT_OFF_TEXTS = """
const cut = [], width = innerWidth;
const name = e => e.id ? '#' + e.id : e.tagName.toLowerCase() + (e.className ? '.' + e.className : '');
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node; (node = walker.nextNode());) {
  if (!node.textContent.trim() || !node.parentElement.checkVisibility()) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  const clips = [];
  for (let e = node.parentElement; e && e !== document.body; e = e.parentElement)
    if (getComputedStyle(e).overflowX !== 'visible' || getComputedStyle(e).overflowY !== 'visible')
      clips.push([e, e.getBoundingClientRect()]);
  // A box of a pixel that clips: a text for screen readers only.
  if (clips.some(([, box]) => box.width <= 1 || box.height <= 1)) continue;
  for (const r of range.getClientRects()) {
    if (r.width === 0) continue;
    if (r.left < -0.5 || r.right > width + 0.5)
      cut.push(`${name(node.parentElement)} "${node.textContent.trim().slice(0, 30)}" from x=${r.left.toFixed(1)} to ${r.right.toFixed(1)}`);
    for (const [e, box] of clips)
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
        cut.push(`${name(node.parentElement)} "${node.textContent.trim().slice(0, 30)}" outside ${name(e)}`);
  }
}
for (const e of document.querySelectorAll('input, textarea')) {
  if (!e.checkVisibility() || !e.value) continue;
  if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
    cut.push(`${name(e)} shows ${e.clientWidth}x${e.clientHeight} px of ${e.scrollWidth}x${e.scrollHeight}`);
}
return [...new Set(cut)];
"""


def check_key_right_after_close(ctx):
    """A key pressed the moment the error box closes is not undone: Shift+Tab
    sent right after Esc, with no wait between, moves the focus from the
    button back to the rate field, and it stays there once the page has
    done with the box's closing."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    for _ in range(5):
        command(p, io, "", "22")
        wait_for("the error box", lambda: p.alert(), timeout=5)
        io.keys("Escape", "shift+Tab")
        wait_for("the focus in the rate field", lambda: WebControl(b, "edtStavka").has_focus(), timeout=5)
        settled = b.js_async("""const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => setTimeout(() => setTimeout(() => done(document.activeElement.id))));""")
        if settled != "edtStavka":
            raise Failure(f"after Esc and Shift+Tab the focus went back to #{settled}")


def check_phone_layout(ctx, width, height, amount=None):
    """One column on a phone: no horizontal scrolling, every control and
    result inside the screen's width, controls at least 44 px high; with
    the longest amount, no text cut off and every words box as tall as its
    words."""
    b = ctx.browser()
    phone(b, width, height)
    try:
        io = WebInput(b, "phone")
        p = WebProgram(b, ctx.page(), io)
        if amount is None:
            command(p, io)
            driver.results_after(p, *driver.THOUSAND_AT_20)
        else:
            command(p, io, amount, "20")
            wait_for(f"the results of {amount}", lambda: p.panel()["sum_words"].startswith("девять триллионов"),
                     timeout=5)
            cut = b.js(CUT_OFF_TEXTS)
            if cut:
                raise Failure(f"at {width}x{height}, cut off: " + "; ".join(cut))
        inner, scroll = b.js("return [innerWidth, document.scrollingElement.scrollWidth];")
        if inner != width or scroll > inner:
            raise Failure(f"viewport {inner} px wide, content {scroll} px: scrolls sideways")
        controls = FIELDS + BUTTONS + MEMOS + COPY_BUTTONS + MENU + ("phrase", "copy-phrase")
        shown = ("lblSumNDS", "lblbezNDS", "Label1", "Label2", "Label3", "Label4", "Label5", "pnlRez",
                 "phraseBlock", "phraseHeading")
        found = boxes(b, controls + shown)
        errors = []
        for name, box in found.items():
            if box is None or not box["visible"]:
                errors.append(f"{name} not shown")
                continue
            if box["left"] < 0 or box["left"] + box["width"] > inner + 0.5:
                errors.append(f"{name} from x={box['left']:.1f} to {box['left'] + box['width']:.1f}")
            if name in controls and box["height"] < 44:
                errors.append(f"{name} {box['height']:.1f} px high")
        if not errors and found["phraseBlock"]["top"] < found["pnlRez"]["top"] + found["pnlRez"]["height"]:
            errors.append("the phrase block is not below the result panel")
        if errors:
            raise Failure(f"at {width}x{height}: " + "; ".join(errors))
    finally:
        desk(b)


def check_separator(ctx, language, separator):
    """The browser's language decides the separator: the page says which,
    '.' and ',' both type it, and the results are written with it."""
    b = ctx.browser(language)
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    driver.expect("data-separator", b.js("return document.documentElement.dataset.separator;"), separator)
    for key in ("period", "comma"):
        p.set_field(p.sum, "12")
        io.keys(key, "=5")
        driver.expect(f"amount after 12, {key}, 5", p.sum.text(), f"12{separator}5")
    p.set_field(p.sum, f"1000{separator}5")
    p.set_field(p.rate, "20")
    io.click(p.add)
    driver.results_after(p, f"200{separator}10", "Сумма с НДС", f"1200{separator}60",
                         "двести рублей 10 копеек", "одна тысяча двести рублей 60 копеек",
                         "одна тысяча рублей 50 копеек")


def check_copy_buttons(ctx):
    """Each words box's copy button puts its whole text on the clipboard."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    command(p, io)
    driver.results_after(p, *driver.THOUSAND_AT_20)
    for memo, button in zip(MEMOS, COPY_BUTTONS):
        want = WebControl(b, memo).text()
        io.set_clipboard("nothing copied")
        io.click(WebControl(b, button))
        wait_for(f"the clipboard to hold {want!r} after #{button}", lambda: io.clipboard() == want, timeout=5)
        said = f"Скопировано: {WebControl(b, memo).name}"
        wait_for(f"the live region to say {said!r}",
                 lambda: b.js("return document.getElementById('announce').textContent;").strip() == said, timeout=5)
        readonly = b.js("return document.getElementById(arguments[0]).readOnly;", memo)
        driver.expect(f"#{memo} read-only", readonly, True)


def check_menu_undo(ctx, field, redo):
    """The browser's Undo and Redo, as its context menu asks for them, are the
    field's own (calc::JudgeFieldEdit), and take back what the page typed as
    the desktop field takes back typing: "." typed after "12" is "12,",
    which Undo makes "12" and Redo "12," again (tst_main_window
    fieldMenuUndoesAndRedoes)."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.site.url("/"), io)
    control = WebControl(b, field)
    io.click(control)
    wait_for(f"#{field} focused", control.has_focus, timeout=5)
    # Typed, not set: Chromium undoes nothing past a text that a script set.
    p.set_field(control, "")
    io.keys("=12", "period")
    wait_for(f"#{field} to hold '12,'", lambda: control.text() == "12,", timeout=5)

    b.js("document.execCommand('undo');")
    wait_for(f"#{field} to hold '12' after Undo", lambda: control.text() == "12", timeout=5)
    if redo:
        b.js("document.execCommand('redo');")
        wait_for(f"#{field} to hold '12,' after Redo", lambda: control.text() == "12,", timeout=5)
    # The page's answer to the menu's request, which the browser asks before
    # it goes on with the command: a cancelled one is not carried out.
    for command in ("historyUndo", "historyRedo"):
        refused = b.js("""const e = new InputEvent("beforeinput", {inputType: arguments[1], cancelable: true});
            document.getElementById(arguments[0]).dispatchEvent(e);
            return e.defaultPrevented;""", field, command)
        driver.expect(f"{command} refused", refused, False)


def phrase_text(name):
    """A text of calc/document_phrase.h, as the core has it."""
    with open(os.path.join(ROOT, "calc", "document_phrase.h"), encoding="utf-8") as f:
        return re.search(name + r'\s*=\s*"([^"]*)"', f.read()).group(1)


# The phrases of the three commands a user is shown, "·" standing for U+00A0
# NO-BREAK SPACE.
EXAMPLE_PHRASES = (
    ("extract 1200 at 20", "extract", "1200", "20",
     "1·200,00·руб. (Одна тысяча двести рублей 00 копеек), в том числе НДС 20·%·— 200,00·руб. "
     "(Двести рублей 00 копеек)"),
    ("add 1000 at 22", "add", "1000", "22",
     "1·220,00·руб. (Одна тысяча двести двадцать рублей 00 копеек), в том числе НДС 22·%·— 220,00·руб. "
     "(Двести двадцать рублей 00 копеек)"),
    ("rate 0", "extract", "1000", "0",
     "1·000,00·руб. (Одна тысяча рублей 00 копеек), в том числе НДС 0·%·— 0,00·руб. (Ноль рублей 00 копеек)"),
)
NOTHING_COPIED = "nothing copied"


def ax(b, element_id):
    """What a screen reader is told of an element: Chromium's accessibility
    node for it, its role, name, description and states."""
    root = b.cdp("DOM.getDocument", depth=0)["root"]["nodeId"]
    node = b.cdp("DOM.querySelector", nodeId=root, selector=f"#{element_id}")["nodeId"]
    n = b.cdp("Accessibility.getPartialAXTree", nodeId=node, fetchRelatives=False)["nodes"][0]
    seen = {"role": n["role"]["value"], "name": n.get("name", {}).get("value", ""),
            "description": n.get("description", {}).get("value", ""), "ignored": n.get("ignored", False)}
    seen.update({prop["name"]: prop["value"].get("value") for prop in n.get("properties", [])})
    return seen


def phrase_state(b):
    return b.js("""const e = id => document.getElementById(id);
        return {phrase: e('phrase').hidden ? null : e('phrase').value,
                reason: e('phraseReason').hidden ? null : e('phraseReason').textContent,
                disabled: e('copy-phrase').disabled};""")


def wait_phrase(b, phrase, reason):
    """The block showing the phrase, or the reason with nothing to copy."""
    want = {"phrase": phrase, "reason": reason, "disabled": phrase is None}
    return wait_for(f"the phrase block to show {want}", lambda: phrase_state(b) == want, timeout=5)


def on_clipboard(b, text):
    """What a copy of `text` puts on the clipboard: the text itself, byte for
    byte, but in WebKitGTK, which writes every no-break space of a text as a
    plain space whatever the page hands it (writeText and a ClipboardItem
    alike): there the phrase pastes with plain spaces."""
    return text.replace("\u00a0", " ") if b.engine == "webkit" else text


def copy_phrase(b, io, want):
    """The block's copy button, then exactly `want` on the clipboard, byte
    for byte, and the live region saying what was copied."""
    want = on_clipboard(b, want)
    io.set_clipboard(NOTHING_COPIED)
    io.click(WebControl(b, "copy-phrase"))
    got = wait_for("the clipboard to change after the phrase's copy button",
                   lambda: (lambda t: t if t != NOTHING_COPIED else None)(io.clipboard()), timeout=5)
    if got.encode("utf-8") != want.encode("utf-8"):
        raise Failure(f"the clipboard holds {got!r}, not {want!r}")
    said = f"Скопировано: {phrase_text('kPhraseHeading')}"
    wait_for(f"the live region to say {said!r}",
             lambda: b.js("return document.getElementById('announce').textContent;").strip() == said, timeout=5)


def check_phrase_copied(ctx, button, amount, rate, phrase, mode="keys"):
    """After a command the block shows its phrase, and its copy button puts
    exactly that phrase on the clipboard."""
    want = phrase.replace("·", "\u00a0")
    b = ctx.browser()
    if mode == "phone":
        phone(b, 320, 640)
    try:
        io = ctx.io(b, mode)
        p = WebProgram(b, ctx.page(), io)
        command(p, io, amount, rate, button)
        wait_phrase(b, want, None)
        copy_phrase(b, io, want)
    finally:
        desk(b)


def check_phrase_unavailable(ctx):
    """Before a command, and after one past 10^13 rubles, the block says the
    core's reason, the button is disabled and described by it, and a click on
    it copies nothing; a failing command keeps the reason, a successful one
    brings the phrase and the button back."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    before, beyond = phrase_text("kPhraseBeforeCommand"), phrase_text("kPhraseOutOfRange")
    copy = WebControl(b, "copy-phrase")
    io.set_clipboard(NOTHING_COPIED)
    for step, reason in (("before a command", before), ("10^13 rubles", beyond), ("then a failing command", beyond)):
        if step == "10^13 rubles":
            command(p, io, "10000000000000", "20")
            wait_for("the results of 10^13 rubles", lambda: p.panel()["vat"], timeout=5)
        elif step == "then a failing command":
            command(p, io, "", "20")
            wait_for("the error box", lambda: p.alert(), timeout=5)
            io.keys("Escape")
            wait_for("the error box closed", lambda: not p.alert(), timeout=5)
        wait_phrase(b, None, reason)
        spoken = ax(b, "copy-phrase")
        driver.expect(f"{step}: the copy button's name", spoken["name"], phrase_text("kPhraseCommand"))
        driver.expect(f"{step}: its description", spoken["description"], reason)
        driver.expect(f"{step}: disabled for a screen reader", spoken.get("disabled"), True)
        io.click(copy)
    # The clicks on the disabled button, long handled by now, copied nothing.
    extract = EXAMPLE_PHRASES[0]
    command(p, io, extract[2], extract[3])
    wait_phrase(b, extract[4].replace("·", "\u00a0"), None)
    driver.expect("the clipboard after clicks on the disabled button", io.clipboard(), NOTHING_COPIED)
    driver.expect("the copy button's description with a phrase", ax(b, "copy-phrase")["description"], "")
    command(p, io, "9000000000000", "20", "add")
    wait_phrase(b, None, beyond)


def check_phrase_after_failure(ctx):
    """A failing command leaves the phrase of the last successful one, and
    that is what the button copies."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    _, button, amount, rate, phrase = EXAMPLE_PHRASES[0]
    want = phrase.replace("·", "\u00a0")
    command(p, io, amount, rate, button)
    wait_phrase(b, want, None)
    for bad_amount, bad_rate, button in (("", "22", "add"), ("100", "-100", "extract")):
        command(p, io, bad_amount, bad_rate, button)
        wait_for(f"the error box after {bad_amount!r} at {bad_rate!r}", lambda: p.alert(), timeout=5)
        io.keys("Escape")
        wait_for("the error box closed", lambda: not p.alert(), timeout=5)
        wait_phrase(b, want, None)
        copy_phrase(b, io, want)


def check_phrase_spoken(ctx):
    """The block is a region named by its heading; its box is a read-only
    text box of that name and its button is named for the command; Tab
    reaches the box after the words boxes, then the button, and the button
    copies from the keyboard too."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    _, button, amount, rate, phrase = EXAMPLE_PHRASES[1]
    want = phrase.replace("·", "\u00a0")
    command(p, io, amount, rate, button)
    wait_phrase(b, want, None)
    heading, name = phrase_text("kPhraseHeading"), phrase_text("kPhraseCommand")
    for element, role, spoken in (("phraseBlock", "region", heading), ("phraseHeading", "heading", heading),
                                  ("phrase", "textbox", heading), ("copy-phrase", "button", name)):
        seen = ax(b, element)
        driver.expect(f"#{element}'s role and name", (seen["role"], seen["name"], seen["ignored"]),
                      (role, spoken, False))
    driver.expect("the phrase box read-only", ax(b, "phrase").get("readonly"), True)
    driver.expect("the phrase box's value for a screen reader",
                  b.js("return document.getElementById('phrase').value;"), want)
    b.js("document.getElementById('edtSumma').focus();")
    visited = []
    for _ in range(16):
        io.keys("Tab")
        visited.append(b.js("return document.activeElement.id;"))
        if visited[-1] == "phrase":
            break
    driver.expect("Tab from the amount reaches the phrase box after the words boxes' last copy button",
                  visited[-2:], ["copy-memSumprop", "phrase"])
    io.keys("Tab")
    wait_for("the focus on the phrase's copy button", lambda: WebControl(b, "copy-phrase").has_focus(), timeout=5)
    io.set_clipboard(NOTHING_COPIED)
    io.keys("Return")
    wait_for(f"the clipboard to hold the phrase after Enter on the button", lambda: io.clipboard() == want, timeout=5)


def check_phrase_grows(ctx, layouts=("wide", "phone")):
    """The longest phrase, at the last exact kopeck, shown whole: the box as
    tall as its text, nothing wider than the screen, in the wide layout and
    at 320 px."""
    b = ctx.browser()
    for layout in layouts:
        if layout == "phone":
            phone(b, 320, 640)
        try:
            io = ctx.io(b, "phone" if layout == "phone" else "keys")
            p = WebProgram(b, ctx.page(), io)
            command(p, io, LONGEST_AMOUNT, "20")
            wait_for("the longest phrase", lambda: (phrase_state(b)["phrase"] or "").startswith("9\u00a0999"),
                     timeout=5)
            inner, scroll, box, block = b.js("""const e = id => document.getElementById(id);
                const r = id => { const x = e(id).getBoundingClientRect(); return [x.left, x.right]; };
                return [innerWidth, document.scrollingElement.scrollWidth,
                        [e('phrase').scrollHeight, e('phrase').clientHeight, ...r('phrase')], r('phraseBlock')];""")
            if scroll > inner:
                raise Failure(f"{layout}: content {scroll} px wide in {inner}")
            if box[0] > box[1] + 1:
                raise Failure(f"{layout}: the phrase box {box[1]} px high for {box[0]} px of text")
            if box[2] < block[0] or box[3] > block[1] or block[1] > inner:
                raise Failure(f"{layout}: the box from {box[2]} to {box[3]}, the block from {block[0]} to "
                              f"{block[1]}, the screen {inner} px")
        finally:
            desk(b)


def check_spoken_texts(ctx):
    """What a screen reader hears follows the command: the second amount's
    description and its words' name change with the caption beside them, and
    the live region says both amounts, even when a result repeats."""
    b = ctx.browser()
    io = ctx.io(b)
    p = WebProgram(b, ctx.page(), io)
    spoken = lambda: b.js(ACCESSIBLE_NAME + """
        const e = id => document.getElementById(id);
        return [name(e('memPropUnNDS')), e('lblbezNDS').title, name(e('copy-memPropUnNDS')),
                e('announce').textContent];""")
    rows = (("extract", "Сумма без НДС", "166,67", "833,33"), ("add", "Сумма с НДС", "200,00", "1200,00"),
            ("add", "Сумма с НДС", "200,00", "1200,00"))
    said = ""
    for button, caption, vat, second in rows:
        command(p, io, button=button)
        name, description, sentence = f"{caption} прописью", f"{caption}, руб.", f"Сумма НДС {vat}. {caption} {second}."

        def heard(before=said):
            now = spoken()
            # The same sentence again must still change the region, or it is
            # not read out a second time.
            fresh = now[3] != before and now[3].strip() == sentence
            return now if now[:3] == [name, description, f"Копировать: {name}"] and fresh else None
        said = wait_for(f"{name!r}, {description!r}, its copy button's name and {sentence!r} said after {button}",
                        heard, timeout=5)[3]


def check_offline(ctx):
    """Once visited, the page opens and computes with the server gone."""
    b = ctx.browser()
    site = Site(ctx.site.root).start()  # an origin of its own, stopped below
    try:
        io = ctx.io(b)
        WebProgram(b, site.url("/"), io)
        # The worker takes the pages opened after it is active: the first
        # visit installs it, a second one is in its hands.
        wait_for("a service worker to be active", lambda: b.js(
            "return !!(navigator.serviceWorker && navigator.serviceWorker.controller) || "
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active));"), timeout=30)
        WebProgram(b, site.url("/"), io)
        wait_for("a service worker to control the page",
                 lambda: b.js("return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"),
                 timeout=20)
        site.stop()
        wait_for("the server to be gone", site.refuses, timeout=5)
        p = WebProgram(b, site.url("/"), io)
        command(p, io, "100", "18")
        driver.results_after(p, "15,25", "Сумма без НДС", "84,75", "пятнадцать рублей 25 копеек",
                             "восемьдесят четыре рубля 75 копеек", "сто рублей 00 копеек")
    finally:
        site.stop()


def console_log(b):
    """The console's lines since the last call; WebKitWebDriver keeps none."""
    return [] if b.engine == "webkit" else b.driver.get_log("browser")


def no_console_errors(b):
    """Nothing the page did was an error or broke its Content-Security-Policy."""
    problems = [e["message"] for e in console_log(b)
                if e["level"] == "SEVERE" or "Content Security Policy" in e["message"]]
    if problems:
        raise Failure(f"console: {problems}")


def check_private(ctx):
    """Every request goes to the page's own origin; nothing is stored but
    the service worker's cache; the CSP reports no violation."""
    b = ctx.browser()
    site = Site(ctx.site.root).start()
    try:
        console_log(b)
        b.watch_requests()
        io = ctx.io(b)
        p = WebProgram(b, site.url("/"), io)
        command(p, io)
        driver.results_after(p, *driver.THOUSAND_AT_20)
        io.keys("F1", "Escape", "F10", "Escape")
        urls = b.requests()
        urls += b.js("return performance.getEntries().map(e => e.name)"
                     ".filter(n => /^[a-z]+:/.test(n));")
        foreign = sorted({u for u in urls if not u.startswith(site.origin + "/")
                          and not u.startswith(("data:", "blob:"))})
        if foreign:
            raise Failure(f"requests to other origins: {foreign}")
        if not urls:
            raise Failure("no request seen at all: the log did not work")
        stored = b.js_async("""const done = arguments[arguments.length - 1];
            const dbs = indexedDB.databases ? indexedDB.databases() : Promise.resolve([]);
            dbs.then(d => done([document.cookie, localStorage.length, sessionStorage.length, d.length]));""")
        driver.expect("cookie, localStorage, sessionStorage and IndexedDB", stored, ["", 0, 0, 0])
        driver.expect("cookies", b.driver.get_cookies(), [])
        no_console_errors(b)
    finally:
        b.requests()
        site.stop()


def check_markup(ctx):
    """What a static look at the site shows: the title and language, a CSP
    with no inline script or style, the manifest and its icons."""
    root = ctx.site.root
    with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
        html = f.read()
    if not re.search(r'<html[^>]*\blang="ru"', html):
        raise Failure('no <html lang="ru">')
    if "<title>Расчет НДС</title>" not in html:
        raise Failure("the title is not Расчет НДС")
    csp = re.search(r'<meta[^>]+http-equiv="Content-Security-Policy"[^>]+content="([^"]+)"', html)
    if not csp:
        raise Failure("no Content-Security-Policy meta")
    policy = {d.split()[0]: d.split()[1:] for d in csp.group(1).split(";") if d.strip()}
    driver.expect("default-src", policy.get("default-src"), ["'self'"])
    script = policy.get("script-src", [])
    if "'self'" not in script or any(s in script for s in ("'unsafe-inline'", "'unsafe-eval'", "*", "data:")):
        raise Failure(f"script-src {script}")
    if "'unsafe-inline'" in policy.get("style-src", []):
        raise Failure("style-src allows inline style")
    inline = re.findall(r"<script(?![^>]*\bsrc=)[^>]*>", html) + re.findall(r"<style\b", html)
    inline += re.findall(r'\sstyle="', html) + re.findall(r"\son[a-z]+=", html)
    if inline:
        raise Failure(f"inline script or style: {inline}")
    manifest_name = re.search(r'<link[^>]+rel="manifest"[^>]+href="([^"]+)"', html)
    if not manifest_name:
        raise Failure("no manifest link")
    with open(os.path.join(root, manifest_name.group(1).lstrip("/")), encoding="utf-8") as f:
        manifest = json.load(f)
    for key in ("name", "short_name", "start_url", "display", "theme_color", "icons"):
        if key not in manifest:
            raise Failure(f"manifest without {key}")
    driver.expect("display", manifest["display"], "standalone")
    sizes = {i.get("sizes") for i in manifest["icons"]}
    if not {"192x192", "512x512"} <= sizes or not any("maskable" in i.get("purpose", "") for i in manifest["icons"]):
        raise Failure(f"icons {manifest['icons']}")
    for icon in manifest["icons"]:
        if not os.path.isfile(os.path.join(root, icon["src"].lstrip("/"))):
            raise Failure(f"icon {icon['src']} missing")


def check_broken_module(ctx, how):
    """A module that cannot load leaves a Russian sentence, never a blank
    page: the .wasm cut short by the server, or a browser without
    WebAssembly."""
    b = ctx.browser()
    site = Site(ctx.site.root)
    script = None
    if how == "truncated":
        site.truncate_wasm = 1000
    else:
        script = b.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly;")["identifier"]
    site.start()
    try:
        b.driver.get(ctx.page_url or site.url("/"))
        state = wait_for("data-ready", lambda: b.js("return document.documentElement.dataset.ready;"),
                         timeout=READY_TIMEOUT)
        driver.expect("data-ready", state, "failed")
        shown = boxes(b, ["fallback"])["fallback"]
        text = b.js("return document.getElementById('fallback').innerText.trim();")
        if not shown or not shown["visible"] or not re.search("[А-Яа-яЁё]{3}", text or ""):
            raise Failure(f"fallback shown={shown}, text={text!r}")
    finally:
        if script:
            b.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        site.stop()


def check_scripts_off(ctx):
    """With scripts off the page says so in Russian (its <noscript>)."""
    b = ctx.browser()
    site = Site(ctx.site.root).start()  # no service worker of an earlier visit
    b.cdp("Emulation.setScriptExecutionDisabled", value=True)
    try:
        b.driver.get(site.url("/"))
        wait_for("the page to load", lambda: b.js("return document.readyState;") == "complete", timeout=20)
    finally:
        # Scripts back on for this look only: what ran is what ran.
        b.cdp("Emulation.setScriptExecutionDisabled", value=False)
        site.stop()
    shown = b.js("""return [...document.querySelectorAll('noscript')]
        .filter(n => n.getClientRects().length).map(n => n.innerText || n.textContent).join(' ').trim();""")
    ready = b.js("return document.documentElement.dataset.ready;")
    if ready is not None or not re.search("[А-Яа-яЁё]{3}", shown or ""):
        raise Failure(f"scripts off: data-ready={ready!r}, <noscript> shows {shown!r}")


# axe-core's rules that need a human's judgement are not asked; everything
# it can decide is.
def axe(b, context="document"):
    if not b.js("return typeof axe !== 'undefined';"):
        with open(os.path.join(ROOT, "node_modules", "axe-core", "axe.min.js"), encoding="utf-8") as f:
            b.js(f.read())
    result = b.js_async(f"""const done = arguments[arguments.length - 1];
        axe.run({context}, {{resultTypes: ['violations']}})
           .then(r => done(r.violations.map(v => v.id + ': ' + v.help + ' ' +
                 v.nodes.map(n => n.target.join(' ')).join(', '))), e => done(['axe failed: ' + e]));""")
    return result


def check_axe(ctx, scheme):
    """axe-core finds no violation on the page with its results, nor with
    each dialog open, in the light and the dark scheme."""
    b = ctx.browser()
    b.color_scheme(scheme)
    try:
        io = ctx.io(b)
        p = WebProgram(b, ctx.page(), io)
        found = {"before a command": axe(b)}
        command(p, io)
        driver.results_after(p, *driver.THOUSAND_AT_20)
        found["page"] = axe(b)
        for dialog, keys in (("dlgHelp", ["F1"]), ("dlgAbout", ["F10"]), ("dlgError", None)):
            if keys:
                io.keys(*keys)
            else:
                p.set_field(p.sum, "")
                io.click(p.extract)
            wait_for(f"#{dialog} open", lambda: WebDialog(b, dialog).is_open(), timeout=5)
            found[dialog] = axe(b)
            io.keys("Escape")
            wait_for(f"#{dialog} closed", lambda: not WebDialog(b, dialog).is_open(), timeout=5)
        bad = {k: v for k, v in found.items() if v}
        if bad:
            raise Failure(f"axe-core ({scheme}): {bad}")
    finally:
        b.color_scheme()


# Each visible text's colour and the colour it stands on, from the computed
# styles: the nearest ancestor with a background, semi-transparent ones laid
# over what is below.
TEXT_COLOURS = """
function rgba(s) { const m = s.match(/[\\d.]+/g).map(Number); return [m[0], m[1], m[2], m.length > 3 ? m[3] : 1]; }
function over(top, below) {
  const a = top[3];
  return [0, 1, 2].map(i => top[i] * a + below[i] * (1 - a)).concat([1]);
}
function background(e) {
  const layers = [];
  for (let n = e; n && n.nodeType === 1; n = n.parentElement) {
    const c = rgba(getComputedStyle(n).backgroundColor);
    if (c[3] > 0) { layers.push(c); if (c[3] >= 1) break; }
  }
  let colour = [255, 255, 255, 1];  // the canvas
  const root = rgba(getComputedStyle(document.documentElement).backgroundColor);
  if (root[3] >= 1) colour = root;
  for (let i = layers.length - 1; i >= 0; i--) colour = over(layers[i], colour);
  return colour;
}
const out = [];
const within = arguments[0] ? document.getElementById(arguments[0]) : document.body;
for (const e of within.querySelectorAll('*')) {
  const s = getComputedStyle(e), r = e.getBoundingClientRect();
  if (s.visibility === 'hidden' || s.display === 'none' || r.width === 0 || r.height === 0) continue;
  if (e.closest('dialog:not([open])') || e.closest('[hidden]')) continue;
  const own = [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim()) ||
              (('value' in e) && e.tagName !== 'BUTTON' && e.value && e.type !== 'hidden');
  if (!own) continue;
  const fg = over(rgba(s.color), background(e));
  // The box inside the border and padding, where the text is drawn: a
  // border's pixels say nothing of the text's contrast.
  const px = k => parseFloat(s[k]) || 0;
  const left = r.left + px('borderLeftWidth') + px('paddingLeft');
  const top = r.top + px('borderTopWidth') + px('paddingTop');
  // A text box's scroll bar and resize grip are not its text either.
  const grip = e.tagName === 'TEXTAREA' ? 16 : 0;
  const width = r.right - px('borderRightWidth') - px('paddingRight') - left - grip;
  const height = r.bottom - px('borderBottomWidth') - px('paddingBottom') - top - grip;
  out.push({id: e.id || e.tagName.toLowerCase() + ':' + (e.textContent || e.value || '').trim().slice(0, 20),
            fg, bg: background(e), rect: [left, top, width, height], size: parseFloat(s.fontSize)});
}
return out;
"""


def text_contrasts(b, within=None):
    return [(t["id"], contrast(t["fg"], t["bg"]), t) for t in b.js(TEXT_COLOURS, within)]


def pixel_contrasts(b, texts):
    """From a screenshot: in each text's box, the most common colour is its
    background and the pixel farthest from it in luminance is the ink."""
    import base64
    shot = base64.b64decode(b.cdp("Page.captureScreenshot", format="png")["data"])
    width, height, rows = decode_png(shot)
    scale = width / b.js("return innerWidth;")
    found = []
    for name, _, t in texts:
        x, y, w, h = (v * scale for v in t["rect"])
        x0, y0 = max(0, int(x) + 1), max(0, int(y) + 1)
        x1, y1 = min(width, int(x + w) - 1), min(height, int(y + h) - 1)
        if x1 - x0 < 2 or y1 - y0 < 2:
            continue
        counts = {}
        for row in rows[y0:y1]:
            for px in row[x0:x1]:
                counts[px] = counts.get(px, 0) + 1
        bg = max(counts, key=counts.get)
        ink = max(counts, key=lambda c: contrast(c, bg))
        found.append((name, contrast(ink, bg), ink, bg))
    return found


def phrase_block_contrasts(b, when, texts, forced):
    """The phrase block's texts, each of them, scrolled into view so that
    the screenshot has every one: what is below the fold would go unseen."""
    b.js("document.getElementById('phraseBlock').scrollIntoView({block: 'center'});")
    found = text_contrasts(b, "phraseBlock")
    driver.expect(f"texts of the phrase block {when}", sorted(n for n, _, _ in found), sorted(texts))
    drawn = pixel_contrasts(b, found)
    driver.expect(f"texts of the phrase block drawn {when}", sorted(n for n, *_ in drawn), sorted(texts))
    errors = [] if forced else [f"{when} {n} {r:.2f}:1 (computed)" for n, r, _ in found if r < 4.5]
    return errors + [f"{when} {n} {r:.2f}:1 (drawn, ink {ink} on {bg})" for n, r, ink, bg in drawn if r < 4.5]


def check_contrast(ctx, scheme, forced=False):
    """Every visible text at 4.5:1 or more against what it stands on: from
    the computed colours, and from the drawn pixels."""
    b = ctx.browser()
    features = [{"name": "prefers-color-scheme", "value": scheme}]
    if forced:
        features.append({"name": "forced-colors", "value": "active"})
    b.cdp("Emulation.setEmulatedMedia", features=features)
    try:
        io = ctx.io(b)
        p = WebProgram(b, ctx.page(), io)
        b.js("document.activeElement.blur();")
        # The phrase block before a command: its heading, the reason and the
        # greyed copy button, which is read too.
        errors = phrase_block_contrasts(b, "before a command", ["phraseHeading", "phraseReason", "copy-phrase"],
                                        forced)
        b.js("scrollTo(0, 0); document.getElementById('edtSumma').focus();")
        p.set_field(p.sum, "1000")
        p.set_field(p.rate, "20")
        io.keys("Tab", "Return")  # the command from the keyboard: forced colours keep it usable
        wait_for("the focus on 'Выделить НДС'", lambda: p.extract.has_focus(), timeout=5)
        io.keys("Return")
        driver.results_after(p, *driver.THOUSAND_AT_20)
        b.js("document.activeElement.blur();")  # no focus ring over a text
        texts = text_contrasts(b)
        if len(texts) < 10:
            raise Failure(f"only {len(texts)} texts found: {[t[0] for t in texts]}")
        if not forced:  # forced colours are the system's: only the pixels tell
            errors += [f"{n} {r:.2f}:1 (computed)" for n, r, _ in texts if r < 4.5]
        errors += [f"{n} {r:.2f}:1 (drawn, ink {ink} on {bg})" for n, r, ink, bg in pixel_contrasts(b, texts)
                   if r < 4.5]
        for dialog, keys in (("dlgHelp", ["F1"]), ("dlgAbout", ["F10"])):
            io.keys(*keys)
            wait_for(f"#{dialog} open", lambda: WebDialog(b, dialog).is_open(), timeout=5)
            inside = text_contrasts(b, dialog)
            if not forced:
                errors += [f"{dialog} {n} {r:.2f}:1 (computed)" for n, r, _ in inside if r < 4.5]
            errors += [f"{dialog} {n} {r:.2f}:1 (drawn)" for n, r, _, _ in pixel_contrasts(b, inside) if r < 4.5]
            io.keys("Escape")
            wait_for(f"#{dialog} closed", lambda: not WebDialog(b, dialog).is_open(), timeout=5)
        errors += phrase_block_contrasts(b, "after a command", ["phraseHeading", "phrase", "copy-phrase"], forced)
        if errors:
            raise Failure(f"{scheme}{' forced' if forced else ''}: " + "; ".join(errors))
    finally:
        b.cdp("Emulation.setEmulatedMedia", features=[])


# ---------------------------------------------------------------------------
# The run


class Context:
    """The browsers of the run (one per language, started when first asked
    for), the site's server and the page the rows open: the site's, or
    another sharing the browsers (tavrelo.html from the disk)."""

    def __init__(self, site, page=None, browsers=None, engine="chromium", listener=None):
        self.site = site
        self.page_url = page
        self.browsers = {} if browsers is None else browsers
        self.engine = engine
        self.listener = listener

    def page(self):
        return self.page_url or self.site.url("/")

    def like(self, **changes):
        """The same browsers and engine, another page."""
        return Context(**dict(dict(site=self.site, page=self.page_url, browsers=self.browsers, engine=self.engine,
                                   listener=self.listener), **changes))

    def browser(self, language="ru-RU"):
        if language in self.browsers and getattr(self.browsers[language], "dead", False):
            self.browsers.pop(language).quit()
        if language not in self.browsers:
            if self.engine == "firefox":
                b = Firefox(language, listener=self.listener)
            elif self.engine == "webkit":
                b = WebKit(language)
            else:
                b = Browser(language)
                b.cdp("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
            self.browsers[language] = b
        b = self.browsers[language]
        desk(b)
        return b

    def io(self, b, mode="keys"):
        return WebInput(b, mode)

    def close(self):
        for b in self.browsers.values():
            b.quit()


LANGUAGES = {"ru_RU.UTF-8": "ru-RU", "en_US.UTF-8": "en-US"}
PHONE_KEYS = {"comma", "period", "space", "minus", "plus", "BackSpace", "Return"}


def phone_row(scenario):
    """A desktop row that an on-screen keyboard can type: text and the keys
    such a keyboard has, into the amount field, with no keyboard layout,
    NumLock or clipboard."""
    args = scenario.args_for("web")
    if scenario.run is driver.filter_row:
        if args["field"] != "sum" or args.get("enter_by_tab") or any(
                args.get(k) is not None for k in ("layout", "numlock", "clipboard")):
            return False
        return all(k.startswith("=") or k in PHONE_KEYS for k in args["keys"])
    return scenario.run in (driver.keyboard_flow, driver.commands_by_click) and args.get("layout") is None


def desktop_rows(ctx):
    """The desktop table's rows marked for the web: by key events, by an
    on-screen keyboard's text and touches at 360x740, and a few by
    WebDriver's own actions. In Firefox the key events are WebDriver's
    already, and it has no on-screen keyboard's text: the first kind only,
    but for the rows the table says it cannot drive."""
    rows = []
    for s in driver.SCENARIOS:
        if "web" not in s.platforms or ctx.engine in s.web.not_in:
            continue
        rows.append((s.name, lambda s=s: run_row(ctx, s, "keys")))
    if ctx.engine != "chromium":
        return rows
    for s in driver.SCENARIOS:
        if "web" in s.platforms and phone_row(s):
            rows.append((f"phone: {s.name}", lambda s=s: run_row(ctx, s, "phone")))
    for s in driver.SCENARIOS:
        if "web" in s.platforms and s.run in (driver.keyboard_flow, driver.commands_by_click) \
                and s.args_for("web").get("layout") is None:
            rows.append((f"webdriver: {s.name}", lambda s=s: run_row(ctx, s, "webdriver")))
    return rows


def run_row(ctx, scenario, mode):
    b = ctx.browser(LANGUAGES[scenario.locale])
    if mode == "phone":
        phone(b, 360, 740)
    try:
        io = ctx.io(b, mode)
        p = WebProgram(b, ctx.page(), io)
        scenario.run(p, io, **scenario.args_for("web"))
    finally:
        desk(b)


def help_and_about_texts(ctx):
    """Help and About say what the desktop's say; About shows the version."""
    b = ctx.browser()
    io = ctx.io(b)
    WebProgram(b, ctx.page(), io)
    squash = lambda t: re.sub(r"\s+", " ", t).strip()
    for dialog, key, lines in (("dlgHelp", "F1", core_lines("kHelpLines")),
                               ("dlgAbout", "F10", core_lines("kAboutMemoLines") + [project_version()])):
        io.keys(key)
        wait_for(f"#{dialog} open", lambda: WebDialog(b, dialog).is_open(), timeout=5)
        # What it shows: its text, and its read-only boxes' text.
        text = squash(b.js("""const d = document.getElementById(arguments[0]);
            return d.innerText + ' ' + [...d.querySelectorAll('textarea, input')].map(e => e.value).join(' ');""",
                           dialog))
        missing = [line for line in lines if squash(line) not in text]
        if missing:
            raise Failure(f"#{dialog} lacks {missing}")
        io.keys("Escape")
        wait_for(f"#{dialog} closed", lambda: not WebDialog(b, dialog).is_open(), timeout=5)


def one_file_path(ctx):
    return os.path.join(ctx.site.root, "tavrelo.html")


def one_file_url(ctx):
    return "file://" + urllib.request.pathname2url(one_file_path(ctx))


ONE_FILE_LIMIT = 60 * 1024


def check_one_file_markup(ctx):
    """tavrelo.html holds all it needs: no file referred to, one script and
    one style allowed by their hashes and nothing else, no manifest or
    service worker, at most 60 KB gzipped; the same head and texts as the
    site's page."""
    with open(one_file_path(ctx), "rb") as f:
        raw = f.read()
    html = raw.decode("utf-8")
    size = len(gzip.compress(raw, 9))
    if size > ONE_FILE_LIMIT:
        raise Failure(f"tavrelo.html is {size} bytes gzipped, over {ONE_FILE_LIMIT}")
    csp = re.search(r'<meta[^>]+http-equiv="Content-Security-Policy"[^>]+content="([^"]+)"', html)
    if not csp:
        raise Failure("no Content-Security-Policy meta")
    policy = {d.split()[0]: d.split()[1:] for d in csp.group(1).split(";") if d.strip()}
    driver.expect("default-src", policy.get("default-src"), ["'none'"])
    digest = lambda body: "'sha256-" + base64.b64encode(hashlib.sha256(body.encode("utf-8")).digest()).decode() + "'"
    scripts = re.findall(r"<script\b([^>]*)>(.*?)</script>", html, re.S)
    styles = re.findall(r"<style\b[^>]*>(.*?)</style>", html, re.S)
    if len(scripts) != 1 or "src=" in scripts[0][0] or len(styles) != 1:
        raise Failure(f"{len(scripts)} scripts {[a for a, _ in scripts]}, {len(styles)} styles: one of each expected")
    driver.expect("script-src", sorted(policy.get("script-src", [])),
                  sorted([digest(scripts[0][1]), "'wasm-unsafe-eval'"]))
    driver.expect("style-src", policy.get("style-src"), [digest(styles[0])])
    driver.expect("img-src", policy.get("img-src"), ["data:"])
    for attribute in re.findall(r'\s(?:src|href|srcset|action|poster)="([^"]*)"', html):
        if not attribute.startswith("data:"):
            raise Failure(f"refers to {attribute!r}")
    for word in ('rel="manifest"', "sw.js", ".register("):
        if word in html:
            raise Failure(f"holds {word!r}")
    with open(os.path.join(ctx.site.root, "index.html"), encoding="utf-8") as f:
        site_html = f.read()
    for tag in ("title", "h1"):
        mine = re.search(f"<{tag}[^>]*>(.*?)</{tag}>", html, re.S)
        theirs = re.search(f"<{tag}[^>]*>(.*?)</{tag}>", site_html, re.S)
        driver.expect(f"<{tag}>", re.sub("<[^>]+>", "", mine.group(1)).strip() if mine else None,
                      re.sub("<[^>]+>", "", theirs.group(1)).strip())


def check_one_file_private(ctx):
    """From the disk the file asks for nothing at all, not even of itself
    again, stores nothing and breaks no rule of its policy."""
    b = ctx.browser()
    console_log(b)
    b.watch_requests()
    try:
        io = ctx.io(b)
        p = WebProgram(b, ctx.page(), io)
        command(p, io)
        driver.results_after(p, *driver.THOUSAND_AT_20)
        io.keys("F1", "Escape", "F10", "Escape")
        urls = b.requests()
        urls += b.js("return performance.getEntries().map(e => e.name).filter(n => /^[a-z]+:/.test(n));")
        if not urls:
            raise Failure("no request seen, not even the pictures' data: the log did not work")
        others = sorted({u for u in urls if u != ctx.page() and not u.startswith("data:")})
        if others:
            raise Failure(f"requests: {others}")
        stored = b.js_async("""const done = arguments[arguments.length - 1];
            const dbs = indexedDB.databases ? indexedDB.databases() : Promise.resolve([]);
            let local = 0;
            try { local = localStorage.length + sessionStorage.length; } catch (e) { local = 0; }
            dbs.then(d => done([document.cookie, local, d.length, !!navigator.serviceWorker?.controller]))
               .catch(() => done([document.cookie, local, 0, false]));""")
        driver.expect("cookie, web storage, IndexedDB, a service worker", stored, ["", 0, 0, False])
        no_console_errors(b)
    finally:
        b.requests()


def check_site_from_disk(ctx):
    """The site's own folder opened from the disk, where its module cannot
    run: a Russian sentence sends the reader to tavrelo.html or a web server,
    and no control is left to type into or press."""
    b = ctx.browser()
    url = "file://" + urllib.request.pathname2url(os.path.join(ctx.site.root, "index.html"))
    b.driver.get(url)
    state = wait_for("data-ready", lambda: b.js("return document.documentElement.dataset.ready;"),
                     timeout=READY_TIMEOUT)
    driver.expect("data-ready", state, "disk")
    shown = boxes(b, ["fromDisk"])["fromDisk"]
    text = b.js("return document.getElementById('fromDisk').innerText;")
    if not shown or not shown["visible"] or "tavrelo.html" not in text or "веб-сервер" not in text:
        raise Failure(f"the sentence shown={shown}, text={text!r}")
    live = b.js("""return [...document.querySelectorAll('input, textarea, button')]
        .filter(e => e.getClientRects().length && !e.disabled && !e.closest('dialog')).map(e => e.id);""")
    driver.expect("controls still enabled", live, [])


# The site's checks that hold for the one file as they are; the rest have
# a one-file counterpart above or are the site's alone (its server, its
# service worker, its .wasm file).
ONE_FILE_PAGE_CHECKS = ("error box", "Help and About", "wide layout", "phone layout", "separator", "copy buttons", "phrase",
                        "spoken texts", "axe-core", "contrast", "forced colours", "no WebAssembly")


def one_file_checks(ctx):
    one = ctx.like(page=one_file_url(ctx))
    rows = [("one file: markup, CSP by hashes, nothing outside, 60 KB", lambda: check_one_file_markup(one))] \
        if ctx.engine == "chromium" else []
    rows += [("one file: no request, nothing stored, no CSP report", lambda: check_one_file_private(one)),
             ("site from disk: says to open tavrelo.html or serve the folder", lambda: check_site_from_disk(one))]
    rows += [(f"one file: {name}", check) for name, check in desktop_rows(one)]
    rows += [(f"one file: {name}", check) for name, check in page_checks(one)
             if name.startswith(ONE_FILE_PAGE_CHECKS) and shared(ctx.engine, name)]
    return rows


# The page's checks in every engine; the rest ask what only Chromium's
# DevTools protocol tells or does (the accessibility tree, emulated colour
# schemes and forced colours, screenshots of them, scripts turned off, a
# script before the page's, an on-screen keyboard's text), and the site's
# own markup is the same file in all.
SHARED_PAGE_CHECKS = ("Help and About", "wide layout", "phone layout", "separator", "copy buttons",
                      "phrase on the clipboard", "phrase: a failing command", "phrase: the longest",
                      "spoken texts", "private", "offline", "axe-core: page and dialogs, light",
                      "broken module: truncated", "error box: Shift+Tab right after Esc")


def shared(engine, name):
    return engine == "chromium" or (name.startswith(SHARED_PAGE_CHECKS) and "tapped" not in name)


def engine_checks(site, engine, listener):
    ctx = Context(site, engine=engine, listener=listener)
    rows = desktop_rows(ctx) + [(n, c) for n, c in page_checks(ctx) if shared(engine, n)] + one_file_checks(ctx)
    if engine != "chromium":
        rows = [(f"{engine}: {n}", c) for n, c in rows]
    return ctx, rows


def check_nothing_left(listener):
    """What Firefox might still have asked of the network went to its proxy
    here, which answers nothing: it must have heard nothing."""
    if listener.heard:
        raise Failure(f"asked of the network: {sorted(set(listener.heard))}")


def page_checks(ctx):
    return [
        ("markup: title, language, CSP, manifest, icons", lambda: check_markup(ctx)),
        ("Help and About texts, the version", lambda: help_and_about_texts(ctx)),
        ("wide layout: the core's rects at 1024 and 840 px", lambda: check_wide_layout(ctx)),
        ("phone layout at 360x740", lambda: check_phone_layout(ctx, 360, 740)),
        ("phone layout at 320x640", lambda: check_phone_layout(ctx, 320, 640)),
        *((f"phone layout at {w}x{h}: the longest words, no text cut off",
           lambda w=w, h=h: check_phone_layout(ctx, w, h, LONGEST_AMOUNT)) for w, h in ((320, 640), (360, 740), (414, 896))),
        ("separator: ru-RU gives ','", lambda: check_separator(ctx, "ru-RU", ",")),
        ("separator: en-US gives '.'", lambda: check_separator(ctx, "en-US", ".")),
        ("copy buttons put the words on the clipboard", lambda: check_copy_buttons(ctx)),
        ("menu undo: the typed separator undone, amount", lambda: check_menu_undo(ctx, "edtSumma", False)),
        ("menu undo: the typed separator undone, rate", lambda: check_menu_undo(ctx, "edtStavka", False)),
        ("menu undo: then redone", lambda: check_menu_undo(ctx, "edtSumma", True)),
        *((f"phrase on the clipboard: {name}", lambda row=row: check_phrase_copied(ctx, *row))
          for name, *row in EXAMPLE_PHRASES),
        ("phrase on the clipboard, tapped on a phone at 320 px",
         lambda: check_phrase_copied(ctx, *EXAMPLE_PHRASES[1][1:], mode="phone")),
        ("phrase: the core's reason and a disabled button before a command and past 10^13",
         lambda: check_phrase_unavailable(ctx)),
        ("phrase: a failing command keeps the previous one, copied", lambda: check_phrase_after_failure(ctx)),
        ("phrase: region, names, Tab and Enter", lambda: check_phrase_spoken(ctx)),
        ("phrase: the longest shown whole, wide and at 320 px", lambda: check_phrase_grows(ctx)),
        ("phrase: the longest shown whole, wide", lambda: check_phrase_grows(ctx, ("wide",))),
        ("spoken texts follow the command, live region", lambda: check_spoken_texts(ctx)),
        ("private: own origin only, nothing stored, no CSP report", lambda: check_private(ctx)),
        ("offline: the server stopped, reloaded, computed", lambda: check_offline(ctx)),
        ("axe-core: page and dialogs, light", lambda: check_axe(ctx, "light")),
        ("axe-core: page and dialogs, dark", lambda: check_axe(ctx, "dark")),
        ("contrast 4.5:1, light", lambda: check_contrast(ctx, "light")),
        ("contrast 4.5:1, dark", lambda: check_contrast(ctx, "dark")),
        ("forced colours: usable, readable", lambda: check_contrast(ctx, "light", forced=True)),
        ("broken module: truncated .wasm", lambda: check_broken_module(ctx, "truncated")),
        ("broken module: no WebAssembly", lambda: check_broken_module(ctx, "missing")),
        ("scripts off: the <noscript> sentence", lambda: check_scripts_off(ctx)),
        ("error box: Shift+Tab right after Esc is not undone", lambda: check_key_right_after_close(ctx)),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", help="build-web/site")
    parser.add_argument("only", nargs="*", help="run only checks whose name contains one of these")
    parser.add_argument("--engines", default="chromium,firefox,webkit", help="of chromium, firefox, webkit "
                        "(webkit on the X server in DISPLAY)")
    args = parser.parse_intermixed_args()
    site = Site(args.site).start()
    listener = Listener()
    contexts, checks = [], []
    for engine in args.engines.split(","):
        ctx, rows = engine_checks(site, engine, listener)
        contexts.append(ctx)
        checks += rows
    if "firefox" in args.engines.split(","):
        checks.append(("firefox: nothing asked of the network", lambda: check_nothing_left(listener)))
    chosen = [(n, f) for n, f in checks if not args.only or any(o in n for o in args.only)]
    passed, failed, retried = 0, [], []

    def run(name, check):
        # A browser whose own process crashed under a row (seen once in
        # WebKit, in a row that passes in every other run) has answered
        # nothing about the page: the row runs again, once, in a new browser,
        # and says so. A second crash fails it.
        try:
            check()
        except EngineCrash as crash:
            print(f"     retried: {name}: {crash}; the row again in a new browser", flush=True)
            retried.append(name)
            check()

    started = time.monotonic()
    try:
        for name, check in chosen:
            t0 = time.monotonic()
            try:
                run(name, check)
                passed += 1
                print(f"PASS {name} ({time.monotonic() - t0:.1f} s)", flush=True)
            except Exception as error:
                detail = str(error) if isinstance(error, (Failure, driver.Failure)) \
                    else traceback.format_exc().strip()
                failed.append(name)
                print(f"FAIL {name}: {detail}", flush=True)
    finally:
        for ctx in contexts:
            ctx.close()
        listener.close()
        site.stop()
    print(f"web: {passed} passed, {len(failed)} failed ({time.monotonic() - started:.0f} s)"
          + (f"; {len(retried)} tried again after the browser crashed: {retried}" if retried else ""))
    for name in failed:
        print(f"  failed: {name}")
    return 1 if failed or not chosen else 0


if __name__ == "__main__":
    sys.exit(main())
