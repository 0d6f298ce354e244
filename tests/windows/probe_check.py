#!/usr/bin/python3
"""win_probe.exe read against a window whose controls are known: the Win32
start-up floor (bench/windows_floor.cpp), started under Wine on the X server
of tools/xserver_run.sh. What the probe reports must be what the floor made:
its frame and client area, its menu, each control's id, class, style and
place, the focused control, the text typed into a field through the X
server; and its registry and broadcast commands must act.

Usage: probe_check.py WINE_RUN WIN_PROBE.exe STARTUP_FLOOR.exe
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import waiting  # noqa: E402
from waiting import Failure, deadline_of  # noqa: E402

TITLE = "Расчет НДС"


def expect(what, seen, wanted):
    if seen != wanted:
        raise Failure(f"{what}: want {wanted!r}, saw {seen!r}")


# Deadlines as tests/waiting.py sets them, longer here: each look is a Wine
# process.
WAIT = 120.0     # a window, a focus, a typed text
COMMAND = 120.0  # one Wine program (the probe, reg)


def wait_for(what, probe):
    """A probe's error is the probe's own fault here: it ends the wait."""
    return waiting.wait_for(what, probe, WAIT, 0.2, fatal=Exception)


def main():
    wine_run, probe, floor = sys.argv[1:4]

    def run_probe(*args):
        result = subprocess.run([wine_run, probe, *args], capture_output=True, timeout=deadline_of(COMMAND))
        return result.returncode, result.stdout.decode()

    def window():
        code, out = run_probe("window", TITLE)
        return json.loads(out) if code == 0 else None

    def reg_decimal():
        out = subprocess.run([wine_run, "reg", "query", r"HKCU\Control Panel\International", "/v", "sDecimal"],
                             capture_output=True, timeout=deadline_of(COMMAND)).stdout.decode(errors="replace")
        for line in out.splitlines():
            if "sDecimal" in line:
                return line.split("REG_SZ")[-1].strip()
        return None

    program = subprocess.Popen([wine_run, floor])
    try:
        seen = wait_for("the floor's window", lambda: (w := window()) and w["window"]["visible"] and w)
        top = seen["window"]
        expect("title", top["title"], TITLE)
        expect("class", top["class"], "TavreloStartupFloor")
        expect("enabled", top["enabled"], True)
        expect("menu bar", top["has_menu"], True)
        # Wine gives another process no menu items; Windows does.
        if top["menu"] is not None:
            expect("menu", top["menu"], ["Выход Ctrl+Q", "Справка"])
        left, upper, right, lower = top["client"]
        expect("client size", (right - left, lower - upper), (828, 503))
        outer = top["rect"]
        if not (outer[0] <= left and outer[1] < upper and right <= outer[2] and lower <= outer[3]):
            raise Failure(f"client {top['client']} not inside the frame {outer}")

        by_id = {c["id"]: c for c in top["children"]}
        expect("controls", len(top["children"]), 2 + 4 + 1 + 7 + 3 + 2)

        def place(control):
            x0, y0, x1, y1 = control["rect"]
            return (x0 - left, y0 - upper, x1 - x0, y1 - y0)

        expect("amount field", (by_id[101]["class"], place(by_id[101])), ("Edit", (102, 26, 129, 28)))
        expect("rate field", (by_id[102]["class"], place(by_id[102])), ("Edit", (478, 26, 86, 28)))
        for field in (101, 102):
            expect(f"field {field} style", "multiline" in by_id[field]["style"], False)
        expect("extract button", (by_id[103]["text"], "default" in by_id[103]["style"]), ("Выделить НДС", True))
        expect("add button", (by_id[104]["text"], "default" in by_id[104]["style"]), ("Начислить НДС", False))
        panel = by_id[105]
        expect("panel", ("frame" in panel["style"], place(panel)), (True, (11, 77, 804, 359)))
        for memo in (106, 107, 108):
            expect(f"memo {memo} parent", by_id[memo]["parent"], panel["hwnd"])
            expect(f"memo {memo} style", {"multiline", "readonly"} <= set(by_id[memo]["style"]), True)
            expect(f"memo {memo} visible", by_id[memo]["visible"], True)
        captions = [c["text"] for c in top["children"] if c["class"] == "Static" and c["parent"] == panel["hwnd"]]
        expect("panel captions", captions[0], "Сумма НДС")
        expect("screen", (seen["screen"]["width"], seen["screen"]["height"]) > (828, 503), True)

        # The focus, and keys through the X server into the focused field: the
        # window manager activates the window a moment after it maps, and keys
        # sent before are lost.
        focused = wait_for("the amount field to hold the focus",
                           lambda: (w := window()) and w["window"]["focus"].get("id") == 101 and w)
        expect("focus's class", focused["window"]["focus"]["class"], "Edit")
        expect("foreground", focused["window"]["foreground"], True)
        # Keys sent right after Wine's window became the foreground one were
        # lost once: a 0 typed and erased, each seen in the field, proves
        # that keys reach it before the digits that are checked.
        subprocess.run(["xdotool", "key", "0"], check=True)
        wait_for("a typed 0 in the field", lambda: (w := window()) and w["window"]["focus"].get("text") == "0")
        subprocess.run(["xdotool", "key", "BackSpace"], check=True)
        wait_for("the field emptied again", lambda: (w := window()) and w["window"]["focus"].get("text") == "")
        subprocess.run(["xdotool", "type", "--delay", "60", "1234"], check=True)
        typed = wait_for("the typed digits in the field",
                         lambda: (w := window()) and w["window"]["focus"].get("text") == "1234" and w)
        field = {c["id"]: c for c in typed["window"]["children"]}[101]
        expect("field text", field["text"], "1234")
        expect("caret after typing", field["selection"], [4, 4])

        code, out = run_probe("tops", TITLE)
        expect("tops exit code", code, 0)
        tops = json.loads(out)
        expect("the process's windows", [t["title"] for t in tops], [TITLE])

        # The registry command and the broadcast, put back afterwards: other
        # tests of the run share the prefix.
        before = reg_decimal()
        if before is None:
            raise Failure("no sDecimal in HKCU\\Control Panel\\International")
        changed = "." if before != "." else ","
        expect("sdecimal exit code", run_probe("sdecimal", changed)[0], 0)
        expect("sDecimal after the probe set it", reg_decimal(), changed)
        expect("settingchange exit code", run_probe("settingchange")[0], 0)
        run_probe("sdecimal", before)
        expect("sDecimal put back", reg_decimal(), before)

        expect("close exit code", run_probe("close", TITLE)[0], 0)
        try:
            expect("floor's exit code after WM_CLOSE", program.wait(timeout=deadline_of(WAIT)), 0)
        except subprocess.TimeoutExpired:
            raise Failure("the floor did not end after WM_CLOSE") from None
        expect("window after close", run_probe("window", TITLE), (1, "null\n"))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    print("win_probe reads the floor's window, its controls, focus and typed text")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"FAIL {error}")
        sys.exit(1)
