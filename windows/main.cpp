// tavrelo.exe: the calculator's Win32 program.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>
#include <string>

#include "calc/report_text.h"
#include "windows/error_box.h"
#include "windows/main_window.h"
#include "windows/resources/resource_ids.h"
#include "windows/wide_text.h"

namespace {

// A failure before the event loop runs, then exit code 1.
int StartupFailure(const std::exception &error)
{
    MessageBoxW(nullptr, win::Wide(calc::StartupFailureText(error, win::Utf8(win::ProgramPath()))).c_str(),
                win::Wide(calc::kStartupFailureTitle).c_str(), MB_ICONERROR | MB_OK);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::unique_ptr<win::MainWindow> window;
    try {
        window = std::make_unique<win::MainWindow>(instance);
    } catch (const std::exception &error) {
        return StartupFailure(error);
    }
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    window->Show(showCommand);

    // The accelerators first (F1, F10, Ctrl+Q, taken when the key goes down,
    // so no character of them reaches a field), then the dialog keys (Tab,
    // Shift+Tab, Enter, Esc). A modal window runs a loop of its own, without
    // the accelerators.
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        if (TranslateAcceleratorW(window->hwnd(), accelerators, &msg))
            continue;
        if (IsDialogMessageW(window->hwnd(), &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}
