// The main window TfrmGlav: the fields, the two commands' buttons, the result
// panel and the menu bar, all texts and places from the core.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "calc/vat.h"
#include "windows/controls.h"
#include "windows/dialogs.h"

namespace win {

class MainWindow {
public:
    // Registers the class and makes the window with its controls and the
    // two hidden dialogs; throws calc::Exception when Windows refuses.
    explicit MainWindow(HINSTANCE instance);
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;
    ~MainWindow();

    // Centres the window on the primary screen's work area and shows it.
    void Show(int showCommand);

    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Relayout(UINT dpi);
    void RunCommand(calc::VatCommand command);
    void CopyPhrase();
    HBRUSH Colours(HWND control, HDC dc);

    HWND hwnd_ = nullptr;
    Form form_;
    HBRUSH silver_ = nullptr;
    PanelLook panelLook_{};
    HWND focus_ = nullptr;  // the control that had the focus when the window was last active
    char separator_ = '.';
    // The last successful command's phrase for documents; empty before the
    // first and after one out of the exact range, when there is none to copy.
    std::string phrase_;
    UINT taskbarCreated_ = 0;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<HelpWindow> help_;
};

}  // namespace win
