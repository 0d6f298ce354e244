#include "windows/field_filter.h"

#include <commctrl.h>

#include <memory>

#include "windows/wide_text.h"

namespace win {

namespace {

struct FieldState {
    FieldHooks hooks;
    WPARAM lastKey = 0;  // the virtual key of the last press, which WM_CHAR lacks
};

bool Down(int key) { return GetKeyState(key) < 0; }

// The press behind a WM_CHAR, in the core's terms. Enter and Ctrl+M both
// type 13, Backspace and Ctrl+H both 8: the key that went down tells them
// apart. AltGr is Ctrl+Alt to Windows and types a character like Shift does.
calc::KeyPress PressOf(wchar_t ch, WPARAM key)
{
    using Key = calc::KeyPress::Key;
    calc::KeyPress press;
    const bool altGr = Down(VK_RMENU) && Down(VK_LCONTROL);
    press.ctrl = Down(VK_CONTROL) && !altGr;
    press.alt = (Down(VK_MENU) || Down(VK_LWIN) || Down(VK_RWIN)) && !altGr;
    press.text = ch;
    if (key == VK_RETURN && ch == L'\r')
        press.key = Key::Enter;
    else if (key == VK_BACK)  // Ctrl+Backspace types DEL
        press.key = Key::Backspace;
    else if (key == VK_ESCAPE)
        press.key = Key::Escape;
    else if (key == VK_TAB && ch == L'\t')
        press.key = Key::Tab;
    else if (press.ctrl && key >= 'A' && key <= 'Z') {
        press.key = Key::Letter;
        press.letter = static_cast<char32_t>(key);
    }
    return press;
}

LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto *state = reinterpret_cast<FieldState *>(data);
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter is the field's to judge, not the window's default button.
        LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
        const auto *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KEYDOWN:
        state->lastKey = wParam;
        break;
    case WM_CHAR: {
        const calc::KeyPress press = PressOf(static_cast<wchar_t>(wParam), state->lastKey);
        const calc::FieldVerdict verdict
            = calc::JudgeFieldKey(press, WindowTextUtf8(edit), state->hooks.separator());
        switch (verdict.action) {
        case calc::FieldAction::Own:
            break;
        case calc::FieldAction::Take:
        case calc::FieldAction::TakeAs:
            return DefSubclassProc(edit, message, static_cast<WPARAM>(verdict.character), lParam);
        case calc::FieldAction::Swallow:
            return 0;
        case calc::FieldAction::MoveFocus:
            state->hooks.moveFocus();
            return 0;
        }
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, FieldProc, 1);
        delete state;
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(memo, message, wParam, lParam) & ~DLGC_HASSETSEL;
        const auto *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE))
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return code;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(memo, MemoProc, 2);
    return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

void FilterFieldKeys(HWND edit, FieldHooks hooks)
{
    auto state = std::make_unique<FieldState>(FieldState{std::move(hooks)});
    if (SetWindowSubclass(edit, FieldProc, 1, reinterpret_cast<DWORD_PTR>(state.get())))
        state.release();
}

void MakeMemoDialogFriendly(HWND memo) { SetWindowSubclass(memo, MemoProc, 2, 0); }

}  // namespace win
