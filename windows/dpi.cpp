#include "windows/dpi.h"

#include <string>

namespace win {

namespace {

// The test build that finds none of the newer functions, and so runs as on
// Windows 7 wherever it runs.
#ifdef TAVRELO_AS_ON_WINDOWS_7
constexpr bool kLookUp = false;
#else
constexpr bool kLookUp = true;
#endif

// A DLL of Windows' own, from the system folder by its full path: never one
// of the same name in the program's folder or the current one.
HMODULE SystemDll(const wchar_t *name)
{
    if (HMODULE loaded = GetModuleHandleW(name))
        return loaded;
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

template <typename Function>
Function Find(HMODULE dll, const char *name)
{
    if (!dll)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(dll, name)));
}

// What Windows 10 1607 adds to user32, each function declared here once.
using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
using GetDpiForSystemFn = UINT(WINAPI *)();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI *)(UINT, UINT, void *, UINT, UINT);
// What Windows 8.1 adds to shcore (MONITOR_DPI_TYPE is an int there).
using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

struct User32 {
    HMODULE dll = kLookUp ? SystemDll(L"user32.dll") : nullptr;
    GetDpiForWindowFn getDpiForWindow = Find<GetDpiForWindowFn>(dll, "GetDpiForWindow");
    GetDpiForSystemFn getDpiForSystem = Find<GetDpiForSystemFn>(dll, "GetDpiForSystem");
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi
        = Find<AdjustWindowRectExForDpiFn>(dll, "AdjustWindowRectExForDpi");
    SystemParametersInfoForDpiFn systemParametersInfoForDpi
        = Find<SystemParametersInfoForDpiFn>(dll, "SystemParametersInfoForDpi");
};

const User32 &Newer()
{
    static const User32 user32;
    return user32;
}

// Loaded only where user32 has no GetDpiForWindow: on Windows 10 1607 and
// later the program never loads shcore.
GetDpiForMonitorFn GetDpiForMonitorFunction()
{
    static const GetDpiForMonitorFn function
        = Find<GetDpiForMonitorFn>(kLookUp ? SystemDll(L"shcore.dll") : nullptr, "GetDpiForMonitor");
    return function;
}

// The session's DPI: the one Windows 7 and 8 lay every program out at,
// fixed until the user signs in again.
UINT SessionDpi()
{
    if (const auto getDpiForSystem = Newer().getDpiForSystem)
        return getDpiForSystem();
    static const UINT dpi = [] {
        HDC screen = GetDC(nullptr);
        const int pixels = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen)
            ReleaseDC(nullptr, screen);
        return pixels > 0 ? static_cast<UINT>(pixels) : 96u;
    }();
    return dpi;
}

}  // namespace

UINT WindowDpi(HWND window)
{
    if (const auto getDpiForWindow = Newer().getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        return dpi ? dpi : SessionDpi();
    }
    // A per-monitor aware program is told its screen's; a system aware one
    // the session's.
    if (const auto getDpiForMonitor = GetDpiForMonitorFunction()) {
        UINT x = 0, y = 0;
        if (getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y) == S_OK
            && y > 0)
            return y;
    }
    return SessionDpi();
}

UINT MessageBoxDpi(HWND owner)
{
    const auto getDpiForWindow = Newer().getDpiForWindow;
    const UINT dpi = owner && getDpiForWindow ? getDpiForWindow(owner) : 0;
    return dpi ? dpi : SessionDpi();
}

NONCLIENTMETRICSW NonClientMetrics(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (const auto forDpi = Newer().systemParametersInfoForDpi)
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    else
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

RECT OuterRect(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi)
{
    if (const auto forDpi = Newer().adjustWindowRectExForDpi)
        forDpi(&client, style, menu, exStyle, dpi);
    else
        AdjustWindowRectEx(&client, style, menu, exStyle);
    return client;
}

}  // namespace win
