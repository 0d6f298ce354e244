// startup_floor.exe, the floor for bench/wine_startup.sh: the calculator's
// main window with the same controls at the same places (the Qt floor's,
// bench/startup_floor.cpp), written the plain way a Win32 program is written
// (a window class, CreateWindowEx for each control, a message loop) and with
// nothing of the calculator behind it. A start-up slower than this one is
// time the Windows program spends on its own account. The e2e probe's test
// (tests/windows/probe_check.py) reads it too, as a window whose controls
// are known.
#include <windows.h>

#include <initializer_list>

namespace {

enum : int {
    kSumId = 101,
    kRateId,
    kExtractId,
    kAddId,
    kPanelId,
    kVatWordsId,
    kSecondWordsId,
    kSumWordsId,
    kExitCommand = 201,
    kHelpCommand,
    kAboutCommand,
};

struct Place {
    const wchar_t *text;
    int x, y, width, height;
};

HFONT font;

HWND child(HWND parent, const wchar_t *cls, const wchar_t *text, DWORD style, DWORD exStyle, int id, int x, int y,
           int width, int height)
{
    HWND window
        = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

void labels(HWND parent, std::initializer_list<Place> places)
{
    for (const Place &p : places)
        child(parent, L"Static", p.text, SS_LEFT, 0, -1, p.x, p.y, p.width, p.height);
}

void build(HWND window)
{
    labels(window,
           {{L"Сумма", 26, 26, 49, 20},
            {L"руб.", 239, 26, 29, 20},
            {L"Ставка", 401, 26, 55, 20},
            {L"%", 580, 26, 14, 20}});
    child(window, L"Edit", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kSumId, 102, 26, 129, 28);
    child(window, L"Edit", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kRateId, 478, 26, 86, 28);

    HWND panel = child(window, L"Static", L"", SS_ETCHEDFRAME, 0, kPanelId, 11, 77, 804, 359);
    labels(panel,
           {{L"Сумма НДС", 9, 17, 98, 20},
            {L"", 139, 17, 6, 20},
            {L"Сумма НДС", 9, 51, 98, 20},
            {L"Сумма без НДС", 9, 145, 118, 20},
            {L"", 139, 145, 4, 20},
            {L"Без НДС прописью", 9, 179, 145, 20},
            {L"Сумма прописью", 9, 273, 127, 20}});
    int id = kVatWordsId;
    for (const int y : {51, 179, 273})
        child(panel, L"Edit", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE, id++, 154, y, 634,
              78);

    child(window, L"Button", L"Выделить НДС", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kExtractId, 60, 452, 120, 35);
    child(window, L"Button", L"Начислить НДС", WS_TABSTOP | BS_PUSHBUTTON, 0, kAddId, 188, 452, 120, 35);
}

HMENU menu()
{
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kHelpCommand, L"Помощь\tF1");
    AppendMenuW(help, MF_STRING, kAboutCommand, L"О программе\tF10");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, kExitCommand, L"Выход Ctrl+Q");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Справка");
    return bar;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        build(window);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitCommand)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = CreateFontIndirectW(&metrics.lfMessageFont);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = windowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"TavreloStartupFloor";
    RegisterClassExW(&cls);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HMENU bar = menu();
    RECT frame{0, 0, 828, 503};
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    HWND window = CreateWindowExW(0, cls.lpszClassName, L"Расчет НДС", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, bar, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(GetDlgItem(window, kSumId));

    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'Q', kExitCommand}, {FVIRTKEY, VK_F1, kHelpCommand}, {FVIRTKEY, VK_F10, kAboutCommand}};
    HACCEL accelerators = CreateAcceleratorTableW(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(window, accelerators, &message) || IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyAcceleratorTable(accelerators);
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
