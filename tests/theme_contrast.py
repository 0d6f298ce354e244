#!/usr/bin/python3
"""Every text that the program colours reads on every desktop theme.

The built program runs under one desktop set-up (the light default, three
dark ones that Debian 12 offers Qt 6 programs, a high-contrast palette) on a
real X server with a window manager. The main window after a command, the
Help window and the About window are photographed from the screen, each text
is cut out by the place that AT-SPI gives for its control, and its contrast
is measured from the pixels with the WCAG 2.1 formula: the background is the
commonest colour of the cut, the text the colour of its pixels farthest from
that background.

Texts on backgrounds that the program sets (the silver window and panel, the
numbers in navy, the words boxes, the Help memo, the About window's labels
and memo) must reach 4.5:1 (WCAG AA). Fields, buttons and the menu bar are
the style's own drawing in the desktop's colours: they are measured and
shown, not judged.

Run it under tools/xserver_run.sh --wm:
    theme_contrast.py --setup NAME [--shots DIR] PATH_TO_TAVRELO
It prints one line per text and `theme_contrast_NAME: N passed, M failed`.
"""

import argparse
import collections
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
import driver  # noqa: E402  (the end-to-end suite's program and AT-SPI helpers)
import pyatspi  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
AA = 4.5

# Only the desktop settings that a set-up names reach the program.
THEME_VARIABLES = ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME", "XDG_CURRENT_DESKTOP",
                   "KDE_SESSION_VERSION", "KDE_FULL_SESSION", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP")


def qt6ct(config, scheme):
    """qt6ct with the Fusion style and a colour scheme of its own."""
    os.makedirs(os.path.join(config, "qt6ct"))
    with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as f:
        f.write(f"[Appearance]\ncolor_scheme_path={scheme}\ncustom_palette=true\nstyle=Fusion\n")
    return {"QT_QPA_PLATFORMTHEME": "qt6ct"}


