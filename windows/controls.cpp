#include "windows/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "calc/errors.h"
#include "windows/wide_text.h"

namespace win {

using calc::ui::Kind;

namespace {

// Whether GDI gave `font` the face asked for, at the character height asked
// for (a bitmap face comes in a few heights only).
bool Resolved(HDC dc, HFONT font, const LOGFONTW &asked)
{
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, previous);
    return _wcsicmp(face, asked.lfFaceName) == 0 && std::abs(tm.tmHeight - tm.tmInternalLeading + asked.lfHeight) <= 1;
}

}  // namespace

HFONT Fonts::Get(calc::ui::Face face, int pixelHeight, bool bold, UINT dpi)
{
    for (const Entry &e : entries_)
        if (e.face == face && e.pixelHeight == pixelHeight && e.bold == bold && e.dpi == dpi)
            return e.font;
    LOGFONTW lf{};
    lf.lfHeight = -Scaled(pixelHeight, dpi);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    // Every text is Russian: a face without Cyrillic must give way to one with it.
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // "MS Sans Serif" is a bitmap face, drawn at a few heights only: asked
    // for 15 pixels it gives 13, and at 144 dpi it stays at its 96-dpi
    // sizes. Its outline twin, "Microsoft Sans Serif", which Windows has, is
    // drawn at every height; where neither has the height (Wine has neither
    // twin), the nearest sans-serif face that does: Tahoma.
    static constexpr const wchar_t *kSansSerif[] = {L"Microsoft Sans Serif", L"MS Sans Serif", L"Tahoma"};
    static constexpr const wchar_t *kTahoma[] = {L"Tahoma"};
    const std::span<const wchar_t *const> names = face == calc::ui::Face::Tahoma
                                                      ? std::span<const wchar_t *const>(kTahoma)
                                                      : std::span<const wchar_t *const>(kSansSerif);
    HFONT font = nullptr;
    // One screen DC for all the tries: under Wine each GetDC is a trip to
    // the server.
    HDC dc = GetDC(nullptr);
    for (const wchar_t *name : names) {
        wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
        if (font)
            DeleteObject(font);
        font = CreateFontIndirectW(&lf);
        if (font && Resolved(dc, font, lf))
            break;
    }
    ReleaseDC(nullptr, dc);
    entries_.push_back({face, pixelHeight, bold, dpi, font});
    return font;
}

void Fonts::Clear()
{
    for (const Entry &e : entries_)
        DeleteObject(e.font);
    entries_.clear();
}

