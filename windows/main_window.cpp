#include "windows/main_window.h"

#include <imm.h>

#include <array>

#include "calc/errors.h"
#include "calc/field_keys.h"
#include "calc/panel.h"
#include "calc/window_layout.h"
#include "windows/clipboard.h"
#include "windows/control_order.h"
#include "windows/description.h"
#include "windows/dpi.h"
#include "windows/error_box.h"
#include "windows/field_filter.h"
#include "windows/regional.h"
#include "windows/resources/resource_ids.h"
#include "windows/wide_text.h"
#include "windows/words_menu.h"

namespace win {

namespace {

constexpr const wchar_t *kMainClass = L"TfrmGlav";

// Fixed size: no resizing border, but minimise and maximise; maximised, the
// controls keep their places.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

COLORREF ToColorref(calc::ui::Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
{
    separator_ = ReadDecimalSeparator();
    silver_ = CreateSolidBrush(ToColorref(calc::ui::kSilver));
    panelLook_ = {BDR_RAISEDINNER, silver_};
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");

    RegisterPanelClass(instance);
    RegisterDialogClasses(instance);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TAVRELO));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TAVRELO), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hbrBackground = silver_;
    wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAINMENU);
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc))
        throw calc::Exception("RegisterClassEx TfrmGlav failed");

    // Made on the primary screen, where Show places it, so that its DPI is
    // that screen's from the start.
    hwnd_ = CreateWindowExW(kExStyle, kMainClass, Wide(calc::ui::kMainCaption).c_str(), kStyle, 0, 0,
                            calc::ui::kMainClientWidth, calc::ui::kMainClientHeight, nullptr, nullptr, instance,
                            this);
    if (!hwnd_)
        throw calc::Exception("CreateWindowEx TfrmGlav failed");

    form_.Create(hwnd_, calc::ui::kMainControls, kMainOrder, kFirstControlId);
    SetWindowLongPtrW(form_.Find("pnlRez"), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&panelLook_));

    const auto focusOn = [this](std::string_view target) {
        HWND to = form_.Find(target);
        // A field entered from the keyboard has its whole text selected.
        if (const calc::ui::Control *c = calc::ui::FindControl(calc::ui::kMainControls, target);
            c && c->kind == calc::ui::Kind::Edit)
            SendMessageW(to, EM_SETSEL, 0, -1);
        SetFocus(to);
    };
    for (const auto &[name, field] : {std::pair{"edtSumma", calc::Field::Summa}, {"edtStavka", calc::Field::Stavka}}) {
        HWND edit = form_.Find(name);
        // Composed input would reach the field past the filter.
        ImmAssociateContext(edit, nullptr);
        FilterFieldKeys(edit, {field, [this] { return separator_; },
                               [focusOn, field] { focusOn(calc::EnterTarget(field)); }});
    }
    for (const char *memo : {"memSumprop", "memPropUnNDS", "memPropNDS"}) {
        MakeMemoDialogFriendly(form_.Find(memo));
        GiveWordsMenu(form_.Find(memo), {[this] { return !phrase_.empty(); }, [this] { CopyPhrase(); }});
    }

    Relayout(WindowDpi(hwnd_));
    // The About and Help windows are made when first asked for: nothing of
    // them is seen before, and making them (their controls, fonts and the
    // About picture) would only delay the main window's first paint.
}

MainWindow::~MainWindow()
{
    help_.reset();
    about_.reset();
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    DeleteObject(silver_);
}

