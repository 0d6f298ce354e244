// Reads the running calculator's window for tests/windows/smoke.sh: prints
// its caption, whether it is the foreground window, and every control's class
// and text, one per line, in z-order; and checks the
// menu and the phrase shortcut in the program file's resources against the
// core's texts, of which tavrelo.rc holds a copy. Exit code 0 when the window
// was found and both match.
// Usage: smoke_probe TAVRELO_EXE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calc/document_phrase.h"
#include "calc/window_layout.h"
#include "windows/resources/resource_ids.h"
#include "windows/wide_text.h"

namespace {

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    wchar_t cls[64]{};
    GetClassNameW(child, cls, 64);
    // Another process's edit control answers WM_GETTEXT only.
    std::wstring text(static_cast<std::size_t>(SendMessageW(child, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    std::printf("%s|%s|%s\n", win::Utf8(cls).c_str(), IsWindowVisible(child) ? "shown" : "hidden",
                win::Utf8(text).c_str());
    return TRUE;
}

std::string MenuText(HMENU menu, UINT position)
{
    wchar_t text[128]{};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return win::Utf8(text);
}

bool Expect(const std::string &got, const std::string &want, const char *what = "menu")
{
    if (got == want)
        return true;
    std::printf("%s: got \"%s\", want \"%s\"\n", what, got.c_str(), want.c_str());
    return false;
}

// The keys of every accelerator for `command`, written as the core writes a
// shortcut ("Ctrl+Shift+C"), one per line.
std::string AcceleratorKeys(HACCEL table, WORD command)
{
    const int count = table ? CopyAcceleratorTableW(table, nullptr, 0) : 0;
    std::string keys;
    if (count <= 0)
        return keys;
    std::vector<ACCEL> entries(static_cast<std::size_t>(count));
    CopyAcceleratorTableW(table, entries.data(), count);
    for (const ACCEL &a : entries) {
        if (a.cmd != command)
            continue;
        if (!keys.empty())
            keys += "\n";
        keys += std::string(a.fVirt & FCONTROL ? "Ctrl+" : "") + (a.fVirt & FSHIFT ? "Shift+" : "")
            + (a.fVirt & FALT ? "Alt+" : "");
        if ((a.fVirt & FVIRTKEY) && ((a.key >= 'A' && a.key <= 'Z') || (a.key >= '0' && a.key <= '9')))
            keys += static_cast<char>(a.key);
        else
            keys += "key " + std::to_string(a.key) + (a.fVirt & FVIRTKEY ? "" : " (a character)");
    }
    return keys;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    HWND window = FindWindowW(L"TfrmGlav", nullptr);
    if (!window) {
        std::printf("no TfrmGlav window\n");
        return 2;
    }
    std::printf("caption|%s\n", win::WindowTextUtf8(window).c_str());
    // The X server's active window is not yet Wine's foreground window: keys
    // typed in between are lost.
    std::printf("foreground|%s\n", GetForegroundWindow() == window ? "yes" : "no");
    EnumChildWindows(window, PrintChild, 0);

    using namespace calc::ui;
    // Wine keeps a menu to its process: the resource is read instead.
    HMODULE program = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HMENU bar = program ? LoadMenuW(program, MAKEINTRESOURCEW(IDR_MAINMENU)) : nullptr;
    if (!bar) {
        std::printf("no menu in the program file\n");
        return 1;
    }
    HMENU reference = GetSubMenu(bar, 1);
    // The core gives the access key's place in UTF-8 bytes.
    std::wstring exitWide = win::Wide(kMenuExit);
    exitWide.insert(win::Wide(kMenuExit.substr(0, kMenuExitAccessKeyAt)).size(), L"&");
    const std::string exit = win::Utf8(exitWide);
    bool ok = Expect(MenuText(bar, 0), exit);
    ok = Expect(MenuText(bar, 1), std::string(kMenuReference)) && ok;
    ok = Expect(MenuText(reference, 0), std::string(kMenuHelp) + "\t" + std::string(kMenuHelpKey)) && ok;
    ok = Expect(MenuText(reference, 1), std::string(kMenuAbout) + "\t" + std::string(kMenuAboutKey)) && ok;
    HACCEL accelerators = LoadAcceleratorsW(program, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ok = Expect(AcceleratorKeys(accelerators, IDM_PHRASE), std::string(calc::kPhraseShortcut), "phrase shortcut") && ok;
    return ok ? 0 : 1;
}
