// The one place where the core's UTF-8 texts meet the W calls' UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

// Ill-formed input becomes U+FFFD, never an error: the texts come from the
// core, from the fields, or from the system.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// A window's whole text, in UTF-8.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view utf8);

}  // namespace win
