#include "windows/dialogs.h"

#include <algorithm>
#include <array>

#include "calc/errors.h"
#include "calc/window_layout.h"
#include "windows/control_order.h"
#include "windows/dpi.h"
#include "windows/field_filter.h"
#include "windows/resources/resource_ids.h"
#include "windows/wide_text.h"

namespace win {

namespace {

constexpr const wchar_t *kAboutClass = L"TAboutCalc";
constexpr const wchar_t *kHelpClass = L"TfrmHelp";

COLORREF ToColorref(calc::ui::Rgb c) { return RGB(c.r, c.g, c.b); }

calc::ui::Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Text on a system colour that the window borrows for a background: the
// wanted colour where it reads there, else black or white (the core's rule,
// as the Linux program applies it).
COLORREF TextOn(int background, calc::ui::Rgb wanted)
{
    return ToColorref(calc::ui::ReadableOn(RgbOf(GetSysColor(background)), wanted));
}

// A memo's text: its lines joined by the line breaks an edit control shows.
std::wstring MemoText(std::span<const std::string_view> lines)
{
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += Wide(lines[i]);
    }
    return text;
}

// The outer size of a window whose client area is width x height at 96 dpi.
SIZE OuterSize(HWND window, int width, int height, UINT dpi)
{
    const RECT r = OuterRect({0, 0, Scaled(width, dpi), Scaled(height, dpi)},
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), false,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

void RegisterDialogClasses(HINSTANCE instance)
{
    for (const wchar_t *name : {kAboutClass, kHelpClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ModalWindow::Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TAVRELO));
        wc.lpszClassName = name;
        if (!RegisterClassExW(&wc))
            throw calc::Exception("RegisterClassEx failed");
    }
}

void ModalWindow::Create(HWND owner, const wchar_t *className, std::string_view caption, DWORD style, DWORD exStyle,
                         HBRUSH background)
{
    owner_ = owner;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    hwnd_ = CreateWindowExW(exStyle, className, Wide(caption).c_str(), style, 0, 0, 100, 100, owner, nullptr,
                            instance, this);
    if (!hwnd_)
        throw calc::Exception("CreateWindowEx " + Utf8(className) + " failed");
    SetClassLongPtrW(hwnd_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(background));
}

LRESULT CALLBACK ModalWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<ModalWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<ModalWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT ModalWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The caption's close button and Alt+F4 end the showing; the window
        // itself stays for the next one.
        Close(kModalCancel);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            Close(kModalCancel);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND f = GetFocus(); f && IsChild(hwnd_, f))
                focus_ = f;
        } else if (focus_) {
            SetFocus(focus_);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (HBRUSH brush = Colours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_DPICHANGED: {
        Relayout(HIWORD(wParam));
        const auto *r = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

int ModalWindow::ShowModal()
{
    BeforeShowing();
    result_ = 0;
    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetActiveWindow(hwnd_);
    MSG msg;
    while (result_ == 0) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // The application is ending: the showing ends with Cancel, and the
            // outer loop gets its WM_QUIT.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            result_ = kModalCancel;
            break;
        }
        if (!IsDialogMessageW(hwnd_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (HWND f = GetFocus(); f && IsChild(hwnd_, f))
        focus_ = f;
    // The owner is enabled before this window hides, so that Windows hands
    // the activation back to it and not to some other program's window.
    EnableWindow(owner_, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    SetActiveWindow(owner_);
    return result_;
}

// ---- About -----------------------------------------------------------------

AboutWindow::AboutWindow(HWND owner)
{
    panelLook_ = {EDGE_ETCHED, GetSysColorBrush(COLOR_BTNFACE)};
    // A dialog frame: a close button only, no icon, no resizing.
    Create(owner, kAboutClass, calc::ui::kAboutCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
           WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, GetSysColorBrush(COLOR_BTNFACE));
    form_.Create(hwnd_, calc::ui::kAboutControls, kAboutOrder, kFirstControlId);
    SetWindowLongPtrW(form_.Find("Panel1"), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&panelLook_));

    HWND ok = form_.Find("OKButton");
    SetWindowLongPtrW(ok, GWLP_ID, IDOK);
    SendMessageW(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);

    // Fonts first, so the memo lays its text out once, in its own font.
    Relayout(WindowDpi(owner));
    HWND memo = form_.Find("Memcomment");
    SetWindowTextW(memo, MemoText(calc::ui::kAboutMemoLines).c_str());
    MakeMemoDialogFriendly(memo);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    picture_ = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_ABOUT), IMAGE_BITMAP, 0, 0, 0));
    SendMessageW(form_.Find("ProgramIcon"), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));

    // At the first showing the focus goes to the first tab stop.
    focus_ = ok;
}

AboutWindow::~AboutWindow()
{
    if (picture_)
        DeleteObject(picture_);
}

