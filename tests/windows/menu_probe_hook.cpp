// The half of win_probe.exe's "popup" that runs inside the program: Wine
// keeps a menu to the process that made it, so the items of an open context
// menu are read there. A window-procedure hook on the menu's thread, asked by
// a registered message sent to the menu's window (class #32768), reads the
// menu's items and sends them back to the probe (WM_COPYDATA) as JSON: each
// item's text, whether it is a separator, whether it is greyed, and where it
// is on the screen.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe_json.h"

namespace {

std::string Items(HWND popup, HMENU menu)
{
    std::string out = "[";
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        wchar_t text[256]{};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        RECT r{};
        GetMenuItemRect(popup, menu, static_cast<UINT>(i), &r);
        char place[96];
        std::snprintf(place, sizeof place, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
        out += i ? ",\n " : "\n ";
        out += "{\"text\": " + probe_json::quoted(text) + ", \"id\": " + std::to_string(info.wID)
            + ", \"separator\": " + ((info.fType & MFT_SEPARATOR) ? "true" : "false")
            + ", \"grayed\": " + ((info.fState & MFS_GRAYED) ? "true" : "false") + ", \"rect\": " + place + "}";
    }
    return out + "]";
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK MenuProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT ask = RegisterWindowMessageW(L"TavreloMenuProbe");
    const auto *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && sent && sent->message == ask) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(sent->hwnd, MN_GETHMENU, 0, 0));
        const std::string report = menu ? Items(sent->hwnd, menu) : "null";
        COPYDATASTRUCT data{0, static_cast<DWORD>(report.size()), const_cast<char *>(report.data())};
        SendMessageW(reinterpret_cast<HWND>(sent->wParam), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
