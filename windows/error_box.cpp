#include "windows/error_box.h"

#include "calc/errors.h"
#include "calc/report_text.h"
#include "windows/controls.h"
#include "windows/dpi.h"
#include "windows/wide_text.h"

namespace win {

std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void ReportError(HWND owner, const std::exception &error)
{
    // A button or menu that holds the mouse would otherwise keep it while
    // the box is up.
    if (HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    HWND focus = GetFocus();

    // The message is measured in the box's own font, at the DPI that the
    // box is drawn at.
    const UINT dpi = MessageBoxDpi(owner);
    const NONCLIENTMETRICSW metrics = NonClientMetrics(dpi);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(owner);
    HGDIOBJ previous = SelectObject(dc, font);
    const auto width = [dc](std::string_view text) {
        const std::wstring wide = Wide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    const calc::ErrorBox box
        = calc::ErrorBoxFor(calc::MessageOf(error), Utf8(ProgramPath()), Scaled(calc::kErrorMessageWidth, dpi), width);
    SelectObject(dc, previous);
    ReleaseDC(owner, dc);
    DeleteObject(font);

    // The system's box writes its one button itself, in the system's
    // language: box.button is what the desktop's and the page's boxes write.
    MessageBoxW(owner, Wide(box.text).c_str(), Wide(box.title).c_str(), MB_ICONERROR | MB_OK);

    if (focus && IsWindow(focus))
        SetFocus(focus);
}

}  // namespace win
