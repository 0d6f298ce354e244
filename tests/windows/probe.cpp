// win_probe.exe: reads what a Win32 program's windows show, for the tests
// that drive the program under Wine (tests/e2e/driver.py --platform wine).
// It runs in the same Wine prefix as the program and asks USER itself: the
// rectangles, the enabled and visible states, the focused control of the
// window's thread, and every control's id, class, text and style bits.
//
// Usage:
//   win_probe window TITLE         one top-level window and its controls, as JSON
//   win_probe window --class NAME  the same, found by window class
//   win_probe tops TITLE           every top-level window of the process that
//                                  owns the window TITLE (a message box too)
//   win_probe close TITLE          posts WM_CLOSE to the window
//   win_probe popup TITLE          the items of the open context menu of the
//                                  process that owns the window TITLE, as
//                                  JSON, read inside that process by
//                                  menu_probe_hook.dll (next to the probe)
//   win_probe settext HWND TEXT [CARET]  puts a text into an edit control
//                                  (WM_SETTEXT, no keystroke) and the caret at
//                                  CARET (default: the end)
//   win_probe sdecimal TEXT        sets HKCU\Control Panel\International sDecimal
//   win_probe settingchange        broadcasts WM_SETTINGCHANGE "intl" (what the
//                                  Regional Settings do after a change)
// Text is printed in UTF-8. Exit code 0; 1 when the window is not there; 2
// on a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "probe_json.h"

namespace {

using probe_json::quoted;
using probe_json::utf8;

std::string number(long long value) { return std::to_string(value); }

std::string boolean(bool value) { return value ? "true" : "false"; }

std::string rect(const RECT &r)
{
    char text[64];
    std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string handle(HWND window)
{
    char text[24];
    std::snprintf(text, sizeof text, "\"0x%llx\"", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT, which other processes' edit controls answer (GetWindowText
// gives only captions across processes); a hung program must not hang the
// probe.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return {};
    text.resize(copied);
    return text;
}

RECT clientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    OffsetRect(&client, corner.x, corner.y);
    return client;
}

// The style bits a test looks at, by name, for the control's class.
std::string styleNames(HWND window, const std::wstring &cls)
{
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::vector<const char *> names;
    if (style & WS_TABSTOP)
        names.push_back("tabstop");
    if (style & WS_GROUP)
        names.push_back("group");
    if (style & WS_BORDER)
        names.push_back("border");
    if (style & WS_VSCROLL)
        names.push_back("vscroll");
    if (style & WS_HSCROLL)
        names.push_back("hscroll");
    if (lstrcmpiW(cls.c_str(), L"Edit") == 0) {
        if (style & ES_MULTILINE)
            names.push_back("multiline");
        if (style & ES_READONLY)
            names.push_back("readonly");
        if (style & ES_AUTOHSCROLL)
            names.push_back("autohscroll");
        if (style & ES_NUMBER)
            names.push_back("number");
    } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            names.push_back("default");
    } else if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_ETCHEDFRAME || type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME)
            names.push_back("frame");
        if (style & SS_SUNKEN)
            names.push_back("sunken");
    }
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        names.push_back("clientedge");
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        out += i ? ", \"" : "\"";
        out += names[i];
        out += '"';
    }
    return out + "]";
}

