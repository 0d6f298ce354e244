// The half of tests/windows/dpi_probe.cpp that runs inside tavrelo.exe: a
// message hook that, asked by a registered message posted to one of the
// program's windows, measures that window where the program's own fonts and
// handles are valid, and sends the report back to the probe (WM_COPYDATA).
//
// For each control of the core's tables (found by the control id it was made
// with, windows/control_order.h) it checks, at the window's DPI: the place and
// size are the table's scaled (±1 pixel; a label's width is its text's, at
// least); the control lies inside its parent's client area; a label's or a
// button's text, measured in the control's own font (WM_GETFONT), fits inside
// it; the font's character height is the table's scaled. And the window's
// client area (the Help window: its outer frame) is the table's scaled.
// Every line of the report is "ok ..." or "FAIL ...".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "calc/window_layout.h"
#include "windows/control_order.h"
#include "windows/wide_text.h"

namespace {

using calc::ui::Control;
using calc::ui::Kind;

struct WindowTable {
    const wchar_t *className;
    std::span<const Control> controls;
    std::span<const std::string_view> order;
    int width, height;  // client area; for the Help window its outer frame
    bool outer;
};

const WindowTable kWindows[] = {
    {L"TfrmGlav", calc::ui::kMainControls, win::kMainOrder, calc::ui::kMainClientWidth,
     calc::ui::kMainClientHeight, false},
    {L"TAboutCalc", calc::ui::kAboutControls, win::kAboutOrder, calc::ui::kAboutClientWidth,
     calc::ui::kAboutClientHeight, false},
    {L"TfrmHelp", calc::ui::kHelpControls, win::kHelpOrder, calc::ui::kHelpOuter.width, calc::ui::kHelpOuter.height,
     true},
};

int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

struct Report {
    std::string text;
    int failures = 0;
    void Line(bool ok, const std::string &line)
    {
        text += (ok ? "ok " : "FAIL ") + line + "\n";
        failures += ok ? 0 : 1;
    }
};

std::string Format(const char *format, auto... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

bool Near(int got, int want) { return std::abs(got - want) <= 1; }

struct Measure {
    const WindowTable *table;
    UINT dpi;
    Report *report;
};

BOOL CALLBACK MeasureChild(HWND child, LPARAM data)
{
    const Measure &m = *reinterpret_cast<const Measure *>(data);
    const int id = GetDlgCtrlID(child);
    std::string_view name;
    if (id >= win::kFirstControlId && id < win::kFirstControlId + static_cast<int>(m.table->order.size()))
        name = m.table->order[static_cast<std::size_t>(id - win::kFirstControlId)];
    else if (id == IDOK && m.table->order.back() == "OKButton")
        name = "OKButton";
    else
        return TRUE;  // the hidden labels that name the fields for screen readers
    const Control *row = calc::ui::FindControl(m.table->controls, name);
    const std::string n(name);
    if (!row) {
        m.report->Line(false, n + ": not in the table");
        return TRUE;
    }
    const UINT dpi = m.dpi;
    HWND parent = GetParent(child);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&r), 2);
    const int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    const int wx = Scaled(row->rect.left, dpi), wy = Scaled(row->rect.top, dpi);
    const int ww = Scaled(row->rect.width, dpi), wh = Scaled(row->rect.height, dpi);

    // The text in the control's own font.
    SIZE extent{0, 0};
    int charHeight = 0;
    const std::wstring text = win::Wide(win::WindowTextUtf8(child));
    if (row->kind != Kind::Panel && row->kind != Kind::Image) {
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        if (!text.empty())
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        charHeight = tm.tmHeight - tm.tmInternalLeading;
        SelectObject(dc, old);
        ReleaseDC(child, dc);
    }
    RECT client;
    GetClientRect(child, &client);

    const std::string got = Format("%d,%d %dx%d", x, y, w, h);
    const std::string want = Format("%d,%d %dx%d", wx, wy, ww, wh);
    if (row->kind == Kind::Label) {
        // Sized to its text: its width is the text's, its height at least the table's.
        const bool ok = Near(x, wx) && Near(y, wy) && w >= extent.cx && h >= wh - 1;
        m.report->Line(ok, Format("%s at %s, want %d,%d, width >= text %ld, height >= %d", n.c_str(), got.c_str(),
                                  wx, wy, extent.cx, wh - 1));
    } else {
        const bool ok = Near(x, wx) && Near(y, wy) && Near(w, ww) && Near(h, wh);
        m.report->Line(ok, Format("%s at %s, want %s", n.c_str(), got.c_str(), want.c_str()));
    }

    RECT inside;
    GetClientRect(parent, &inside);
    m.report->Line(x >= 0 && y >= 0 && x + w <= inside.right && y + h <= inside.bottom,
                   Format("%s inside its parent's client area %ldx%ld", n.c_str(), inside.right, inside.bottom));

    if (!text.empty() && (row->kind == Kind::Label || row->kind == Kind::Button)) {
        // A button draws its text inside its 3-D edge.
        const int margin = row->kind == Kind::Button ? 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) : 0;
        m.report->Line(extent.cx + margin <= client.right && extent.cy <= client.bottom,
                       Format("%s text %ldx%ld (+%d) fits in %ldx%ld", n.c_str(), extent.cx, extent.cy, margin,
                              client.right, client.bottom));
    }
    if (row->pixelHeight > 0) {
        const int wantHeight = Scaled(row->pixelHeight, dpi);
        m.report->Line(Near(charHeight, wantHeight),
                       Format("%s character height %d, want %d", n.c_str(), charHeight, wantHeight));
    }
    return TRUE;
}

std::string MeasureWindow(HWND window, int *failures)
{
    Report report;
    wchar_t cls[64]{};
    GetClassNameW(window, cls, 64);
    const WindowTable *table = nullptr;
    for (const WindowTable &t : kWindows)
        if (std::wstring_view(cls) == t.className)
            table = &t;
    if (!table) {
        report.Line(false, "unknown window class " + win::Utf8(cls));
        *failures = report.failures;
        return report.text;
    }
    const UINT dpi = GetDpiForWindow(window);
    report.Line(true, Format("%s dpi %u", win::Utf8(cls).c_str(), dpi));
    RECT r;
    if (table->outer)
        GetWindowRect(window, &r);
    else
        GetClientRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int ww = Scaled(table->width, dpi), wh = Scaled(table->height, dpi);
    report.Line(Near(w, ww) && Near(h, wh), Format("%s %s %dx%d, want %dx%d", win::Utf8(cls).c_str(),
                                                  table->outer ? "outer frame" : "client area", w, h, ww, wh));
    Measure m{table, dpi, &report};
    EnumChildWindows(window, MeasureChild, reinterpret_cast<LPARAM>(&m));
    *failures = report.failures;
    return report.text;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DpiProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT ask = RegisterWindowMessageW(L"TavreloDpiProbe");
    auto *msg = reinterpret_cast<MSG *>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == ask) {
        int failures = 0;
        const std::string text = MeasureWindow(msg->hwnd, &failures);
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(failures), static_cast<DWORD>(text.size()),
                            const_cast<char *>(text.data())};
        SendMessageW(reinterpret_cast<HWND>(msg->wParam), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
