#!/usr/bin/python3
"""The built program driven as a user drives it, on a real display server.

Keys reach the program the way the platform delivers them (XTest through
xdotool on X11, the virtual-keyboard protocol through wtype on Wayland), the
clipboard is the desktop's own (xclip, wl-paste), and what the program shows
is read back over AT-SPI, the interface a screen reader uses, never from the
screen's pixels. Every scenario starts the program afresh.

Run it under tools/xserver_run.sh --wm (X11) or tests/e2e/wayland_run.sh:
    driver.py --platform x11|wayland PATH_TO_TAVRELO [SCENARIO_SUBSTRING...]
or, for the Windows program under Wine, on the X server of tools/xserver_run.sh
--wm in a session of tools/wine_prefix.sh (WINEPREFIX set), where the windows
are read by win_probe.exe (tests/windows/probe.cpp) instead of AT-SPI:
    driver.py --platform wine --probe WIN_PROBE.exe --wine-run tools/wine_run.sh
              PATH_TO_TAVRELO.exe [SCENARIO_SUBSTRING...]
It prints one line per scenario and a summary, `e2e_x11: N passed, M failed`,
and exits non-zero when a scenario failed.
"""

import argparse
import ctypes
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from waiting import TIMEOUT_SCALE, WAIT, Failure, deadline_of, wait_for  # noqa: E402,F401  the suites' waits

MAIN_TITLE = "Расчет НДС"
HELP_TITLE = "О работе с калькулятором"
ABOUT_TITLE = "О калькуляторе НДС"
SUM_FIELD = "Сумма, руб."
RATE_FIELD = "Ставка НДС, %"
EXTRACT = "Выделить НДС"
ADD = "Начислить НДС"
VAT_WORDS = "Сумма НДС прописью"
SUM_WORDS = "Сумма прописью"

# Physical keys by X keycode (the evdev numbering that Xvfb uses). A keycode
# is what a key press is, whatever the active layout makes of it: with the
# Russian layout active, the Q key types й and Ctrl+Q must still end the
# program. xdotool cannot be used for these, as it switches the keyboard back
# to the group in which it finds a key's symbol while it presses the key.
KEYCODE = {
    "Escape": 9, "BackSpace": 22, "Tab": 23, "Return": 36, "ctrl": 37, "shift": 50, "alt": 64,
    "F1": 67, "F10": 76, "Home": 110, "End": 115, "Insert": 118, "Delete": 119,
    "KP_7": 79, "KP_8": 80, "KP_9": 81, "KP_4": 83, "KP_5": 84, "KP_6": 85,
    "KP_1": 87, "KP_2": 88, "KP_3": 89, "KP_0": 90, "KP_Decimal": 91,
    # The keys of the main block by their US names: in the Russian layout
    # ',' and '.' type б and ю, '/' types '.' (',' with Shift), Q types й,
    # ';' types ж, C types с and V types м.
    "comma": 59, "period": 60, "slash": 61, "q": 24, "semicolon": 47, "c": 54, "v": 55,
    "1": 10, "2": 11, "3": 12, "4": 13, "5": 14, "6": 15, "7": 16, "8": 17, "9": 18, "0": 19,
}


def expect(what, seen, wanted):
    if seen != wanted:
        raise Failure(f"{what}: want {wanted!r}, saw {seen!r}")


# Every deadline below is for something that normally takes a fraction of
# it, set for a busy machine as tests/waiting.py says; WAIT is its own.
START = 90.0         # a program's start: the Qt program on the accessibility bus, its window
WINE_START = 180.0   # the Windows program's first window, Wine starting its processes too
COMMAND = 60.0       # one helper program (xclip, wl-paste, win_probe.exe under Wine)


RETRIES = []


def retried(what):
    """Says that a step failed for a reason outside the program and was
    tried again: on the output at once, and counted in the summary."""
    RETRIES.append(what)
    print(f"     retried: {what}", flush=True)


# ---------------------------------------------------------------------------
# Input and clipboard of each platform

class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte), ("base_group", ctypes.c_ushort),
                ("latched_group", ctypes.c_ushort), ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte), ("compat_state", ctypes.c_ubyte),
                ("grab_mods", ctypes.c_ubyte), ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


class X11:
    name = "x11"

    def __init__(self, bare=False):
        self.bare = bare
        self._xlib = None
        self._xtest = None
        self._xclip = None

    def keys(self, *tokens):
        """Presses keys in order. A token is an xdotool key name or chord
        ('Return', 'ctrl+q', 'shift+Delete'); a physical key, or a chord of
        them, named in KEYCODE and marked with '@' ('@KP_7', '@ctrl+q',
        '@shift+slash'); or text to type, marked with '=' ('=1000')."""
        # xdotool's `type` takes every word after it as text, so each text
        # gets a call of its own; keys in a row share one.
        chords = []
        for token in tokens:
            if token.startswith("=") or token.startswith("@"):
                self._key(chords)
                chords = []
                if token.startswith("="):
                    subprocess.run(["xdotool", "type", "--delay", "40", token[1:]], check=True)
                else:
                    self._press([KEYCODE[k] for k in token[1:].split("+")])
            else:
                chords.append(token)
        self._key(chords)

    @staticmethod
    def _key(chords):
        if chords:
            subprocess.run(["xdotool", "key", "--delay", "40", *chords], check=True)

    def _press(self, keycodes):
        """Presses the keys down in order and lets them go in reverse, through
        XTest, leaving the keyboard group as it is."""
        xlib, xtst = self._x(), self._xtst()
        display = xlib.XOpenDisplay(None)
        for code in keycodes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            xlib.XSync(display, 0)
            time.sleep(0.02)
        for code in reversed(keycodes):
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
            xlib.XSync(display, 0)
            time.sleep(0.02)
        xlib.XCloseDisplay(display)
        time.sleep(0.04)

    def _xtst(self):
        if self._xtest is None:
            xtst = ctypes.CDLL("libXtst.so.6")
            xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
            self._xtest = xtst
        return self._xtest

    def click(self, accessible):
        x, y = centre_of(accessible)
        self.click_at(x, y)

    def click_at(self, x, y):
        # No --sync: it waits for a motion event, and there is none when the
        # pointer already stands there.
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        wait_for(f"the pointer at {x},{y}", lambda: self.pointer() == (x, y))
        subprocess.run(["xdotool", "click", "1"], check=True)

    @staticmethod
    def pointer():
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True).stdout
        place = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(place.get("X", -1)), int(place.get("Y", -1))

    def set_clipboard(self, text):
        # xclip owns the clipboard until another program takes it; kept in
        # the foreground, so that it ends with the suite.
        self.stop_clipboard()
        self._xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self._xclip.stdin.write(text.encode())
        self._xclip.stdin.close()
        wait_for(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)

    def stop_clipboard(self):
        if self._xclip is not None:
            self._xclip.terminate()
            self._xclip.wait()
            self._xclip = None

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                timeout=deadline_of(COMMAND))
        return result.stdout.decode() if result.returncode == 0 else None

    # The keyboard layout: us,ru with group 0 (us) or 1 (ru) locked, as a user
    # switches it; and NumLock.
    def layout(self, group):
        subprocess.run(["setxkbmap", "-layout", "us,ru"], check=True)
        xlib = self._x()
        display = xlib.XOpenDisplay(None)
        xlib.XkbLockGroup(display, 0x100, group)
        xlib.XSync(display, 0)
        xlib.XCloseDisplay(display)

    def numlock(self):
        xlib = self._x()
        display = xlib.XOpenDisplay(None)
        state = XkbState()
        xlib.XkbGetState(display, 0x100, ctypes.byref(state))
        xlib.XCloseDisplay(display)
        return bool(state.locked_mods & 0x10)  # Mod2, which NumLock locks

    def set_numlock(self, on):
        if self.numlock() != on:
            subprocess.run(["xdotool", "key", "Num_Lock"], check=True)
        wait_for(f"NumLock {'on' if on else 'off'}", lambda: self.numlock() == on)

    def _x(self):
        if self._xlib is None:
            xlib = ctypes.CDLL("libX11.so.6")
            xlib.XOpenDisplay.restype = ctypes.c_void_p
            xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            xlib.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
            xlib.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbState)]
            xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            self._xlib = xlib
        return self._xlib


class Wayland:
    name = "wayland"
    bare = False

    # xdotool's names for the keys, as XKB names them for wtype.
    MODIFIERS = {"ctrl": "ctrl", "shift": "shift", "alt": "alt"}

    def keys(self, *tokens):
        """The same tokens as X11.keys, without physical keycodes. One wtype
        call for the whole sequence, with pauses between the keys: a fresh
        call can lose its first key while the compositor loads its keymap."""
        command = ["wtype", "-s", "150"]
        for token in tokens:
            if token.startswith("="):
                for char in token[1:]:
                    command += [char, "-s", "40"]
                continue
            *mods, key = token.split("+")
            if key.startswith("@"):
                raise Failure(f"no physical keycodes on Wayland: {token}")
            for mod in mods:
                command += ["-M", self.MODIFIERS[mod]]
            command += ["-k", key]
            for mod in reversed(mods):
                command += ["-m", self.MODIFIERS[mod]]
            command += ["-s", "40"]
        subprocess.run(command, check=True, timeout=deadline_of(COMMAND))

    def set_clipboard(self, text):
        subprocess.run(["wl-copy"], input=text.encode(), check=True, timeout=deadline_of(COMMAND))
        wait_for(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)

    def stop_clipboard(self):
        subprocess.run(["wl-copy", "--clear"], timeout=deadline_of(COMMAND))

    def clipboard(self):
        result = subprocess.run(["wl-paste", "--no-newline"], capture_output=True, timeout=deadline_of(COMMAND))
        return result.stdout.decode() if result.returncode == 0 else None