namespace {

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *look = reinterpret_cast<const PanelLook *>(GetWindowLongPtrW(panel, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_CLOSE:
        // A multi-line edit posts this to its parent on Esc; a panel is no
        // window to close.
        return 0;
    case WM_ERASEBKGND:
        if (look) {
            RECT r;
            GetClientRect(panel, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, look->background);
            return 1;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(panel, &ps);
        if (look) {
            RECT r;
            GetClientRect(panel, &r);
            DrawEdge(dc, &r, look->edge, BF_RECT);
        }
        EndPaint(panel, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(panel, message, wParam, lParam);
}

[[noreturn]] void Fail(std::string_view what)
{
    wchar_t *text = nullptr;
    const DWORD error = GetLastError();
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message = std::string(what) + ": " + (text ? Utf8(text) : "error " + std::to_string(error));
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    throw calc::Exception(message);
}

}  // namespace

void RegisterPanelClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PanelProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TPanel";
    if (!RegisterClassExW(&wc))
        Fail("RegisterClassEx TPanel");
}

void Form::Create(HWND window, std::span<const calc::ui::Control> table, std::span<const std::string_view> order,
                  int firstId)
{
    window_ = window;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    int id = firstId;
    for (std::string_view name : order) {
        const calc::ui::Control *row = calc::ui::FindControl(table, name);
        if (!row)
            throw calc::Exception("No control " + std::string(name));
        HWND parent = row->parent.empty() ? window : Find(row->parent);
        const bool tabStop = row->tabOrder >= 0;
        DWORD style = WS_CHILD | WS_VISIBLE | (tabStop ? WS_TABSTOP : 0);
        DWORD exStyle = 0;
        const wchar_t *cls = L"STATIC";
        std::wstring text = Wide(row->text);
        switch (row->kind) {
        case Kind::Label:
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        case Kind::Edit:
            cls = L"EDIT";
            style |= ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case Kind::Memo:
            // Read-only and wrapped, without scroll bars. It takes Enter and,
            // being read-only, does nothing with it, rather than letting it
            // press a default button.
            cls = L"EDIT";
            style |= ES_LEFT | ES_MULTILINE | ES_READONLY | ES_WANTRETURN;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case Kind::Button:
            cls = L"BUTTON";
            style |= BS_PUSHBUTTON;
            break;
        case Kind::Panel:
            cls = L"TPanel";
            exStyle = WS_EX_CONTROLPARENT;
            text = Wide(row->accessibleName);
            break;
        case Kind::Image:
            style |= SS_BITMAP | SS_REALSIZECONTROL;
            text.clear();
            break;
        }
        if ((row->kind == Kind::Edit || row->kind == Kind::Memo) && !row->accessibleName.empty()) {
            HWND label = CreateWindowExW(0, L"STATIC", Wide(row->accessibleName).c_str(),
                                         WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, parent, nullptr, instance,
                                         nullptr);
            if (!label)
                Fail("CreateWindowEx label of " + std::string(name));
            accessibleLabels_.emplace_back(row->name, label);
        }
        // Made at the place and size it has at 96 dpi: an edit control laid
        // out at no width breaks its text at every character.
        const calc::ui::Rect &r = row->rect;
        HWND hwnd = CreateWindowExW(exStyle, cls, text.c_str(), style, r.left, r.top, r.width, r.height, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (!hwnd)
            Fail("CreateWindowEx " + std::string(name));
        // The fields take text of any length; what is no number is the
        // commands' to report.
        if (row->kind == Kind::Edit)
            SendMessageW(hwnd, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        controls_.push_back({row, hwnd});
        ids_.push_back(id);
        ++id;
    }
}

void Form::Layout(UINT dpi, POINT scroll)
{
    dpi_ = dpi;
    const bool newFonts = fontsDpi_ != dpi;
    fontsDpi_ = dpi;
    // The old fonts stay selected into the controls until each has its new one.
    Fonts old;
    if (newFonts)
        old.Swap(fonts_);
    // One DC measures every label: under Wine each GetDC and each move is a
    // trip to the server, so a label is sized to its text before it is
    // placed, in one move.
    HDC dc = GetDC(window_);
    for (const Placed &c : controls_) {
        const calc::ui::Control &s = *c.row;
        if (newFonts && s.kind != Kind::Panel && s.kind != Kind::Image) {
            const int height = s.pixelHeight > 0 ? s.pixelHeight : 11;
            SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(s.face, height, s.bold, dpi)), FALSE);
        }
        const int dx = s.parent.empty() ? scroll.x : 0;
        const int dy = s.parent.empty() ? scroll.y : 0;
        SIZE size{Scaled(s.rect.width, dpi), Scaled(s.rect.height, dpi)};
        if (s.kind == Kind::Label)
            size = TextSize(dc, c);
        SetWindowPos(c.hwnd, nullptr, Scaled(s.rect.left, dpi) - dx, Scaled(s.rect.top, dpi) - dy, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (s.kind == Kind::Label)
            InvalidateRect(c.hwnd, nullptr, TRUE);
    }
    ReleaseDC(window_, dc);
}

SIZE Form::Extent() const
{
    SIZE extent{0, 0};
    for (const Placed &c : controls_) {
        if (!c.row->parent.empty())
            continue;
        const calc::ui::Rect &r = c.row->rect;
        extent.cx = std::max<LONG>(extent.cx, Scaled(r.left + r.width, dpi_));
        extent.cy = std::max<LONG>(extent.cy, Scaled(r.top + r.height, dpi_));
    }
    return extent;
}

SIZE Form::TextSize(HDC dc, const Placed &label) const
{
    const std::wstring text = Wide(WindowTextUtf8(label.hwnd));
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label.hwnd, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    return {text.empty() ? 0 : r.right, std::max<LONG>(r.bottom, Scaled(label.row->rect.height, dpi_))};
}

void Form::SizeToText(HWND label)
{
    const Placed *c = Of(label);
    if (!c)
        return;
    HDC dc = GetDC(label);
    const SIZE size = TextSize(dc, *c);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(label, nullptr, TRUE);
}

HWND Form::Find(std::string_view name) const
{
    for (const Placed &c : controls_)
        if (c.row->name == name)
            return c.hwnd;
    return nullptr;
}

const Placed *Form::Of(HWND control) const
{
    for (const Placed &c : controls_)
        if (c.hwnd == control)
            return &c;
    return nullptr;
}

int Form::IdOf(std::string_view name) const
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].row->name == name)
            return ids_[i];
    return -1;
}

HWND Form::AccessibleLabel(std::string_view name) const
{
    for (const auto &[n, label] : accessibleLabels_)
        if (n == name)
            return label;
    return nullptr;
}

}  // namespace win
