#include "windows/clipboard.h"

#include <cstring>

namespace win {

bool PutTextOnClipboard(HWND owner, std::wstring_view text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return false;
    auto *to = static_cast<wchar_t *>(GlobalLock(memory));
    std::memcpy(to, text.data(), text.size() * sizeof(wchar_t));
    to[text.size()] = L'\0';
    GlobalUnlock(memory);
    // Another program may hold the clipboard for a moment (a clipboard
    // manager reading what was just put there; under Wine, its bridge to the
    // X clipboard): a few tries before giving up.
    bool open = false;
    for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(owner)); ++attempt)
        Sleep(20);
    if (!open || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
        if (open)
            CloseClipboard();
        GlobalFree(memory);
        return false;
    }
    // The clipboard owns the memory now.
    CloseClipboard();
    return true;
}

}  // namespace win
