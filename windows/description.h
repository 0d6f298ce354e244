// A control's accessible description, which Win32 controls have no text of
// their own for.
#pragma once

#include <windows.h>

#include <string_view>

namespace win {

// Gives `control` the description `text` that a screen reader adds after its
// name, by Microsoft Active Accessibility's dynamic annotation. False where
// Windows offers none (Wine answers that it is not implemented); the
// control then keeps what it had.
bool SetAccessibleDescription(HWND control, std::string_view text);

}  // namespace win