void MainWindow::Relayout(UINT dpi)
{
    form_.Layout(dpi);
    // The client area is fixed; the frame and the menu bar around it follow
    // the DPI.
    const RECT r = OuterRect({0, 0, Scaled(calc::ui::kMainClientWidth, dpi), Scaled(calc::ui::kMainClientHeight, dpi)},
                             kStyle, true, kExStyle, dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes more room than one line.
    RECT client;
    GetClientRect(hwnd_, &client);
    const int missing = Scaled(calc::ui::kMainClientHeight, dpi) - client.bottom;
    if (missing > 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::Show(int showCommand)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &w = monitor.rcWork;
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    const calc::ui::Point at = calc::ui::CentredPlace({w.left, w.top, w.right - w.left, w.bottom - w.top},
                                                      outer.right - outer.left, outer.bottom - outer.top);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    focus_ = form_.Find("edtSumma");
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    if (GetActiveWindow() == hwnd_)
        SetFocus(focus_);
}

void MainWindow::RunCommand(calc::VatCommand command)
{
    // Everything is computed before anything is shown, so a command that
    // fails leaves the whole panel as the last good one left it.
    const calc::VatPanel p = calc::RunVatCommand(command, WindowTextUtf8(form_.Find("edtSumma")),
                                                 WindowTextUtf8(form_.Find("edtStavka")), separator_);
    for (const calc::ControlUpdate &update : calc::PanelUpdates(p)) {
        switch (update.what) {
        case calc::Change::Text: {
            HWND control = form_.Find(update.control);
            SetWindowTextUtf8(control, update.text);
            if (const Placed *placed = form_.Of(control); placed && placed->row->kind == calc::ui::Kind::Label)
                form_.SizeToText(control);
            break;
        }
        case calc::Change::Name:
            SetWindowTextUtf8(form_.AccessibleLabel(update.control), update.text);
            break;
        case calc::Change::Description:
            SetAccessibleDescription(form_.Find(update.control), update.text);
            break;
        case calc::Change::Copied:
            phrase_ = update.text;
            break;
        case calc::Change::WhyDisabled:
            // A Win32 menu item shows no tooltip: the words menus' item is
            // only disabled.
            break;
        }
    }
}

void MainWindow::CopyPhrase()
{
    // Disabled, the command leaves the clipboard as it was.
    if (!phrase_.empty())
        PutTextOnClipboard(hwnd_, Wide(phrase_));
}

HBRUSH MainWindow::Colours(HWND control, HDC dc)
{
    const Placed *c = form_.Of(control);
    if (c && c->row->kind == calc::ui::Kind::Memo) {
        // Read-only edits ask as statics do; they keep the system's colours.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    // Labels, and the corners behind the buttons: silver, and text dark
    // enough for silver whatever the desktop's text colour.
    SetTextColor(dc, ToColorref(c && c->row->navy ? calc::ui::kNavy : calc::ui::kClassicWindowText));
    SetBkColor(dc, ToColorref(calc::ui::kSilver));
    return silver_;
}

LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<MainWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<MainWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->Handle(message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        separator_ = ReadDecimalSeparator();
        return 0;
    }
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDM_EXIT) {
            // Exit ends the process at once: no close request, nothing queued
            // is handled.
            ExitProcess(0);
        }
        if (id == IDM_HELP || id == IDM_ABOUT) {
            try {
                if (id == IDM_HELP && !help_)
                    help_ = std::make_unique<HelpWindow>(hwnd_);
                if (id == IDM_ABOUT && !about_)
                    about_ = std::make_unique<AboutWindow>(hwnd_);
            } catch (const std::exception &error) {
                ReportError(hwnd_, error);
                return 0;
            }
            if (id == IDM_HELP)
                help_->ShowModal();
            else
                about_->ShowModal();
            return 0;
        }
        if (id == IDM_PHRASE) {
            CopyPhrase();
            return 0;
        }
        if (id == IDOK) {
            // Enter on a focused button presses it; elsewhere the window has
            // no default button.
            HWND focus = GetFocus();
            if (focus == form_.Find("btnVydelit") || focus == form_.Find("btnNachislit"))
                SendMessageW(focus, BM_CLICK, 0, 0);
            return 0;
        }
        const bool extract = id == form_.IdOf("btnVydelit");
        if ((extract || id == form_.IdOf("btnNachislit")) && HIWORD(wParam) == BN_CLICKED) {
            try {
                RunCommand(extract ? calc::VatCommand::Extract : calc::VatCommand::Add);
            } catch (const std::exception &error) {
                ReportError(hwnd_, error);
            }
            return 0;
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(Colours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, after a dialog,
        // the error box or another program.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND f = GetFocus(); f && IsChild(hwnd_, f))
                focus_ = f;
        } else if (focus_ && !HIWORD(wParam)) {
            SetFocus(focus_);
            return 0;
        }
        break;
    case WM_SETTINGCHANGE:
        separator_ = ReadDecimalSeparator();
        break;
    case WM_DPICHANGED: {
        form_.Layout(HIWORD(wParam));
        const auto *r = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace win