std::string control(HWND window)
{
    const std::wstring cls = className(window);
    std::string out = "{\"hwnd\": " + handle(window) + ", \"id\": " + number(GetDlgCtrlID(window))
        + ", \"class\": " + quoted(cls) + ", \"text\": " + quoted(textOf(window));
    RECT r{};
    GetWindowRect(window, &r);
    out += ", \"rect\": " + rect(r) + ", \"visible\": " + boolean(IsWindowVisible(window))
        + ", \"enabled\": " + boolean(IsWindowEnabled(window)) + ", \"style\": " + styleNames(window, cls);
    char bits[40];
    std::snprintf(bits, sizeof bits, ", \"style_bits\": \"0x%08lx\"",
                  static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
    out += bits;
    if (lstrcmpiW(cls.c_str(), L"Edit") == 0) {
        DWORD_PTR selection = 0;
        SendMessageTimeoutW(window, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selection);
        out += ", \"selection\": [" + number(LOWORD(selection)) + ", " + number(HIWORD(selection)) + "]";
    }
    return out + "}";
}

// The focused control and the active window of the window's thread: the
// keyboard goes there.
std::string focusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return "null";
    std::string out = "{\"active\": " + handle(info.hwndActive);
    if (info.hwndFocus) {
        out += ", \"hwnd\": " + handle(info.hwndFocus) + ", \"id\": " + number(GetDlgCtrlID(info.hwndFocus))
            + ", \"class\": " + quoted(className(info.hwndFocus)) + ", \"text\": " + quoted(textOf(info.hwndFocus));
    }
    return out + "}";
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

// Every generation (EnumChildWindows): a control inside a panel names the
// panel as its parent.
std::string children(HWND window)
{
    std::vector<HWND> all;
    EnumChildWindows(window, collectWindow, reinterpret_cast<LPARAM>(&all));
    std::string out = "[";
    bool first = true;
    for (HWND child : all) {
        std::string entry = control(child);
        entry.pop_back();
        out += first ? "\n    " : ",\n    ";
        out += entry + ", \"parent\": " + handle(GetParent(child)) + "}";
        first = false;
    }
    return out + "]";
}

// The menu bar's items. Wine 8 keeps a menu in the process that made it:
// another process gets the handle (so "has_menu") but no items (null).
std::string menuOf(HWND window)
{
    HMENU menu = GetMenu(window);
    const int count = menu ? GetMenuItemCount(menu) : 0;
    if (count <= 0)
        return "null";
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        out += i ? ", " : "";
        out += quoted(text);
    }
    return out + "]";
}

std::string window(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return "{\"hwnd\": " + handle(window) + ", \"pid\": " + number(pid) + ", \"title\": " + quoted(textOf(window))
        + ", \"class\": " + quoted(className(window)) + ", \"rect\": " + rect(outer)
        + ", \"client\": " + rect(clientOnScreen(window)) + ", \"visible\": " + boolean(IsWindowVisible(window))
        + ", \"enabled\": " + boolean(IsWindowEnabled(window)) + ", \"foreground\": "
        + boolean(GetForegroundWindow() == window) + ", \"owner\": " + handle(GetWindow(window, GW_OWNER))
        + ", \"focus\": " + focusOf(window) + ", \"has_menu\": " + boolean(GetMenu(window) != nullptr)
        + ", \"menu\": " + menuOf(window) + ",\n  \"children\": " + children(window) + "}";
}

std::string screen()
{
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return "{\"width\": " + number(GetSystemMetrics(SM_CXSCREEN)) + ", \"height\": "
        + number(GetSystemMetrics(SM_CYSCREEN)) + ", \"work\": " + rect(work) + ", \"dpi\": " + number(dpi) + "}";
}

// The titles are Russian: main's argv would hold them in the ANSI code
// page, which need not have the letters.
std::vector<std::wstring> arguments()
{
    int count = 0;
    LPWSTR *list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(list[i]);
    LocalFree(list);
    return out;
}

HWND findTop(const std::vector<std::wstring> &args, size_t at)
{
    if (args.size() > at + 1 && args[at] == L"--class")
        return FindWindowW(args[at + 1].c_str(), nullptr);
    return args.size() > at ? FindWindowW(nullptr, args[at].c_str()) : nullptr;
}