void AboutWindow::Relayout(UINT dpi)
{
    form_.Layout(dpi);
    // The picture is stretched to its box whatever the DPI.
    SetWindowPos(form_.Find("ProgramIcon"), nullptr, 0, 0, Scaled(65, dpi), Scaled(57, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutWindow::BeforeShowing()
{
    if (placed_)
        return;
    placed_ = true;
    // Centred on the screen of the main window, the active one, by the
    // outer frame; later showings keep the place it was left at.
    const UINT dpi = WindowDpi(owner_);
    Relayout(dpi);
    const SIZE outer = OuterSize(hwnd_, calc::ui::kAboutClientWidth, calc::ui::kAboutClientHeight, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &m = monitor.rcMonitor;
    const calc::ui::Point at
        = calc::ui::CentredPlace({m.left, m.top, m.right - m.left, m.bottom - m.top}, outer.cx, outer.cy);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Placed on another screen, the window may have another DPI.
    if (WindowDpi(hwnd_) != dpi)
        Relayout(WindowDpi(hwnd_));
}

HBRUSH AboutWindow::Colours(HWND control, HDC dc)
{
    const Placed *c = form_.Of(control);
    if (c && c->row->kind == calc::ui::Kind::Memo) {
        // The grey of an active window's border, which no system colour of
        // text goes with: black where it reads.
        SetTextColor(dc, TextOn(COLOR_ACTIVEBORDER, calc::ui::kClassicWindowText));
        SetBkColor(dc, GetSysColor(COLOR_ACTIVEBORDER));
        return GetSysColorBrush(COLOR_ACTIVEBORDER);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT AboutWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        Close(kModalOk);
        return 0;
    }
    return ModalWindow::Handle(message, wParam, lParam);
}

// ---- Help ------------------------------------------------------------------

HelpWindow::HelpWindow(HWND owner)
{
    silver_ = CreateSolidBrush(ToColorref(calc::ui::kSilver));
    Create(owner, kHelpClass, calc::ui::kHelpCaption, WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
           WS_EX_CONTROLPARENT, silver_);
    form_.Create(hwnd_, calc::ui::kHelpControls, kHelpOrder, kFirstControlId);
    form_.Layout(WindowDpi(owner));
    HWND memo = form_.Find("Memo1");
    SetWindowTextW(memo, MemoText(calc::ui::kHelpLines).c_str());
    MakeMemoDialogFriendly(memo);
    focus_ = memo;
}

HelpWindow::~HelpWindow()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    DeleteObject(silver_);
}

void HelpWindow::Relayout(UINT dpi)
{
    form_.Layout(dpi, scroll_);
    UpdateScrollBars();
}

void HelpWindow::BeforeShowing()
{
    if (sized_)
        return;
    sized_ = true;
    // The outer frame at its designed place, in screen pixels, and of its
    // designed size, scaled for the screen there.
    const calc::ui::Rect &r = calc::ui::kHelpOuter;
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT dpi = WindowDpi(hwnd_);
    SetWindowPos(hwnd_, nullptr, 0, 0, Scaled(r.width, dpi), Scaled(r.height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Relayout(dpi);
}

void HelpWindow::UpdateScrollBars()
{
    // Scroll bars show only while the window is smaller than what its
    // controls cover; growing, it keeps the controls where they are.
    const SIZE extent = form_.Extent();
    for (int pass = 0; pass < 2; ++pass) {
        RECT client;
        GetClientRect(hwnd_, &client);
        const POINT old = scroll_;
        scroll_.x = std::clamp<LONG>(scroll_.x, 0, std::max<LONG>(0, extent.cx - client.right));
        scroll_.y = std::clamp<LONG>(scroll_.y, 0, std::max<LONG>(0, extent.cy - client.bottom));
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = extent.cx - 1;
        si.nPage = static_cast<UINT>(client.right);
        si.nPos = scroll_.x;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
        si.nMax = extent.cy - 1;
        si.nPage = static_cast<UINT>(client.bottom);
        si.nPos = scroll_.y;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
        if (old.x != scroll_.x || old.y != scroll_.y)
            form_.Layout(form_.dpi(), scroll_);
    }
}

void HelpWindow::ScrollTo(int bar, int position)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &si);
    const int limit = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
    position = std::clamp(position, 0, limit);
    (bar == SB_HORZ ? scroll_.x : scroll_.y) = position;
    si.fMask = SIF_POS;
    si.nPos = position;
    SetScrollInfo(hwnd_, bar, &si, TRUE);
    form_.Layout(form_.dpi(), scroll_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

HBRUSH HelpWindow::Colours(HWND control, HDC dc)
{
    const Placed *c = form_.Of(control);
    if (c && c->row->kind == calc::ui::Kind::Memo) {
        SetTextColor(dc, TextOn(COLOR_INFOBK, RgbOf(GetSysColor(COLOR_INFOTEXT))));
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        return GetSysColorBrush(COLOR_INFOBK);
    }
    // Behind the button's corners: the window's silver.
    SetTextColor(dc, ToColorref(calc::ui::kClassicWindowText));
    SetBkColor(dc, ToColorref(calc::ui::kSilver));
    return silver_;
}

LRESULT HelpWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Button1 has no default role: Enter reaches it as IDOK only when it
        // has the focus, and then presses it, as Space does.
        if (LOWORD(wParam) == IDOK) {
            if (GetFocus() == form_.Find("Button1"))
                Close(kModalCancel);
            return 0;
        }
        if (LOWORD(wParam) == form_.IdOf("Button1") && HIWORD(wParam) == BN_CLICKED) {
            Close(kModalCancel);
            return 0;
        }
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && sized_)
            UpdateScrollBars();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, bar, &si);
        int position = si.nPos;
        const int line = Scaled(16, form_.dpi());
        switch (LOWORD(wParam)) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= static_cast<int>(si.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = si.nTrackPos; break;
        case SB_TOP: position = si.nMin; break;
        case SB_BOTTOM: position = si.nMax; break;
        default: return 0;
        }
        ScrollTo(bar, position);
        return 0;
    }
    default:
        break;
    }
    return ModalWindow::Handle(message, wParam, lParam);
}

}  // namespace win
