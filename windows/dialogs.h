// The About and Help windows: made hidden when first asked for, shown modally
// over the main window as often as asked, and keeping their place, size, focus and
// memo state between showings.
#pragma once

#include <windows.h>

#include "windows/controls.h"

namespace win {

// The modal results.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

class ModalWindow {
public:
    ModalWindow() = default;
    ModalWindow(const ModalWindow &) = delete;
    ModalWindow &operator=(const ModalWindow &) = delete;
    virtual ~ModalWindow() = default;

    // Disables the owner, shows the window and runs its events until a
    // result is set; hides it and gives the owner back its activation (and
    // so its focus). A WM_QUIT met meanwhile ends it with Cancel and is
    // posted again for the outer loop.
    int ShowModal();

    HWND hwnd() const { return hwnd_; }

    // The window procedure of both classes.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void BeforeShowing() {}
    virtual void Relayout(UINT dpi) = 0;
    virtual HBRUSH Colours(HWND control, HDC dc) = 0;
    void Close(int result) { result_ = result; }
    void Create(HWND owner, const wchar_t *className, std::string_view caption, DWORD style, DWORD exStyle,
                HBRUSH background);

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    Form form_;
    HWND focus_ = nullptr;  // the control that had the focus when last hidden
    int result_ = 0;
};

class AboutWindow final : public ModalWindow {
public:
    explicit AboutWindow(HWND owner);
    ~AboutWindow() override;

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeforeShowing() override;
    void Relayout(UINT dpi) override;
    HBRUSH Colours(HWND control, HDC dc) override;

    bool placed_ = false;
    HBITMAP picture_ = nullptr;
    PanelLook panelLook_{};
};

class HelpWindow final : public ModalWindow {
public:
    explicit HelpWindow(HWND owner);
    ~HelpWindow() override;

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeforeShowing() override;
    void Relayout(UINT dpi) override;
    HBRUSH Colours(HWND control, HDC dc) override;
    void UpdateScrollBars();
    void ScrollTo(int bar, int position);

    bool sized_ = false;
    HBRUSH silver_ = nullptr;
    POINT scroll_{0, 0};
};

// Registers the two windows' classes.
void RegisterDialogClasses(HINSTANCE instance);

}  // namespace win