def kde(config, scheme):
    """Qt's own KDE theme reading a Plasma 5 kdeglobals that holds the colour
    scheme, as Plasma writes it when the scheme is chosen."""
    with open(scheme) as source, open(os.path.join(config, "kdeglobals"), "w") as f:
        f.write("[General]\nColorScheme=BreezeDark\n\n" + source.read())
    return {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5", "KDE_FULL_SESSION": "true"}


SETUPS = {
    "light": lambda config: {},
    # GTK, started by Qt's theme to read its settings, would put a second
    # application of the same process on the accessibility bus.
    "gtk3_adwaita_dark": lambda config: {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
                                         "NO_AT_BRIDGE": "1"},
    "kde_breeze_dark": lambda config: kde(config, "/usr/share/color-schemes/BreezeDark.colors"),
    "qt6ct_darker": lambda config: qt6ct(config, "/usr/share/qt6ct/colors/darker.conf"),
    "high_contrast": lambda config: qt6ct(config, os.path.join(HERE, "themes", "high-contrast.conf")),
}


# ---------------------------------------------------------------------------
# Pixels and contrast

def luminance(rgb):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Screenshot:
    """The whole screen as ImageMagick's `import` reads it off the X server."""

    def __init__(self):
        self.ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                                  check=True).stdout
        # P6, width, height, maxval, each after one whitespace; no comments.
        fields = self.ppm.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise driver.Failure(f"unexpected screenshot header {fields[:4]}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = fields[4]

    def save(self, save_as):
        subprocess.run(["convert", "ppm:-", save_as], input=self.ppm, check=True)

    def colours(self, x, y, w, h):
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        for row in range(y0, y1):
            start = (row * self.width + x0) * 3
            line = self.pixels[start:(row * self.width + x1) * 3]
            for i in range(0, len(line), 3):
                yield line[i], line[i + 1], line[i + 2]


def measure(shot, extents, inset):
    """(background, text colour, contrast) of the text in a control's box.
    The text colour is the commonest of the pixels that stand out from the
    background at least nine tenths as far, in contrast, as the farthest:
    the cores of the strokes, not their anti-aliased edges, nor a stray
    pixel of another colour."""
    x, y, w, h = extents
    counts = collections.Counter(shot.colours(x + inset, y + inset, w - 2 * inset, h - 2 * inset))
    if not counts:
        raise driver.Failure(f"empty box {extents}")
    background = counts.most_common(1)[0][0]
    ratios = {colour: contrast(colour, background) for colour in counts}
    farthest = max(ratios.values())
    if farthest <= 1.0:
        return background, background, 1.0
    core = [c for c in counts if ratios[c] >= 1 + 0.9 * (farthest - 1)]
    ink = max(core, key=lambda c: counts[c])
    return background, ink, ratios[ink]


def photograph(items):
    """The screen once every text that the program colours stands out from
    its background on it: a window is painted a moment after it shows, later
    on a busy machine. Taken again until then; if that never comes, the last
    one taken is measured, and the text that does not stand out fails."""
    shot = None

    def painted():
        nonlocal shot
        shot = Screenshot()
        return all(measure(shot, extents_of(accessible), inset)[2] > 1.0
                   for _, kind, accessible, inset in items if kind == "program")

    try:
        driver.wait_for("every text of the window on the screen", painted, interval=0.2)
    except driver.Failure:
        pass
    return shot


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


# ---------------------------------------------------------------------------
# The windows' texts

def extents_of(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def texts(window):
    """(name, kind, accessible, inset) of every text the window shows, kind
    "program" for what the program colours and "style" for what the style
    draws in the desktop's colours."""
    found = []

    def walk(node):
        for child in node:
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            role = child.getRole()
            if role == pyatspi.ROLE_LABEL and child.name:
                found.append((child.name, "program", child, 0))
            elif role == pyatspi.ROLE_TEXT:
                editable = child.getState().contains(pyatspi.STATE_EDITABLE)
                name = child.name or driver.text_of(child)[:24]
                # Inside the frame and Fusion's focus ring.
                found.append((name, "style" if editable else "program", child, 4))
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                found.append((child.name, "style", child, 3))
            elif role == pyatspi.ROLE_MENU_BAR:
                for item in child:
                    found.append((item.name, "style", item, 0))
                continue
            walk(child)

    walk(window)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", choices=sorted(SETUPS), required=True)
    parser.add_argument("--shots", help="save the screenshots as PNG into this folder")
    parser.add_argument("binary")
    args = parser.parse_args()

    config = tempfile.mkdtemp(prefix="theme_contrast.")
    for name in THEME_VARIABLES:
        os.environ.pop(name, None)
    os.environ["XDG_CONFIG_HOME"] = config
    os.environ.update(SETUPS[args.setup](config))

    suite = f"theme_contrast_{args.setup}"
    io = driver.X11()
    program = None
    passed, failed = 0, []
    try:
        program = driver.Program(args.binary, io)
        io.keys("=1000", "Return", "=20", "Return", "Return")
        driver.wait_for("the command's result", lambda: program.panel()["vat"] == "166,67")
        windows = [("main", driver.MAIN_TITLE, None, None),
                   ("Help", driver.HELP_TITLE, "F1", "Escape"),
                   ("About", driver.ABOUT_TITLE, "F10", "Escape")]
        print(f"{'window':6} {'text':28} {'kind':7} {'background':10} {'text':8} {'contrast':>8}")
        for label, title, open_key, close_key in windows:
            if open_key:
                io.keys(open_key)
                driver.wait_for(f"the {label} window", lambda: program.top(title))
                program.keyboard_in(title)
            window = program.top(title)
            items = texts(window)
            shot = photograph(items)
            if args.shots:
                shot.save(os.path.join(args.shots, f"{args.setup}_{label}.png"))
            for name, kind, accessible, inset in items:
                background, ink, ratio = measure(shot, extents_of(accessible), inset)
                verdict = ""
                if kind == "program":
                    if ratio >= AA:
                        passed += 1
                    else:
                        failed.append(f"{label}: {name}")
                        verdict = "  FAIL"
                print(f"{label:6} {name[:28]:28} {kind:7} {hex_colour(background):10} {hex_colour(ink):8} "
                      f"{ratio:8.2f}{verdict}", flush=True)
            if close_key:
                io.keys(close_key)
                driver.wait_for(f"the {label} window to close", lambda: not program.top(title))
    finally:
        if program is not None:
            program.stop()
        subprocess.run(["rm", "-rf", config], check=False)

    print(f"{suite}: {passed} passed, {len(failed)} failed")
    for name in failed:
        print(f"  below {AA}:1: {name}")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
