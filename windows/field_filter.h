// The amount and rate fields' keystrokes, judged by the core: each edit
// control is subclassed to hand its typed characters to calc::JudgeFieldKey
// and do what the verdict says.
#pragma once

#include <windows.h>

#include <functional>

#include "calc/field_keys.h"

namespace win {

struct FieldHooks {
    calc::Field field;
    std::function<char()> separator;      // the current one, read at each key
    std::function<void()> moveFocus;      // Enter: to the core's EnterTarget
};

// Subclasses `edit`; the hooks live as long as the control.
void FilterFieldKeys(HWND edit, FieldHooks hooks);

// A read-only memo in a window driven by IsDialogMessage: Tab and Esc are the
// window's (the next control; the dialogs' Cancel), Enter is the memo's own,
// and entering it by Tab does not select its text as it does a field's.
void MakeMemoDialogFriendly(HWND memo);

}  // namespace win