class Wine(X11):
    """The Windows program under Wine on an X server with openbox: keys,
    clicks, the keyboard layout and the clipboard are the X server's, as for
    the Qt program (Wine's X11 driver turns them into Windows messages and
    keeps the X clipboard and Windows' in step)."""
    name = "wine"

    def __init__(self, probe, wine_run):
        super().__init__(bare=False)
        self.probe_exe = probe
        self.wine_run = wine_run

    def probe(self, *args, check=False):
        """win_probe.exe's answer, parsed, or None when it found nothing.
        Its output goes through a file: a pipe would wait for every Wine
        process that inherited it, not for the probe."""
        # The probe answers 0 (found), 1 (nothing found) or 2 (a wrong
        # command line); any other code is Wine failing to start it at all,
        # which a loaded machine does now and then, and says nothing of the
        # program: only that is tried again, and every retry is told (the
        # summary counts them, and test.sh lists them after ctest).
        for attempt in range(3):
            with tempfile.TemporaryFile() as out:
                code = subprocess.run([self.wine_run, self.probe_exe, *args], stdout=out,
                                      stderr=subprocess.DEVNULL, timeout=deadline_of(COMMAND)).returncode
                out.seek(0)
                text = out.read().decode()
            if code in (0, 1, 2) or attempt == 2:
                break
            retried(f"win_probe {' '.join(args)}: Wine did not start it (exit code {code}), try {attempt + 2} of 3")
        if code != 0:
            if check:
                raise Failure(f"win_probe {' '.join(args)}: exit code {code}")
            return None
        return json.loads(text) if text.strip() else True


# ---------------------------------------------------------------------------
# The program and what AT-SPI shows of it

def centre_of(accessible):
    if hasattr(accessible, "centre"):  # a control that reads itself (the web page's: tests/web)
        return accessible.centre()
    if isinstance(accessible, WineControl):
        x0, y0, x1, y1 = accessible.state()["rect"]
        return (x0 + x1) // 2, (y0 + y1) // 2
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def text_of(accessible):
    if hasattr(accessible, "text"):
        return accessible.text()
    if isinstance(accessible, WineControl):
        return accessible.state()["text"]
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def focused(accessible):
    if hasattr(accessible, "has_focus"):
        return accessible.has_focus()
    if isinstance(accessible, WineControl):
        return accessible.focused()
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


# The result panel, a QFrame inside the window: Qt 6.4 (Debian 12) gives it
# AT-SPI's role "frame", Qt 6.8 (Debian 13) "panel", the role AT-SPI keeps
# for a container inside a window ("frame" is a top-level window's).
PANEL_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_PANEL)


def find(root, role, name=None, showing=True):
    """The first descendant of root with that role, or one of those roles
    (and name), depth first."""
    if isinstance(root, WineWindow):
        return root.find(role, name)
    if hasattr(root, "find_control"):
        return root.find_control(role, name)
    roles = role if isinstance(role, tuple) else (role,)
    def match(node):
        return (node.getRole() in roles and (name is None or node.name == name)
                and (not showing or node.getState().contains(pyatspi.STATE_SHOWING)))
    found = pyatspi.findDescendant(root, match)
    if found is None:
        raise Failure(f"no {role} {name!r} on screen")
    return found


class Program:
    """One run of the built program."""

    def __init__(self, binary, platform, locale="ru_RU.UTF-8"):
        self.platform = platform
        env = dict(os.environ, LC_ALL=locale, LANG=locale)
        # A file, not a pipe: a long report at exit (a sanitizer's) must not
        # block the program on a full pipe.
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for("the program on the accessibility bus", self._application, timeout=START)
        self.window = wait_for(f"the window '{MAIN_TITLE}'", lambda: self.top(MAIN_TITLE), timeout=START)
        self.sum = find(self.window, pyatspi.ROLE_TEXT, SUM_FIELD)
        self.rate = find(self.window, pyatspi.ROLE_TEXT, RATE_FIELD)
        self.extract = find(self.window, pyatspi.ROLE_PUSH_BUTTON, EXTRACT)
        self.add = find(self.window, pyatspi.ROLE_PUSH_BUTTON, ADD)
        if getattr(platform, "bare", False):
            # With no window manager nothing activates a new window; the
            # user would click into it, which sets the X input focus so.
            wid = wait_for("the X window to map", lambda: self.x_window(MAIN_TITLE))
            subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], check=True, timeout=deadline_of(COMMAND))
        wait_for("the focus in the amount field", lambda: focused(self.sum))
        self.keyboard_in(MAIN_TITLE)
        # Qt's own word that the window is the active one: it has taken the
        # X focus, and keys sent from now on are the window's.
        wait_for(f"'{MAIN_TITLE}' active", lambda: self.window.getState().contains(pyatspi.STATE_ACTIVE))

    def _application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def top(self, title):
        """The program's top-level window with that title, if it shows."""
        for window in self.app:
            if window is not None and window.name == title and window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        return None

    def tops(self):
        return [w.name for w in self.app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]

    def alert(self):
        for window in self.app:
            if (window is not None and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                    and window.getState().contains(pyatspi.STATE_SHOWING)
                    and window.name not in (HELP_TITLE, ABOUT_TITLE)):
                return window
        return None

    def panel(self):
        """The result panel as the user reads it: (VAT, caption, second
        amount, words of VAT, caption, words of second amount, words of the
        amount)."""
        panel = find(self.window, PANEL_ROLES, "Результат")
        children = list(panel)
        labels = [c for c in children if c.getRole() == pyatspi.ROLE_LABEL]
        memos = [c for c in children if c.getRole() == pyatspi.ROLE_TEXT]
        # In screen order: Сумма НДС, its number, Сумма НДС (words), caption,
        # second number, caption of the words, Сумма прописью.
        return {
            "vat": labels[1].name,
            "caption": labels[3].name,
            "second": labels[4].name,
            "words_caption": labels[5].name,
            "vat_words": text_of(memos[0]),
            "second_words": text_of(memos[1]),
            "sum_words": text_of(memos[2]),
        }

    def memos(self):
        panel = find(self.window, PANEL_ROLES, "Результат")
        return [c for c in panel if c.getRole() == pyatspi.ROLE_TEXT]

    def focus_name(self):
        """The name of the control that holds the keyboard focus, if any."""
        for window in self.app:
            if window is None:
                continue
            node = pyatspi.findDescendant(window, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED))
            if node is not None:
                return node.name
        return None

    def set_field(self, field, text, caret=None):
        """Puts a text into a field and the caret at an offset (the end by
        default): the starting point of a keystroke, not a keystroke."""
        field.queryEditableText().setTextContents(text)
        field.queryText().setCaretOffset(len(text) if caret is None else caret)
        wait_for(f"{field.name} to read {text!r}", lambda: text_of(field) == text)

    def keyboard_in(self, title):
        """Waits until the window with that title holds the keyboard: the
        window manager gives a new window the focus a moment after it maps."""
        if self.platform.name == "wayland":
            return
        wid = wait_for(f"the X window '{title}' to map", lambda: self.x_window(title))
        wait_for(f"'{title}' to hold the X input focus",
                 lambda: x_focus_window() in (wid, x_frame(wid)) or x_focus_window_is_child_of(wid))

    def keyboard_in_window(self, window):
        self.keyboard_in(window.name)

    def x_window(self, title):
        out = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.process.pid), "--onlyvisible",
                              "--name", f"^{re.escape(title)}$"], capture_output=True, text=True)
        ids = out.stdout.split()
        if not ids:
            raise Failure(f"no X window '{title}'")
        return int(ids[0])

    def exit_code(self, timeout=WAIT):
        try:
            return self.process.wait(timeout=deadline_of(timeout))
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=deadline_of(WAIT))
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# ---------------------------------------------------------------------------
# The Windows program under Wine and what win_probe.exe shows of it

def wine_role(role):
    """The Win32 class that plays an AT-SPI role."""
    return {pyatspi.ROLE_PUSH_BUTTON: "Button", pyatspi.ROLE_TEXT: "Edit", pyatspi.ROLE_LABEL: "Static"}[role]


def wine_names(window):
    """Each control's name as a screen reader gives it: an edit's is the text
    of the hidden label that comes right before it (the program's way of
    naming a field more fully than its visible label), anything else's its
    own text."""
    names = {}
    label = None
    for child in window["children"]:
        if child["class"] == "Static" and not child["visible"]:
            label = child["text"]
            continue
        names[child["hwnd"]] = label if (child["class"] == "Edit" and label) else child["text"]
        label = None
    return names


class WineWindow:
    """A top-level window as win_probe.exe read it, found again by its title
    (or, for a message box, its class) at every look."""

    def __init__(self, program, title, cls=None):
        self.program, self.title, self.cls = program, title, cls
        self.name = title

    def state(self):
        found = self.program.io.probe("window", *(["--class", self.cls] if self.cls else [self.title]))
        if found is None or not found["window"]["visible"]:
            raise Failure(f"no window '{self.title}'")
        return found["window"]

    def find(self, role, name=None, window=None):
        """The control of that role and name, in the window as read now or as
        a look already taken (`window`) saw it."""
        wanted = wine_role(role)
        window = window or self.state()
        names = wine_names(window)
        for child in window["children"]:
            if child["class"] == wanted and child["visible"] and (name is None or names[child["hwnd"]] == name):
                return WineControl(self, names[child["hwnd"]], wanted)
        raise Failure(f"no {wanted} {name!r} in '{self.title}'")


class WineControl:
    """A control of a WineWindow by its class and name."""

    def __init__(self, window, name, cls):
        self.window, self.name, self.cls = window, name, cls

    def state(self, window=None):
        window = window or self.window.state()
        names = wine_names(window)
        for child in window["children"]:
            if child["class"] == self.cls and child["visible"] and names[child["hwnd"]] == self.name:
                return child
        raise Failure(f"no {self.cls} {self.name!r} in '{self.window.title}'")

    def focused(self):
        window = self.window.state()
        return window["focus"].get("hwnd") == self.state(window)["hwnd"]


