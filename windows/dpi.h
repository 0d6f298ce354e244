// The DPI that the windows are laid out for, from Windows 7 to 11 with one
// program. Windows 10 1607 gives each window a DPI of its own and frames it
// for that DPI; Windows 8.1 gives each screen one, which a per-monitor aware
// program is told of; Windows 7 and 8 have one DPI for the whole session,
// the screen's device context's. The functions a newer system adds are
// looked up when first needed, never imported: an import that Windows lacks
// keeps the program from starting at all.
#pragma once

#include <windows.h>

namespace win {

// The DPI that the window's contents are laid out for: the window's own
// (Windows 10 1607 and later), its screen's (8.1 and 10 before 1607), or the
// session's (7 and 8).
UINT WindowDpi(HWND window);

// The DPI that a message box owned by `owner` is drawn at, and the metrics
// (its font) that go with it: the owner's where Windows gives each window a
// DPI, else the session's, the one Windows draws its own dialogs at there.
UINT MessageBoxDpi(HWND owner);
NONCLIENTMETRICSW NonClientMetrics(UINT dpi);

// The outer rectangle of a window whose client area is `client`, with its
// frame for `dpi`; before 1607 Windows draws every frame at the session's
// DPI, so that is the one it is measured for there.
RECT OuterRect(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi);

}  // namespace win
