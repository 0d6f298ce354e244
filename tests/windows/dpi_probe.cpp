// Measures one of the running calculator's windows at its DPI, for
// tests/windows/dpi.sh: hooks the program's thread with dpi_probe_hook.dll
// (next to this program), which does the measuring inside the program, and
// prints its report. Exit code 0 when every check held, 1 when one failed,
// 2 when there was no window or no answer.
// Usage: dpi_probe WINDOW_CLASS   (TfrmGlav, TAboutCalc or TfrmHelp)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_report;
int g_failures = -1;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        g_report.assign(static_cast<const char *>(data->lpData), data->cbData);
        g_failures = static_cast<int>(data->dwData);
        PostQuitMessage(0);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    HWND window = FindWindowW(argv[1], nullptr);
    if (!window) {
        std::printf("no %ls window\n", argv[1]);
        return 2;
    }
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path);
    dll.replace(dll.find_last_of(L'\\') + 1, std::wstring::npos, L"dpi_probe_hook.dll");
    HMODULE module = LoadLibraryW(dll.c_str());
    FARPROC symbol = module ? GetProcAddress(module, "DpiProbeHook") : nullptr;
    auto *hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void *>(symbol));
    if (!hook) {
        std::printf("no DpiProbeHook in %ls\n", dll.c_str());
        return 2;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TavreloDpiProbeReceiver";
    RegisterClassW(&wc);
    HWND receiver = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

    HHOOK handle = SetWindowsHookExW(WH_GETMESSAGE, hook, module, GetWindowThreadProcessId(window, nullptr));
    if (!handle) {
        std::printf("SetWindowsHookEx failed: %lu\n", GetLastError());
        return 2;
    }
    PostMessageW(window, RegisterWindowMessageW(L"TavreloDpiProbe"), reinterpret_cast<WPARAM>(receiver), 0);
    SetTimer(receiver, 1, 15000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            break;
        DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(handle);
    if (g_failures < 0) {
        std::printf("no answer from the program\n");
        return 2;
    }
    std::fwrite(g_report.data(), 1, g_report.size(), stdout);
    return g_failures == 0 ? 0 : 1;
}
