// The error box: an error's message as the core words and shortens it, in
// the system's message box, owned by the window the user was working in.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace win {

// The program file's whole path, which the start-up failure box names.
std::wstring ProgramPath();

// Shows the box and returns when it is closed, with the focus back on the
// control that had it.
void ReportError(HWND owner, const std::exception &error);

}  // namespace win