class WineProgram(Program):
    """One run of the Windows program, in the prefix of the run (its locale
    is the prefix's: see tools/wine_prefix.sh)."""

    def __init__(self, binary, platform, locale="ru_RU.UTF-8"):
        self.platform = self.io = platform
        with open(os.path.join(os.environ["WINEPREFIX"], "tavrelo-locale")) as f:
            prefix_locale = f.read().strip()
        if prefix_locale != locale:
            raise Failure(f"the scenario wants {locale}, the Wine prefix has {prefix_locale}")
        self.log = tempfile.TemporaryFile()
        # wine_run.sh execs Wine: this process is the program's, the one
        # whose id its X windows carry.
        self.process = subprocess.Popen([platform.wine_run, binary], stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = WineWindow(self, MAIN_TITLE)
        wait_for(f"the window '{MAIN_TITLE}'", lambda: self.top(MAIN_TITLE), timeout=WINE_START, interval=0.3)
        # One look for the four controls: every look is a Wine process of
        # its own, a quarter of a second.
        first = self.window.state()
        self.sum = self.window.find(pyatspi.ROLE_TEXT, SUM_FIELD, first)
        self.rate = self.window.find(pyatspi.ROLE_TEXT, RATE_FIELD, first)
        self.extract = self.window.find(pyatspi.ROLE_PUSH_BUTTON, EXTRACT, first)
        self.add = self.window.find(pyatspi.ROLE_PUSH_BUTTON, ADD, first)
        wait_for("the focus in the amount field", lambda: focused(self.sum))
        self.keyboard_in(MAIN_TITLE)
        self.keys_reach_the_amount_field()

    def keyboard_in(self, title):
        """Windows' own word on the foreground window: Wine makes a window
        the foreground one when the X input focus reaches it (the X window's
        title is no help: a message box has the main window's)."""
        self.keyboard_in_window(WineWindow(self, title))

    def keyboard_in_window(self, window):
        """A message box has the main window's title: it is told by its
        class, and Windows' own word on the foreground window is taken."""
        # Windows sends keys to the focus of the thread that owns the
        # foreground window: both must be the new window's.
        wait_for(f"'{window.title}' in the foreground, the keyboard focus in it",
                 lambda: (w := window.state())["foreground"] and w["focus"].get("active") == w["hwnd"])

    def keys_reach_the_amount_field(self):
        """Keys sent right after Wine's window appeared were lost once,
        though Windows had it in the foreground: a digit typed and erased,
        each seen in the field, proves that keys reach it."""
        self.io.keys("@0")
        wait_for("a digit typed into the amount field", lambda: text_of(self.sum) == "0")
        self.io.keys("@BackSpace")
        wait_for("the amount field emptied again", lambda: text_of(self.sum) == "")

    def top(self, title):
        try:
            return WineWindow(self, title) if self.io.probe("window", title)["window"]["visible"] else None
        except (TypeError, KeyError):
            return None

    def tops(self):
        found = self.io.probe("tops", MAIN_TITLE) or []
        return [w["title"] for w in found]

    def alert(self):
        """A message box of the program (class #32770) that is neither Help
        nor About."""
        for w in self.io.probe("tops", MAIN_TITLE) or []:
            if w["class"] == "#32770" and w["title"] not in (HELP_TITLE, ABOUT_TITLE):
                return WineWindow(self, w["title"], cls="#32770")
        return None

    def _panel_parts(self):
        window = self.window.state()
        panel = next(c for c in window["children"] if c["text"] == "Результат" and c["class"] != "Static")
        inside = [c for c in window["children"] if c["parent"] == panel["hwnd"] and c["visible"]]
        by_place = lambda c: (c["rect"][1], c["rect"][0])
        labels = sorted((c for c in inside if c["class"] == "Static"), key=by_place)
        memos = sorted((c for c in inside if c["class"] == "Edit"), key=by_place)
        return labels, memos

    def panel(self):
        labels, memos = self._panel_parts()
        return {
            "vat": labels[1]["text"],
            "caption": labels[3]["text"],
            "second": labels[4]["text"],
            "words_caption": labels[5]["text"],
            "vat_words": memos[0]["text"],
            "second_words": memos[1]["text"],
            "sum_words": memos[2]["text"],
        }

    def memos(self):
        window = self.window.state()
        names = wine_names(window)
        _, memos = self._panel_parts()
        return [WineControl(self.window, names[m["hwnd"]], "Edit") for m in memos]

    def focus_name(self):
        window = self.window.state()
        focus = window["focus"].get("hwnd")
        return wine_names(window).get(focus) if focus else None

    def set_field(self, field, text, caret=None):
        hwnd = field.state()["hwnd"]
        self.io.probe("settext", hwnd, text, *([] if caret is None else [str(caret)]), check=True)
        wait_for(f"{field.name} to read {text!r}", lambda: text_of(field) == text)


# ---------------------------------------------------------------------------
# X11 window geometry: the frame that the window manager put around a window

def xwininfo(wid, *options):
    return subprocess.run(["xwininfo", *options, "-id", str(wid)], capture_output=True, text=True,
                          check=True).stdout


def x_parent(wid):
    match = re.search(r"Parent window id: (0x[0-9a-f]+)", xwininfo(wid, "-children"))
    return int(match.group(1), 16)


def x_root():
    info = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Window id: (0x[0-9a-f]+)", info).group(1), 16)


def x_frame(wid):
    """The window manager's frame around wid: its ancestor just below the root."""
    root = x_root()
    while True:
        parent = x_parent(wid)
        if parent == root:
            return wid
        wid = parent


def x_geometry(wid):
    info = xwininfo(wid)
    get = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    border = get("Border width")
    return (get("Absolute upper-left X") - border, get("Absolute upper-left Y") - border,
            get("Width") + 2 * border, get("Height") + 2 * border)


def x_screen():
    info = subprocess.run(["xdpyinfo"], capture_output=True, text=True, check=True).stdout
    w, h = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", info).groups()
    return int(w), int(h)


def x_focus_window():
    out = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True).stdout.strip()
    return int(out) if out.isdigit() else None


def x_focus_window_is_child_of(wid):
    focus = x_focus_window()
    root = x_root()
    while focus and focus != root:
        if focus == wid:
            return True
        focus = x_parent(focus)
    return False


# ---------------------------------------------------------------------------
# Scenarios

def results_after(p, vat, caption, second, vat_words, second_words, sum_words):
    panel = wait_for("the results", lambda: p.panel() if p.panel()["vat"] == vat else None)
    expect("VAT", panel["vat"], vat)
    expect("caption of the second amount", panel["caption"], caption)
    expect("second amount", panel["second"], second)
    expect("caption of its words", panel["words_caption"], caption)
    expect("VAT in words", panel["vat_words"], vat_words)
    expect("second amount in words", panel["second_words"], second_words)
    expect("amount in words", panel["sum_words"], sum_words)


THOUSAND_AT_20 = ("166,67", "Сумма без НДС", "833,33", "сто шестьдесят шесть рублей 67 копеек",
                  "восемьсот тридцать три рубля 33 копейки", "одна тысяча рублей 00 копеек")


# 2300,19 at 20 %: the VAT is 383,365, half a kopeck, which rounds up, and
# the amount without VAT is what is left of 2300,19.
HALF_KOPECK_AT_20 = ("383,37", "Сумма без НДС", "1916,82", "триста восемьдесят три рубля 37 копеек",
                     "одна тысяча девятьсот шестнадцать рублей 82 копейки", "две тысячи триста рублей 19 копеек")


def keyboard_flow(p, io, layout=None, amount=("=1000",), rate=("=20",), want=THOUSAND_AT_20):
    """Enter, Enter, Enter from the amount field runs the extraction."""
    typed = ("".join(k[1:] if k.startswith("=") else "," for k in amount), "".join(k[1:] for k in rate))
    if io.name == "wayland":
        # The headless compositor has no keyboard of its own: between two
        # wtype calls the seat has none, and Qt takes the window for
        # inactive, so no control reports the focus. One call does it all.
        io.keys(*amount, "Return", *rate, "Return", "Return")
        results_after(p, *want)
        expect("fields after the command", (text_of(p.sum), text_of(p.rate)), typed)
        return
    if layout is not None:
        io.layout(layout)
    if layout == 1:
        # The digit keys type digits in the Russian layout too.
        io.keys(*(f"@{d}" for d in "1000"), "@Return", "@2", "@0", "@Return")
    else:
        io.keys(*amount, "Return", *rate, "Return")
    try:
        wait_for("the focus on 'Выделить НДС'", lambda: focused(p.extract))
    except Failure as error:
        raise Failure(f"{error}; the focus is on {p.focus_name()!r}, the fields read "
                      f"{text_of(p.sum)!r} and {text_of(p.rate)!r}") from None
    expect("amount field", text_of(p.sum), typed[0])
    expect("rate field", text_of(p.rate), typed[1])
    io.keys("@Return" if layout == 1 else "Return")
    results_after(p, *want)
    expect("focus after the command", p.focus_name(), EXTRACT)


# The kopeck rule's examples (a negative amount can only be pasted, and is
# in the core's rows): each VAT the exact one rounded half away from zero,
# and the three amounts add up to the kopeck.
KOPECK_EXAMPLES = (
    ("extract", "2300,19", "20", "383,37", "1916,82"),
    ("extract", "0,09", "20", "0,02", "0,07"),
    ("extract", "100", "18", "15,25", "84,75"),
    ("extract", "1000", "20", "166,67", "833,33"),
    ("add", "1,75", "22", "0,39", "2,14"),
    ("add", "905,95", "10", "90,60", "996,55"),
    ("add", "16450,25", "22", "3619,06", "20069,31"),
    ("extract", "9999999999999,99", "20", "1666666666666,67", "8333333333333,32"),
)


def retype(p, io, field, text):
    """Clicks into a field, deletes what it holds from its end and types
    `text`, the separator by its key."""
    io.click(field)
    io.keys(END_DIGIT[io.name][0], *(["BackSpace"] * len(text_of(field))))
    io.keys(*("comma" if c == "," else f"={c}" for c in text))
    wait_for(f"{text!r} in the field", lambda: text_of(field) == text)


def kopeck_examples(p, io):
    """Each example typed and run by its button shows its VAT and second
    amount."""
    for command, amount, rate, vat, second in KOPECK_EXAMPLES:
        retype(p, io, p.sum, amount)
        retype(p, io, p.rate, rate)
        io.click(p.extract if command == "extract" else p.add)
        try:
            wait_for(f"{command} {amount} at {rate}", lambda: (p.panel()["vat"], p.panel()["second"]) == (vat, second))
        except Failure:
            shown = p.panel()
            raise Failure(f"{command} {amount} at {rate}: want {vat} and {second}, "
                          f"shown {shown['vat']} and {shown['second']}") from None


def commands_by_click(p, io, locale_separator=","):
    """Both buttons by the mouse; the separator is the locale's."""
    s = locale_separator
    io.click(p.sum)
    io.keys("=100")
    io.click(p.rate)
    io.keys("=18")
    io.click(p.extract)
    results_after(p, f"15{s}25", "Сумма без НДС", f"84{s}75", "пятнадцать рублей 25 копеек",
                  "восемьдесят четыре рубля 75 копеек", "сто рублей 00 копеек")
    io.click(p.add)
    results_after(p, f"18{s}00", "Сумма с НДС", f"118{s}00", "восемнадцать рублей 00 копеек",
                  "сто восемнадцать рублей 00 копеек", "сто рублей 00 копеек")
    expect("amount field", text_of(p.sum), "100")
    expect("rate field", text_of(p.rate), "18")