void print(const std::string &text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string g_popupItems;

LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        g_popupItems.assign(static_cast<const char *>(data->lpData), data->cbData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The open context menu's items, asked of its own thread through the hook:
// 0 with the JSON printed, 1 when no menu of the process is open, 2 when the
// hook could not be placed or did not answer.
int popup(HWND top)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    std::vector<HWND> all;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&all));
    HWND menu = nullptr;
    for (HWND candidate : all) {
        DWORD owner = 0;
        GetWindowThreadProcessId(candidate, &owner);
        if (owner == pid && IsWindowVisible(candidate) && className(candidate) == L"#32768")
            menu = candidate;
    }
    if (!menu) {
        print("null\n");
        return 1;
    }
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path);
    dll.replace(dll.find_last_of(L'\\') + 1, std::wstring::npos, L"menu_probe_hook.dll");
    HMODULE module = LoadLibraryW(dll.c_str());
    FARPROC symbol = module ? GetProcAddress(module, "MenuProbeHook") : nullptr;
    auto *hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void *>(symbol));
    if (!hook)
        return 2;
    WNDCLASSW wc{};
    wc.lpfnWndProc = receiverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TavreloMenuProbeReceiver";
    RegisterClassW(&wc);
    HWND receiver = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    HHOOK handle = SetWindowsHookExW(WH_CALLWNDPROC, hook, module, GetWindowThreadProcessId(menu, nullptr));
    if (!handle)
        return 2;
    // A sent message: the menu's own loop hands it to the menu's window while
    // the menu is open, and the answer comes back while this call waits.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(menu, RegisterWindowMessageW(L"TavreloMenuProbe"), reinterpret_cast<WPARAM>(receiver), 0,
                        SMTO_ABORTIFHUNG, 10000, &result);
    UnhookWindowsHookEx(handle);
    if (g_popupItems.empty())
        return 2;
    print(g_popupItems + "\n");
    return 0;
}

int usage()
{
    std::fputs("usage: win_probe window TITLE | window --class NAME | tops TITLE | close TITLE | popup TITLE\n"
               "       | settext HWND TEXT [CARET] | sdecimal TEXT | settingchange\n",
               stderr);
    return 2;
}

}  // namespace

int main()
{
    const std::vector<std::wstring> args = arguments();
    if (args.size() < 2)
        return usage();
    const std::wstring &command = args[1];

    if (command == L"window" || command == L"tops" || command == L"close" || command == L"popup") {
        HWND top = findTop(args, 2);
        if (!top) {
            print("null\n");
            return 1;
        }
        if (command == L"close")
            return PostMessageW(top, WM_CLOSE, 0, 0) ? 0 : 1;
        if (command == L"popup")
            return popup(top);
        if (command == L"window") {
            print("{\"screen\": " + screen() + ",\n \"window\": " + window(top) + "}\n");
            return 0;
        }
        DWORD pid = 0;
        GetWindowThreadProcessId(top, &pid);
        std::vector<HWND> all;
        EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&all));
        std::string out = "[";
        bool first = true;
        for (HWND candidate : all) {
            DWORD owner = 0;
            GetWindowThreadProcessId(candidate, &owner);
            if (owner != pid || !IsWindowVisible(candidate))
                continue;
            out += first ? "\n " : ",\n ";
            out += window(candidate);
            first = false;
        }
        print(out + "]\n");
        return 0;
    }
    if (command == L"settext" && (args.size() == 4 || args.size() == 5)) {
        HWND control = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(args[2].c_str(), nullptr, 0)));
        if (!IsWindow(control))
            return 1;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[3].c_str()), SMTO_ABORTIFHUNG,
                                 2000, &result))
            return 1;
        const WPARAM caret = args.size() == 5 ? std::wcstoul(args[4].c_str(), nullptr, 10) : args[3].size();
        SendMessageTimeoutW(control, EM_SETSEL, caret, static_cast<LPARAM>(caret), SMTO_ABORTIFHUNG, 2000, &result);
        return 0;
    }
    if (command == L"sdecimal" && args.size() == 3) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return 1;
        const std::wstring &value = args[2];
        const LONG status = RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? 0 : 1;
    }
    if (command == L"settingchange" && args.size() == 2) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                            5000, &result);
        return 0;
    }
    return usage();
}
