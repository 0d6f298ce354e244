// The clipboard as a Win32 program writes it.
#pragma once

#include <windows.h>

#include <string_view>

namespace win {

// Empties the clipboard and puts `text` on it as CF_UNICODETEXT, which
// Windows offers in the other text formats to whoever asks for them (and
// Wine to the X clipboard as UTF-8). False when the clipboard could not be
// opened, which leaves it as it was, or refused the text.
bool PutTextOnClipboard(HWND owner, std::wstring_view text);

}  // namespace win