# The End key and a 0 that follow a row's keys: physical keys on X11 and
# under Wine, which type 0 in either layout; on Wayland the layout is the
# US one.
# In the browser the page is told the keys' own characters (an on-screen
# keyboard has no End: a finger puts the caret at the end instead).
END_DIGIT = {"x11": ("@End", "@0"), "wine": ("@End", "@0"), "wayland": ("End", "=0"), "web": ("End", "=0")}


def filter_row(p, io, field, start, caret, keys, want, layout=None, numlock=None, clipboard=None,
               want_clipboard=None, enter_by_tab=False):
    """One row of the keystroke filter: a field holding `start` with the caret
    at `caret`, the keys pressed, and the text the field must then hold."""
    target = p.sum if field == "sum" else p.rate
    if layout is not None:
        io.layout(layout)
    if numlock is not None:
        io.set_numlock(numlock)
    if clipboard is not None:
        io.set_clipboard(clipboard)
    if field == "rate":
        p.set_field(p.rate, start, caret)
        io.keys("Tab")
        wait_for("the focus in the rate field", lambda: focused(p.rate))
        if not enter_by_tab:
            # Tab selected the whole text; put the caret back where the row
            # wants it.
            p.set_field(p.rate, start, caret)
    else:
        p.set_field(p.sum, start, caret)
        if enter_by_tab:
            io.keys("Tab", "shift+Tab")
            wait_for("the focus back in the amount field", lambda: focused(p.sum))
    # Many rows expect nothing to happen. A digit typed at the end after the
    # row's keys, which the field always takes, is handled after them: once
    # it shows, the row's keys have been handled and their effect is there
    # to read (a pause would pass whenever the program is slower than it).
    io.keys(*keys, *END_DIGIT[io.name])
    try:
        wait_for(f"the digit typed after {' '.join(keys)}", lambda: text_of(target) == want + "0")
    except Failure:
        seen = text_of(target)
        expect(f"{field} field after {' '.join(keys)}", seen[:-1] if seen.endswith("0") else seen, want)
        raise
    if want_clipboard is not None:
        if want_clipboard != clipboard:
            # The clipboard changes hands through the display server (under
            # Wine, through Wine's clipboard manager too): a moment later.
            wait_for(f"the clipboard to hold {want_clipboard!r}", lambda: io.clipboard() == want_clipboard)
        expect("clipboard", io.clipboard(), want_clipboard)


def copy_words(p, io, box_index, select_keys=("ctrl+a",), copy_key="ctrl+c"):
    """Selecting all of a words box and copying puts its whole text on the
    clipboard."""
    p.set_field(p.sum, "1000")
    p.set_field(p.rate, "20")
    io.click(p.extract)
    results_after(p, *THOUSAND_AT_20)
    memo = p.memos()[box_index]
    want = text_of(memo)
    io.set_clipboard("nothing copied")
    io.click(memo)
    wait_for(f"the focus in '{memo.name}'", lambda: focused(memo))
    io.keys(*select_keys, copy_key)
    wait_for(f"the clipboard to hold {want!r}", lambda: io.clipboard() == want)


def copy_words_by_keyboard(p, io):
    """From "Выделить НДС", Tab reaches the words boxes from the lowest up:
    the fourth Tab lands in the VAT in words."""
    io.keys("=1000", "Return", "=20", "Return", "Return")
    results_after(p, *THOUSAND_AT_20)
    io.set_clipboard("nothing copied")
    io.keys("Tab", "Tab", "Tab", "Tab", "ctrl+a", "ctrl+c")
    wait_for("the clipboard to hold the VAT in words",
             lambda: io.clipboard() == "сто шестьдесят шесть рублей 67 копеек")


def box_texts(box, role):
    """The names of a box's controls of that role that show."""
    if hasattr(box, "texts"):
        return box.texts(role)
    if isinstance(box, WineWindow):
        wanted = wine_role(role)
        return [c["text"] for c in box.state()["children"] if c["class"] == wanted and c["visible"] and c["text"]]
    return [n.name for n in pyatspi.findAllDescendants(box, lambda n: n.getRole() == role)
            if n.getState().contains(pyatspi.STATE_SHOWING) or role == pyatspi.ROLE_LABEL]


def error_box(p, io, sum_text, rate_text, message, focus_keys, focus_after, results_before=True, button="OK"):
    """A command that fails shows one box with one button; closing it leaves
    the panel as it was and gives the focus back to the control that had it."""
    if results_before:
        p.set_field(p.sum, "1000")
        p.set_field(p.rate, "20")
        io.click(p.extract)
        results_after(p, *THOUSAND_AT_20)
        io.click(p.sum)
    before = p.panel()
    p.set_field(p.sum, sum_text)
    p.set_field(p.rate, rate_text)
    io.keys(*focus_keys)
    box = wait_for("the error box", p.alert)
    p.keyboard_in_window(box)
    expect("buttons of the error box", box_texts(box, pyatspi.ROLE_PUSH_BUTTON), [button])
    labels = box_texts(box, pyatspi.ROLE_LABEL)
    if not any(message(label) for label in labels):
        raise Failure(f"error box text: saw {labels!r}")
    # The main window takes no clicks while the box is up. The program
    # handles the click before the Enter that closes the box: once the box
    # has closed, the panel shows whatever the click did.
    io.click(p.add)
    io.keys("Return")
    wait_for("the error box to close", lambda: p.alert() is None)
    wait_for(f"the focus back on '{focus_after}'", lambda: p.focus_name() == focus_after)
    expect("panel after the error and a click on 'Начислить НДС' behind the box", p.panel(), before)
    # The keyboard still reaches the window: Shift+Tab goes back one control.
    io.keys("shift+Tab")
    wait_for("Shift+Tab to move the focus", lambda: p.focus_name() not in (focus_after, None))


def long_error_text(p, io, button="OK"):
    """A long pasted text still gives one OK button, and Enter closes the box."""
    long_text = "1" * 150 + "x" + "2" * 150
    io.set_clipboard(long_text)
    io.keys("shift+Insert")
    wait_for("the pasted text", lambda: text_of(p.sum) == long_text)
    error_box(p, io, long_text, "20", lambda t: "is not a valid floating point value" in t and "…" in t,
              ["Return", "Return", "Return"], EXTRACT, results_before=False, button=button)


def dialog(p, io, title, open_keys, close, focus_field):
    """Help or About: opens modal, closes by Esc, OK or Enter, and the focus
    goes back to the field that had it."""
    field = p.sum if focus_field == "sum" else p.rate
    if focus_field == "rate":
        io.keys("Tab")
        wait_for("the focus in the rate field", lambda: focused(field))
    p.set_field(p.sum, "1000")
    p.set_field(p.rate, "20")
    io.keys(*open_keys)
    window = wait_for(f"the window '{title}'", lambda: p.top(title))
    p.keyboard_in(title)
    # Modal: the main window's shortcuts and buttons are dead while it is up.
    before = p.panel()
    # What these did shows once the window has closed: the program handles
    # them before the key or click that closes it.
    io.keys("ctrl+q", "alt+c", "F1" if title == ABOUT_TITLE else "F10")
    io.click(p.add)
    window = wait_for(f"the window '{title}'", lambda: p.top(title))
    if close == "Esc":
        io.keys("Escape")
    elif close == "OK click":
        ok = find(window, pyatspi.ROLE_PUSH_BUTTON, "OK")
        io.click(ok)
    elif close == "Enter":
        if title == HELP_TITLE:
            io.keys("Tab")  # from the memo to OK
            wait_for("the focus on OK", lambda: focused(find(window, pyatspi.ROLE_PUSH_BUTTON, "OK")))
        io.keys("Return")
    wait_for(f"'{title}' to close", lambda: p.top(title) is None)
    wait_for("the focus back in the field", lambda: focused(field))
    expect("program still running after Ctrl+Q and Alt+C under a modal window", p.process.poll(), None)
    expect("windows shown after the close", p.tops(), [MAIN_TITLE])
    expect("panel after the dialog and a click on 'Начислить НДС' behind it", p.panel(), before)
    expect("amount after the dialog", text_of(p.sum), "1000")
    expect("rate after the dialog", text_of(p.rate), "20")
    # Keys reach the field again.
    io.keys("End", "=5")
    wait_for("a digit typed after the dialog", lambda: text_of(field) in ("10005", "205"))


def separator_changed_while_running(p, io):
    """The regional format changed under a running program, as Windows'
    Regional Settings change it (sDecimal in HKCU\\Control Panel\\International,
    then WM_SETTINGCHANGE "intl" to every window): the next result is written
    with the new separator, and what is typed in the fields stays."""
    p.set_field(p.sum, "1000")
    p.set_field(p.rate, "20")
    io.click(p.extract)
    results_after(p, *THOUSAND_AT_20)
    try:
        io.probe("sdecimal", ".", check=True)
        io.probe("settingchange", check=True)
        # The broadcast is a sent message, which Windows hands the program
        # before the click: the result in the new format shows that it was
        # handled, and the fields are read after it.
        io.click(p.add)
        results_after(p, "200.00", "Сумма с НДС", "1200.00", "двести рублей 00 копеек",
                      "одна тысяча двести рублей 00 копеек", "одна тысяча рублей 00 копеек")
        expect("amount field after the change", text_of(p.sum), "1000")
        expect("rate field after the change", text_of(p.rate), "20")
    finally:
        # The prefix is the run's: the next scenarios start from its locale.
        io.probe("sdecimal", ",")
        io.probe("settingchange")


def centred(p, io, title, open_keys):
    """The outer frame, as the window manager drew it, is centred within 1 px
    (without a window manager, the window itself; under Wine, the window as
    Windows has it, in the work area)."""
    if open_keys:
        io.keys(*open_keys)
        wait_for(f"the window '{title}'", lambda: p.top(title))
    if p.platform.name == "wine":
        return windows_rect_centred(io, title)
    wid = wait_for(f"the X window '{title}' to map", lambda: p.x_window(title))
    sw, sh = x_screen()

    def place():
        frame = x_frame(wid)
        if (frame == wid) != p.platform.bare:
            raise Failure("a frame without a window manager, or none with one")
        return x_geometry(frame)

    def is_centred():
        fx, fy, fw, fh = place()
        return abs(fx - max(0, (sw - fw) // 2)) <= 1 and abs(fy - max(0, (sh - fh) // 2)) <= 1

    # The frame may come a moment after the window maps; the window may be
    # moved once the window manager has said how big the frame is.
    try:
        wait_for("the frame to be centred", is_centred)
    except Failure:
        fx, fy, fw, fh = place()
        raise Failure(f"frame {fw}x{fh} at {fx},{fy}; centred would be "
                      f"{max(0, (sw - fw) // 2)},{max(0, (sh - fh) // 2)}") from None


def windows_rect_centred(io, title):
    """The Windows program centres its window rectangle, caption and borders
    included, as Windows draws them. Under Wine the frame on the X server is
    openbox's, not Windows': openbox draws its own title bar and borders (20
    px above the client, 1 below) in place of Windows' (22 above and 3 below
    under Wine 8, 29 and 3 under Wine 10), so the X frame's centre lies
    wherever that difference puts it (3.5 px low under Wine 10) and says
    nothing of the program. The rectangle is read as Windows reports it."""
    def look():
        """The work area, the window's rectangle and where centred puts it."""
        found = io.probe("window", title)
        if not found or not found["window"]["visible"]:
            raise Failure(f"no window '{title}'")
        (wl, wt, wr, wb), (l, t, r, b) = found["screen"]["work"], found["window"]["rect"]
        return found["screen"]["work"], (l, t, r, b), (wl + max(0, (wr - wl - (r - l)) // 2),
                                                       wt + max(0, (wb - wt - (b - t)) // 2))

    def is_centred():
        _, (l, t, _, _), (cx, cy) = look()
        return abs(l - cx) <= 1 and abs(t - cy) <= 1

    try:
        wait_for("the window to be centred", is_centred)
    except Failure:
        work, (l, t, r, b), (cx, cy) = look()
        raise Failure(f"window {r - l}x{b - t} at {l},{t} in the work area {work}; centred would be "
                      f"{cx},{cy}") from None


def help_place(p, io):
    """The Help window's frame stands at 322, 280 wherever the main window is."""
    io.keys("F1")
    wait_for("the Help window", lambda: p.top(HELP_TITLE))
    wid = wait_for("the X window of Help to map", lambda: p.x_window(HELP_TITLE))
    try:
        wait_for("the Help frame at 322,280", lambda: x_geometry(x_frame(wid))[:2] == (322, 280))
    except Failure:
        fx, fy, fw, fh = x_geometry(x_frame(wid))
        raise Failure(f"Help frame {fw}x{fh} at {fx},{fy}, want 322,280") from None


def exit_by(p, io, how):
    """Each way out ends the program with exit code 0."""
    if how == "close button":
        wid = p.x_window(MAIN_TITLE)
        fx, fy, fw, fh = x_geometry(x_frame(wid))
        cx, cy, cw, ch = x_geometry(wid)
        title_height = cy - fy
        # Openbox's default layout puts the close button last in the title
        # bar, a square as high as the bar less its padding.
        io.click_at(fx + fw - title_height // 2 - 2, fy + title_height // 2)
    else:
        io.keys(how)
    code = p.exit_code()
    if code is None:
        raise Failure(f"{how}: the program is still running")
    expect(f"exit code after {how}", code, 0)


def exit_by_layout(p, io, how, layout):
    io.layout(layout)
    exit_by(p, io, how)


def dialog_in_layout(p, io, key, title, layout):
    io.layout(layout)
    io.keys(key)
    wait_for(f"{key} to open '{title}' in the Russian layout", lambda: p.top(title))
    p.keyboard_in(title)
    io.keys("@Escape")
    wait_for(f"'{title}' to close by Esc", lambda: p.top(title) is None)
    wait_for("the focus back in the amount field", lambda: focused(p.sum))


class OnWine:
    """How a scenario runs for the Windows program under Wine: as on X11
    unless the note says how it differs and why (args replace the row's)."""

    def __init__(self, note="as on X11", **args):
        self.note, self.args = note, args


class NotOnWine:
    """Why a scenario does not run for the Windows program."""

    def __init__(self, why):
        self.note = why


AS_X11 = OnWine()
# Rows not yet driven under Wine say so; they join as the backend grows.
NOT_YET = NotOnWine("not yet driven under Wine")


class OnWeb(OnWine):
    """How a scenario runs for the page in Chromium, Firefox and WebKit
    (tests/web/suite.py, which drives it by the same key names through the
    browser's own input events): as on X11 unless the note says how it
    differs (args replace the row's). not_in names the engines whose
    automation cannot drive the row, each with the reason."""

    def __init__(self, note="as on X11", not_in=None, **args):
        super().__init__(note, **args)
        self.not_in = dict(not_in or {})


WEB = OnWeb()
# What WebDriver's key actions in Firefox (tests/web/firefox_bridge.mjs) and
# WebKit do otherwise than a user's keys, seen on a bare page as well as on
# this one.
FIREFOX_BUTTON_KEYS = ("WebDriver's key actions in Firefox press no focused button: Enter and Space reach it "
                       "(keydown, keypress, keyup) but no click follows, as it does for a user's keys")
FIREFOX_TAB_SELECTS = ("Tab by WebDriver's key actions in Firefox moves the focus but leaves the field's text "
                       "unselected, where a user's Tab selects it")
WEBDRIVER_LAYOUT_KEYS = ("WebDriver sends a character with the code of the US key that types it: the Russian "
                         "layout's separator on the '/' key, or a comma from the keypad, cannot be sent")
WEB_BUT_FIREFOX_BUTTONS = OnWeb(not_in={"firefox": FIREFOX_BUTTON_KEYS})
# Not the automation's doing but WebKit's own: the page leaves these keys to
# the browser, as a Windows edit has them, and WebKit has none of them. The
# rows stay out of WebKit's run until the page does them itself.
WEBKIT_INSERT_KEYS = ("WebKit has no Shift+Delete cut, Shift+Insert paste or Ctrl+Insert copy of its own, which "
                      "the page leaves to the browser as the desktop leaves them to its edit control")


class Scenario:
    def __init__(self, name, run, platforms=("x11", "wayland"), locale="ru_RU.UTF-8", wine=NOT_YET, web=None,
                 **args):
        self.name, self.run, self.locale, self.args, self.wine, self.web = name, run, locale, args, wine, web
        self.platforms = (tuple(platforms) + (("wine",) if isinstance(wine, OnWine) else ())
                          + (("web",) if isinstance(web, OnWeb) else ()))

    def args_for(self, platform):
        if platform == "wine":
            return dict(self.args, **self.wine.args)
        if platform == "web":
            return dict(self.args, **self.web.args)
        return self.args


X11_ONLY = ("x11",)
# Without a window manager nobody but the program gives the focus back after
# a modal window, and nobody draws a frame.
BARE = ("x11", "x11-bare")


def row(name, field, start, caret, keys, want, platforms=("x11", "wayland"), wine=NOT_YET, web=None, **extra):
    return Scenario(f"filter: {name}", filter_row, platforms, wine=wine, web=web, field=field, start=start,
                    caret=caret, keys=keys, want=want, **extra)


RU = 1  # the second group of "us,ru"

# A Windows edit has no Ctrl+A of its own in every version (a read-only
# multi-line one least of all): the user selects from the start to the end
# with Ctrl+Home, Ctrl+Shift+End, and copies by Ctrl+Insert as well as Ctrl+C.
SELECT_ALL_ON_WINE = "all selected by Ctrl+Home, Ctrl+Shift+End: a Windows edit has no Ctrl+A in every version"
COPY_ON_WINE = OnWine(SELECT_ALL_ON_WINE, select_keys=("ctrl+Home", "ctrl+shift+End"))
COPY_BY_INSERT_ON_WINE = OnWine(SELECT_ALL_ON_WINE + "; copied by Ctrl+Insert",
                                select_keys=("ctrl+Home", "ctrl+shift+End"), copy_key="ctrl+Insert")

# The phrase for documents: what "Копировать для документа" and Ctrl+Shift+C
# put on the clipboard, byte for byte, U+00A0 inside the figures, before
# "руб." and around "%".
PHRASE_EXTRACT_1200_AT_20 = ("1\u00a0200,00\u00a0руб. (Одна тысяча двести рублей 00 копеек), в том числе НДС "
                             "20\u00a0%\u00a0— 200,00\u00a0руб. (Двести рублей 00 копеек)")
PHRASE_ADD_1000_AT_22 = ("1\u00a0220,00\u00a0руб. (Одна тысяча двести двадцать рублей 00 копеек), в том числе НДС "
                         "22\u00a0%\u00a0— 220,00\u00a0руб. (Двести двадцать рублей 00 копеек)")
PHRASE_EXTRACT_1000_AT_0 = ("1\u00a0000,00\u00a0руб. (Одна тысяча рублей 00 копеек), в том числе НДС "
                            "0\u00a0%\u00a0— 0,00\u00a0руб. (Ноль рублей 00 копеек)")

# The keys from the amount field that run each command: Enter to the rate,
# Enter to "Выделить НДС", then Enter on it, or Tab to "Начислить НДС" and
# Space.
COMMAND_KEYS = {"extract": ("Return", "Return", "Return"), "add": ("Return", "Return", "Tab", "space")}
# Where a command leaves the focus, and the keys from there to each control
# (the tab order: the fields, the two buttons, then the words boxes from the
# lowest up).
AFTER_COMMAND = {"extract": EXTRACT, "add": ADD}
KEYS_TO = {
    ("extract", "amount field"): ("shift+Tab", "shift+Tab"),
    ("add", "amount field"): ("shift+Tab", "shift+Tab", "shift+Tab"),
    ("extract", "words box"): ("Tab", "Tab"),
    ("add", "words box"): ("Tab",),
}


def clipboard_bytes(io):
    """The clipboard as UTF-8 plain text, asked for by that type, as a
    document editor pastes it; None while nobody offers it."""
    if io.name == "wayland":
        command = ["wl-paste", "--no-newline", "--type", "text/plain;charset=utf-8"]
    else:
        command = ["xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"]
    result = subprocess.run(command, capture_output=True, timeout=deadline_of(COMMAND))
    return result.stdout if result.returncode == 0 else None


def phrase_on_clipboard(io, want):
    """The clipboard holds exactly the phrase, as plain text only."""
    wanted = want.encode()
    try:
        wait_for("the phrase on the clipboard", lambda: clipboard_bytes(io) == wanted)
    except Failure:
        seen = clipboard_bytes(io)
        seen = seen.decode(errors="backslashreplace") if seen is not None else None
        raise Failure(f"clipboard: want {want!r}, saw {seen!r}") from None
    if io.name == "wayland":
        types = subprocess.run(["wl-paste", "--list-types"], capture_output=True, text=True,
                               timeout=deadline_of(COMMAND)).stdout.split()
    else:
        types = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-target", "TARGETS"], capture_output=True,
                               text=True, timeout=deadline_of(COMMAND)).stdout.split()
    rich = [t for t in types if t.startswith("text/") and not t.startswith("text/plain")]
    expect("rich text types on the clipboard", rich, [])


def phrase_run(p, io, command, amount, rate):
    """Runs a command from the amount field by its keys, with the fields
    filled in first; the focus stays on the command's button."""
    p.set_field(p.sum, amount)
    p.set_field(p.rate, rate)
    io.set_clipboard("kept")
    io.keys(*COMMAND_KEYS[command])
    wait_for("the results", lambda: text_of(p.memos()[2]) != "")
    if io.name != "wayland":
        wait_for(f"the focus on '{AFTER_COMMAND[command]}'", lambda: p.focus_name() == AFTER_COMMAND[command])


def phrase_keys_in(p, io, command, where, keys):
    """Moves the focus from the command's button to the amount field or to
    the first words box (the amount in words), then presses `keys` there. On
    Wayland in one call, as the seat has no keyboard between two (see
    keyboard_flow), so the focus is not read in between; on X11 it is waited
    for first."""
    move = KEYS_TO[(command, where)]
    if io.name == "wayland":
        io.keys(*move, *keys)
        return
    io.keys(*move)
    target = p.sum if where == "amount field" else p.memos()[2]
    wait_for(f"the focus in '{target.name}'", lambda: focused(target))
    io.keys(*keys)


def phrase_by_shortcut(p, io, command, amount, rate, where, want, keys=("ctrl+shift+c",), layout=None):
    """A command, then Ctrl+Shift+C in a field or a words box puts its phrase
    on the clipboard, and a field keeps its text."""
    phrase_run(p, io, command, amount, rate)
    if layout is not None:
        io.layout(layout)
    phrase_keys_in(p, io, command, where, keys)
    phrase_on_clipboard(io, want)
    expect("amount field after the key", text_of(p.sum), amount)
    expect("rate field after the key", text_of(p.rate), rate)


def phrase_words_menu(p, io, command, amount, rate, want):
    """A command, then the words box's menu: its first item, picked by Down
    and Return, puts the phrase on the clipboard. The box's text is selected
    first, so that the box's own "Копировать" is enabled: were it first, Down
    would land on it and copy the words instead. On X11 the menu comes by a
    right click, on Wayland (no pointer here) by the Menu key."""
    phrase_run(p, io, command, amount, rate)
    memo = p.memos()[2]
    if io.name == "wayland":
        io.keys(*KEYS_TO[(command, "words box")], "ctrl+a", "Menu", "Down", "Return")
    else:
        io.click(memo)
        wait_for(f"the focus in '{memo.name}'", lambda: focused(memo))
        io.keys("ctrl+a")
        # The pointer still rests on the box.
        subprocess.run(["xdotool", "click", "3"], check=True)
        io.keys("Down", "Return")
    phrase_on_clipboard(io, want)


def phrase_unavailable(p, io, before=None):
    """No phrase, before any command or after one outside the exact kopecks.
    Ctrl+Shift+C in the amount field neither copies nor types. In the words
    box's menu, opened by the Menu key, Down passes over the disabled first
    item to the box's own "Копировать", which copies the words selected
    (nothing before a command). Back in the amount field, a digit typed
    shows that every key before it was handled."""
    words = None
    if before is not None:
        phrase_run(p, io, *before)
        words = text_of(p.memos()[2])
        io.keys(*KEYS_TO[(before[0], "amount field")])
        if io.name != "wayland":
            wait_for("the focus back in the amount field", lambda: focused(p.sum))
    io.set_clipboard("kept")
    p.set_field(p.sum, "")
    io.keys("ctrl+shift+c", "=7")
    wait_for("the digit typed after Ctrl+Shift+C", lambda: text_of(p.sum) == "7")
    expect("clipboard after Ctrl+Shift+C", io.clipboard(), "kept")
    # The fourth Tab reaches the amount in words, four Shift+Tab come back
    # and select the field's text.
    io.keys(*["Tab"] * 4, "ctrl+a", "Menu", "Down", "Return", "Escape", *["shift+Tab"] * 4, "=8")
    wait_for("the digit typed back in the amount field", lambda: text_of(p.sum) == "8")
    if words is not None:
        wait_for("the words on the clipboard", lambda: io.clipboard() == words)
    expect("clipboard after Down and Return in the menu", io.clipboard(), words or "kept")


def phrase_after_failure(p, io):
    """A command that fails (an empty amount: the error box) leaves the
    previous command's phrase to copy."""
    phrase_run(p, io, "add", "1000", "22")
    p.set_field(p.sum, "")
    io.keys("space")
    box = wait_for("the error box", p.alert)
    p.keyboard_in_window(box)
    io.keys("Return")
    wait_for("the error box to close", lambda: p.alert() is None)
    phrase_keys_in(p, io, "add", "words box", ("ctrl+shift+c",))
    phrase_on_clipboard(io, PHRASE_ADD_1000_AT_22)


PHRASE_KEY = "@ctrl+shift+c"
# A words box's context menu under Wine: the phrase command, then the items
# the edit control has always shown, in Wine's Russian words.
WORDS_MENU_ON_WINE = ["Копировать для документа\tCtrl+Shift+C", "", "&Отменить", "", "&Вырезать", "&Копировать",
                      "Вст&авить", "&Удалить", "", "Выделить в&сё"]


def phrase_command(p, io, command, amount, rate, vat):
    """Runs a command by click on the fields' texts and waits for its VAT."""
    p.set_field(p.sum, amount)
    p.set_field(p.rate, rate)
    io.click(p.extract if command == EXTRACT else p.add)
    wait_for(f"'{command}' on {amount} at {rate} to show the VAT {vat}", lambda: p.panel()["vat"] == vat)


def words_menu(p, io, memo):
    """Opens a words box's context menu by a right click and returns its
    items as the program's own thread reads them (win_probe popup), after
    checking that they are the phrase command, a separator and the edit
    control's own items, the ones that change a read-only text greyed."""
    x, y = centre_of(memo)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    wait_for(f"the pointer at {x},{y}", lambda: io.pointer() == (x, y))
    subprocess.run(["xdotool", "click", "3"], check=True)
    items = wait_for(f"the context menu of '{memo.name}'", lambda: io.probe("popup", MAIN_TITLE))
    expect("the menu's items", [i["text"] for i in items], WORDS_MENU_ON_WINE)
    expect("the separators", [i["separator"] for i in items], [t == "" for t in WORDS_MENU_ON_WINE])
    expect("Undo, Cut, Paste and Delete greyed", [items[i]["grayed"] for i in (2, 4, 6, 7)], [True] * 4)
    return items


def pick(io, item):
    """Clicks a menu item in its middle."""
    x0, y0, x1, y1 = item["rect"]
    io.click_at((x0 + x1) // 2, (y0 + y1) // 2)


def copy_phrase(p, io, how, box_index=0):
    """The phrase command by Ctrl+Shift+C in the amount field or in a words
    box, or by the words box's menu item."""
    if how == "field key":
        io.click(p.sum)
        wait_for("the focus in the amount field", lambda: focused(p.sum))
        io.keys(PHRASE_KEY)
        return
    memo = p.memos()[box_index]
    if how == "box key":
        io.click(memo)
        wait_for(f"the focus in '{memo.name}'", lambda: focused(memo))
        io.keys(PHRASE_KEY)
        return
    items = words_menu(p, io, memo)
    expect("the phrase item greyed", items[0]["grayed"], False)
    pick(io, items[0])
    wait_for("the menu to close", lambda: io.probe("popup", MAIN_TITLE) is None)


def phrase_copied(p, io, command, amount, rate, vat, want, how, box_index=0):
    """After a command, the phrase command puts exactly the command's phrase
    on the clipboard, read back from the X clipboard."""
    phrase_command(p, io, command, amount, rate, vat)
    io.set_clipboard("nothing copied")
    copy_phrase(p, io, how, box_index)
    wait_for("the phrase on the clipboard", lambda: io.clipboard() != "nothing copied")
    expect("clipboard", io.clipboard(), want)


def phrase_not_copied(p, io, kept):
    """The phrase command is disabled: the menu item is greyed and does
    nothing when clicked, and Ctrl+Shift+C in the amount field leaves the
    clipboard as it was. A digit typed after the key shows that the key has
    been handled."""
    io.set_clipboard(kept)
    items = words_menu(p, io, p.memos()[2])
    expect("the phrase item greyed", items[0]["grayed"], True)
    pick(io, items[0])
    io.keys("Escape")
    wait_for("the menu to close", lambda: io.probe("popup", MAIN_TITLE) is None)
    io.click(p.sum)
    wait_for("the focus in the amount field", lambda: focused(p.sum))
    before = text_of(p.sum)
    io.keys(PHRASE_KEY, "@End", "@0")
    wait_for("the digit typed after Ctrl+Shift+C", lambda: text_of(p.sum) == before + "0")
    expect("clipboard", io.clipboard(), kept)


def phrase_before_command(p, io):
    phrase_not_copied(p, io, "kept")


def phrase_out_of_range(p, io):
    """A command whose amounts reach 10^13 rubles has no phrase: the command
    is disabled again after an exact one."""
    phrase_command(p, io, EXTRACT, "1200", "20", "200,00")
    p.set_field(p.sum, "10000000000000")
    io.click(p.extract)
    wait_for("the result of 10^13 rubles", lambda: p.panel()["vat"] not in ("", "200,00"))
    phrase_not_copied(p, io, "kept")


def phrase_after_failing_command(p, io):
    """A command that fails (an empty amount: the error box, closed by Enter)
    leaves the previous phrase to copy, as it leaves the panel."""
    phrase_command(p, io, EXTRACT, "1200", "20", "200,00")
    p.set_field(p.sum, "")
    io.click(p.add)
    box = wait_for("the error box", p.alert)
    p.keyboard_in_window(box)
    io.keys("Return")
    wait_for("the error box to close", lambda: p.alert() is None)
    p.keyboard_in(MAIN_TITLE)
    expect("VAT after the failed command", p.panel()["vat"], "200,00")
    for how, box_index in (("box key", 1), ("menu", 0)):
        io.set_clipboard("nothing copied")
        copy_phrase(p, io, how, box_index)
        wait_for(f"the phrase on the clipboard ({how})", lambda: io.clipboard() != "nothing copied")
        expect(f"clipboard ({how})", io.clipboard(), PHRASE_EXTRACT_1200_AT_20)


# A row of the Windows program alone: the desktop rows above prove the same
# behaviour on X11 and Wayland with their own means.
WINE_OWN_ROW = OnWine("the Windows program's own rows")

SCENARIOS = [
    Scenario("keyboard flow: 1000, Enter, 20, Enter, Enter", keyboard_flow, ("x11", "x11-bare", "wayland"),
             wine=AS_X11, web=WEB_BUT_FIREFOX_BUTTONS),
    Scenario("half a kopeck: 2300,19, Enter, 20, Enter, Enter", keyboard_flow, ("x11", "wayland"), wine=AS_X11,
             web=WEB_BUT_FIREFOX_BUTTONS, amount=("=2300", "comma", "=19"), want=HALF_KOPECK_AT_20),
    Scenario("the kopeck rule's examples, each by click", kopeck_examples, X11_ONLY, wine=AS_X11, web=WEB),
    Scenario("both commands by click", commands_by_click, X11_ONLY, wine=AS_X11, web=WEB),
    Scenario("both commands by click, en_US", commands_by_click, X11_ONLY, locale="en_US.UTF-8",
             locale_separator=".",
             wine=OnWine("Wine keeps one locale per prefix: e2e_wine_en_us runs it in an en_US prefix"), web=WEB),

    # The keystroke filter, key by key (the separator is ',' in ru_RU).
    row("digit into an empty field", "sum", "", 0, ["=7"], "7", wine=AS_X11, web=WEB),
    row("comma into an empty field", "sum", "", 0, ["comma"], "", web=WEB),
    row("full stop into an empty field", "sum", "", 0, ["period"], "", web=WEB),
    row("backspace in an empty field", "sum", "", 0, ["BackSpace"], "", web=WEB),
    row("comma after 12", "sum", "12", None, ["comma"], "12,", wine=AS_X11, web=WEB),
    row("full stop after 12 gives the comma", "sum", "12", None, ["period"], "12,", wine=AS_X11, web=WEB),
    row("second comma", "sum", "12,", None, ["comma"], "12,", web=WEB),
    row("full stop after a comma", "sum", "12,", None, ["period"], "12,", web=WEB),
    row("digit after the comma", "sum", "12,", None, ["=5"], "12,5", web=WEB),
    row("separator before the separator", "sum", "1,5", 1, ["comma"], "1,5", web=WEB),
    row("digit before the separator", "sum", "1,5", 1, ["=7"], "17,5", web=WEB),
    row("separator at the start of 150", "sum", "150", 0, ["comma"], ",150", web=WEB),
    row("comma replaces the text selected by Tab", "sum", "5", None, ["comma"], ",", X11_ONLY,
        enter_by_tab=True, web=OnWeb(not_in={"firefox": FIREFOX_TAB_SELECTS})),
    row("digit replaces the text selected by Tab", "sum", "5", None, ["=9"], "9", X11_ONLY, enter_by_tab=True, web=OnWeb(not_in={"firefox": FIREFOX_TAB_SELECTS})),
    row("letters, space, minus, plus", "sum", "12", None, ["=a", "=Z", "space", "minus", "plus"], "12", wine=AS_X11, web=WEB),
    row("Cyrillic letter", "sum", "12", None, ["=ж"], "12", X11_ONLY, web=WEB),
    row("Esc", "sum", "12", None, ["Escape"], "12", wine=AS_X11, web=WEB),
    row("backspace", "sum", "125", None, ["BackSpace"], "12", wine=AS_X11, web=WEB),
    row("Ctrl+V types nothing", "sum", "12", None, ["ctrl+v"], "12", clipboard="99", wine=AS_X11, web=WEB),
    row("Ctrl+A does not select", "sum", "12", None, ["ctrl+a", "=5"], "125", wine=AS_X11, web=WEB),
    row("Ctrl+Z undoes nothing", "sum", "12", None, ["=3", "ctrl+z"], "123", wine=AS_X11, web=WEB),
    row("Ctrl+X cuts nothing", "sum", "12", None, ["Home", "shift+End", "ctrl+x"], "12", clipboard="kept",
        want_clipboard="kept", wine=AS_X11, web=WEB),
    row("Ctrl+C copies nothing", "sum", "12", None, ["Home", "shift+End", "ctrl+c"], "12", clipboard="kept",
        want_clipboard="kept", wine=AS_X11, web=WEB),
    row("Delete", "sum", "789", 0, ["Delete"], "89", ("x11", "x11-bare", "wayland"), wine=AS_X11, web=WEB),
    row("Delete after Home", "sum", "789", None, ["Home", "Delete"], "89", wine=AS_X11, web=WEB),
    row("Delete may leave the separator first", "sum", "5,25", 0, ["Delete"], ",25", web=WEB),
    row("Shift+Delete cuts", "sum", "789", None, ["Home", "shift+End", "shift+Delete"], "", clipboard="old",
        want_clipboard="789", wine=AS_X11, web=OnWeb(not_in={"webkit": WEBKIT_INSERT_KEYS})),
    row("Ctrl+Delete deletes the word", "sum", "789", 0, ["ctrl+Delete"], "", web=WEB),
    row("Shift+Insert pastes unfiltered", "sum", "", 0, ["shift+Insert"], "-1 abc", clipboard="-1 abc", wine=AS_X11, web=OnWeb(not_in={"webkit": WEBKIT_INSERT_KEYS})),
    row("Ctrl+Insert copies", "sum", "456", None, ["Home", "shift+End", "ctrl+Insert"], "456",
        clipboard="old", want_clipboard="456", wine=AS_X11, web=OnWeb(not_in={"webkit": WEBKIT_INSERT_KEYS})),
    row("arrows, Home and End move without typing", "sum", "12", None,
        ["Left", "=3", "Home", "=4", "End", "=5"], "41325", web=WEB),
    row("keypad digits, NumLock on", "sum", "", 0, ["@KP_1", "@KP_5", "@KP_0"], "150", X11_ONLY, numlock=True,
        wine=AS_X11, web=WEB),
    row("keypad decimal, NumLock on", "sum", "12", None, ["@KP_Decimal", "@KP_5"], "12,5", X11_ONLY,
        numlock=True, wine=AS_X11, web=WEB),
    row("keypad decimal into an empty field, NumLock on", "sum", "", 0, ["@KP_Decimal"], "", X11_ONLY,
        numlock=True, wine=AS_X11, web=WEB),
    row("keypad 7 and decimal are Home and Delete, NumLock off", "sum", "789", None, ["@KP_7", "@KP_Decimal"],
        "89", X11_ONLY, numlock=False, wine=AS_X11, web=WEB),
    row("keypad 4 and 6 are arrows, NumLock off", "sum", "12", None, ["@KP_4", "=3", "@KP_6", "=4"], "1324",
        X11_ONLY, numlock=False, wine=AS_X11, web=WEB),
    row("rate: comma after 20", "rate", "20", None, ["comma"], "20,", X11_ONLY, web=WEB),
    row("rate: comma into the empty rate", "rate", "", 0, ["comma"], "", X11_ONLY, web=WEB),
    row("rate: second separator", "rate", "20,", None, ["period"], "20,", X11_ONLY, web=WEB),
    row("rate: letters", "rate", "20", None, ["=x", "minus"], "20", X11_ONLY, web=WEB),
    row("rate: Delete", "rate", "20", 0, ["Delete"], "0", X11_ONLY, web=WEB),

    # The same typing in the Russian layout, by physical keys.
    Scenario("Russian layout: keyboard flow", keyboard_flow, X11_ONLY, layout=RU, web=WEB_BUT_FIREFOX_BUTTONS),
    row("Russian layout: the '/' key types the separator", "sum", "12", None, ["@slash"], "12,", X11_ONLY,
        layout=RU, web=WEB),
    row("Russian layout: Shift+'/' types the separator", "sum", "12", None, ["@shift+slash"], "12,", X11_ONLY,
        layout=RU, web=OnWeb(not_in={"firefox": WEBDRIVER_LAYOUT_KEYS, "webkit": WEBDRIVER_LAYOUT_KEYS})),
    row("Russian layout: б, ю, й and ж are swallowed", "sum", "12", None,
        ["@comma", "@period", "@q", "@semicolon"], "12", X11_ONLY, layout=RU, wine=AS_X11, web=WEB),
    row("Russian layout: Delete", "sum", "789", 0, ["@Delete"], "89", X11_ONLY, layout=RU, web=WEB),
    row("Russian layout: Shift+Delete cuts", "sum", "789", None, ["@Home", "@shift+End", "@shift+Delete"], "",
        X11_ONLY, layout=RU, clipboard="old", want_clipboard="789", wine=AS_X11, web=OnWeb(not_in={"webkit": WEBKIT_INSERT_KEYS})),
    row("Russian layout: keypad decimal", "sum", "12", None, ["@KP_Decimal"], "12,", X11_ONLY, layout=RU,
        numlock=True, web=OnWeb(not_in={"firefox": WEBDRIVER_LAYOUT_KEYS, "webkit": WEBDRIVER_LAYOUT_KEYS})),
    row("Russian layout: Ctrl+V types nothing", "sum", "12", None, ["@ctrl+v"], "12", X11_ONLY, layout=RU,
        clipboard="99", wine=AS_X11, web=WEB),
    Scenario("Russian layout: F1 opens Help", dialog_in_layout, X11_ONLY, key="@F1", title=HELP_TITLE, layout=RU,
             wine=AS_X11, web=WEB),
    Scenario("Russian layout: F10 opens About", dialog_in_layout, X11_ONLY, key="@F10", title=ABOUT_TITLE,
             layout=RU, wine=AS_X11, web=WEB),
    Scenario("Russian layout: Ctrl+Q exits with 0", exit_by_layout, X11_ONLY, how="@ctrl+q", layout=RU,
             wine=AS_X11),
    Scenario("Russian layout: Alt+C exits with 0", exit_by_layout, X11_ONLY, how="@alt+c", layout=RU,
             wine=AS_X11),

    # The words boxes.
    Scenario("copy the VAT in words", copy_words, X11_ONLY, box_index=0, wine=COPY_ON_WINE, web=WEB),
    Scenario("copy the second amount in words", copy_words, X11_ONLY, box_index=1,
             wine=COPY_BY_INSERT_ON_WINE, web=WEB),
    Scenario("copy the amount in words", copy_words, X11_ONLY, box_index=2, wine=COPY_ON_WINE, web=WEB),
    Scenario("copy the VAT in words by keyboard", copy_words_by_keyboard),

    # The error box.
    Scenario("error box: empty fields, Enter x3", error_box, BARE, sum_text="", rate_text="",
             message=lambda t: t == "'' is not a valid floating point value.", focus_keys=["Return"] * 3,
             focus_after=EXTRACT, results_before=False,
             wine=OnWine("Windows' own message box: its button is in the system's language, ОК in Cyrillic "
                         "under a Russian locale", button="ОК"), web=WEB_BUT_FIREFOX_BUTTONS),
    Scenario("error box: rate 18,5 keeps the panel", error_box, BARE, sum_text="100", rate_text="18,5",
             message=lambda t: t == "'18,5' is not a valid integer value.", focus_keys=["Return"] * 3,
             focus_after=EXTRACT, web=WEB_BUT_FIREFOX_BUTTONS),
    Scenario("error box: a long pasted text", long_error_text, X11_ONLY,
             wine=OnWine("Windows' own message box: its button is ОК in Cyrillic under a Russian locale",
                         button="ОК"),
             web=OnWeb(not_in={"firefox": FIREFOX_BUTTON_KEYS, "webkit": "pasted by Shift+Insert: " + WEBKIT_INSERT_KEYS})),

    # Help and About.
    Scenario("Help: F1, closed by Esc", dialog, BARE, title=HELP_TITLE, open_keys=["F1"], close="Esc",
             focus_field="sum", wine=AS_X11, web=WEB),
    Scenario("Help: F1, closed by OK", dialog, X11_ONLY, title=HELP_TITLE, open_keys=["F1"], close="OK click",
             focus_field="rate", wine=AS_X11, web=WEB),
    Scenario("Help: F1, closed by Enter on OK", dialog, X11_ONLY, title=HELP_TITLE, open_keys=["F1"],
             close="Enter", focus_field="sum", wine=AS_X11, web=WEB_BUT_FIREFOX_BUTTONS),
    Scenario("About: F10, closed by Esc", dialog, X11_ONLY, title=ABOUT_TITLE, open_keys=["F10"], close="Esc",
             focus_field="rate", wine=AS_X11, web=WEB),
    Scenario("About: F10, closed by OK", dialog, X11_ONLY, title=ABOUT_TITLE, open_keys=["F10"],
             close="OK click", focus_field="sum", wine=AS_X11, web=WEB),
    Scenario("About: F10, closed by Enter", dialog, BARE, title=ABOUT_TITLE, open_keys=["F10"],
             close="Enter", focus_field="sum", wine=AS_X11, web=WEB_BUT_FIREFOX_BUTTONS),

    # A running program and a changed regional format.
    Scenario("separator changed while running", separator_changed_while_running, (),
             wine=OnWine("Windows tells running programs of a new regional format (WM_SETTINGCHANGE); "
                         "Linux desktops tell them nothing, so there the separator is the session's"),
             web=OnWeb("the browser's language changed to en-US under the page, then languagechange, "
                       "as a browser tells its pages",
                       not_in={engine: "only DevTools changes a running browser's language; the separator "
                                       "rows start the browser in each language instead"
                               for engine in ("firefox", "webkit")})),

    # Where the window manager's frames land.
    Scenario("main window frame centred", centred, BARE, title=MAIN_TITLE, open_keys=None,
             wine=OnWine("the window as Windows places it: the frame on the X server is openbox's, "
                         "whose title bar is not Windows' caption")),
    Scenario("About frame centred", centred, BARE, title=ABOUT_TITLE, open_keys=["F10"]),
    Scenario("Help frame at 322,280", help_place, X11_ONLY),

    # Ways out.
    Scenario("Ctrl+Q exits with 0", exit_by, ("x11", "x11-bare", "wayland"), how="ctrl+q", wine=AS_X11),
    Scenario("Alt+C exits with 0", exit_by, BARE, how="alt+c", wine=AS_X11),
    Scenario("Alt+F4 exits with 0", exit_by, X11_ONLY, how="alt+F4"),
    Scenario("close button exits with 0", exit_by, X11_ONLY, how="close button", wine=AS_X11),

    # The phrase for documents, on the desktop
    Scenario("phrase: Ctrl+Shift+C in the amount field, extract 1200 at 20", phrase_by_shortcut, command="extract",
             amount="1200", rate="20", where="amount field", want=PHRASE_EXTRACT_1200_AT_20),
    Scenario("phrase: Ctrl+Shift+C in a words box, extract 1200 at 20", phrase_by_shortcut, command="extract",
             amount="1200", rate="20", where="words box", want=PHRASE_EXTRACT_1200_AT_20),
    Scenario("phrase: Ctrl+Shift+C in the amount field, add 1000 at 22", phrase_by_shortcut, command="add",
             amount="1000", rate="22", where="amount field", want=PHRASE_ADD_1000_AT_22),
    Scenario("phrase: Ctrl+Shift+C in a words box, add 1000 at 22", phrase_by_shortcut, command="add",
             amount="1000", rate="22", where="words box", want=PHRASE_ADD_1000_AT_22),
    Scenario("phrase: Ctrl+Shift+C in the amount field, extract 1000 at 0", phrase_by_shortcut, command="extract",
             amount="1000", rate="0", where="amount field", want=PHRASE_EXTRACT_1000_AT_0),
    Scenario("phrase: Ctrl+Shift+C in a words box, extract 1000 at 0", phrase_by_shortcut, command="extract",
             amount="1000", rate="0", where="words box", want=PHRASE_EXTRACT_1000_AT_0),
    Scenario("phrase: the words box's menu item, extract 1200 at 20", phrase_words_menu, command="extract",
             amount="1200", rate="20", want=PHRASE_EXTRACT_1200_AT_20),
    Scenario("phrase: the words box's menu item, add 1000 at 22", phrase_words_menu, command="add",
             amount="1000", rate="22", want=PHRASE_ADD_1000_AT_22),
    Scenario("phrase: the words box's menu item, extract 1000 at 0", phrase_words_menu, command="extract",
             amount="1000", rate="0", want=PHRASE_EXTRACT_1000_AT_0),
    Scenario("phrase: none before any command", phrase_unavailable),
    Scenario("phrase: none after 10000000000000 at 20", phrase_unavailable,
             before=("extract", "10000000000000", "20")),
    Scenario("phrase: a failing command keeps the previous one", phrase_after_failure),
    Scenario("phrase: Russian layout, Ctrl+Shift+C by physical keys", phrase_by_shortcut, X11_ONLY, command="extract",
             amount="1200", rate="20", where="words box", want=PHRASE_EXTRACT_1200_AT_20, keys=("@ctrl+shift+c",),
             layout=RU),
    # The phrase for documents, under Wine
    Scenario("phrase: Выделить НДС 1200 at 20, Ctrl+Shift+C in the amount field", phrase_copied, (),
             wine=WINE_OWN_ROW, command=EXTRACT, amount="1200", rate="20",
             vat="200,00", want=PHRASE_EXTRACT_1200_AT_20, how="field key"),
    Scenario("phrase: Начислить НДС 1000 at 22, Ctrl+Shift+C in a words box", phrase_copied, (),
             wine=WINE_OWN_ROW, command=ADD, amount="1000", rate="22", vat="220,00",
             want=PHRASE_ADD_1000_AT_22, how="box key", box_index=1),
    Scenario("phrase: rate 0, the words box's menu item", phrase_copied, (),
             wine=WINE_OWN_ROW, command=EXTRACT, amount="1000", rate="0", vat="0,00",
             want=PHRASE_EXTRACT_1000_AT_0, how="menu", box_index=2),
    Scenario("phrase: disabled before any command", phrase_before_command, (),
             wine=WINE_OWN_ROW),
    Scenario("phrase: disabled after a command out of the exact range", phrase_out_of_range, (),
             wine=WINE_OWN_ROW),
    Scenario("phrase: a failing command leaves the previous phrase", phrase_after_failing_command, (),
             wine=WINE_OWN_ROW),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", choices=["x11", "x11-bare", "wayland", "wine"], required=True,
                        help="x11: X server with a window manager; x11-bare: without one; "
                             "wine: the Windows program under Wine on X11 with a window manager")
    parser.add_argument("--probe", help="win_probe.exe (--platform wine)")
    parser.add_argument("--wine-run", help="tools/wine_run.sh (--platform wine)")
    parser.add_argument("binary")
    parser.add_argument("only", nargs="*", help="run only scenarios whose name contains one of these")
    args = parser.parse_args()
    if args.platform == "wine":
        if not (args.probe and args.wine_run and os.environ.get("WINEPREFIX")):
            parser.error("--platform wine needs --probe, --wine-run and a WINEPREFIX of tools/wine_prefix.sh")
        io = Wine(args.probe, args.wine_run)
    else:
        io = Wayland() if args.platform == "wayland" else X11(bare=args.platform == "x11-bare")
    suite = f"e2e_{args.platform.replace('-', '_')}"

    chosen = [s for s in SCENARIOS if args.platform in s.platforms
              and (not args.only or any(o in s.name for o in args.only))]
    if args.platform == "wine":
        # A Wine prefix has one locale for the run (tools/wine_prefix.sh):
        # a scenario of another locale runs in a prefix of its own.
        with open(os.path.join(os.environ["WINEPREFIX"], "tavrelo-locale")) as f:
            prefix_locale = f.read().strip()
        chosen = [s for s in chosen if s.locale == prefix_locale]
    passed, failed = 0, []
    started = time.monotonic()
    for scenario in chosen:
        if args.platform != "wayland":
            io.layout(0)
            io.set_numlock(False)
        t0 = time.monotonic()
        program = None
        try:
            program = (WineProgram if args.platform == "wine" else Program)(args.binary, io, scenario.locale)
            scenario.run(program, io, **scenario.args_for(args.platform))
            passed += 1
            print(f"PASS {scenario.name} ({time.monotonic() - t0:.1f} s)", flush=True)
        except Exception as error:
            detail = str(error) if isinstance(error, Failure) else traceback.format_exc().strip()
            failed.append(scenario.name)
            print(f"FAIL {scenario.name}: {detail}", flush=True)
        finally:
            if program is not None:
                program.stop()
                output = program.output().strip()[-3000:]
                if output and scenario.name in failed:
                    print("     program said: " + output.replace("\n", "\n     "), flush=True)

    io.stop_clipboard()
    retries = f", {len(RETRIES)} retried steps" if RETRIES else ""
    print(f"{suite}: {passed} passed, {len(failed)} failed{retries} ({time.monotonic() - started:.0f} s)")
    for name in failed:
        print(f"  failed: {name}")
    return 1 if failed or not chosen else 0


if __name__ == "__main__":
    sys.exit(main())
