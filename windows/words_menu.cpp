#include "windows/words_menu.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <string>

#include "calc/document_phrase.h"
#include "windows/resources/resource_ids.h"
#include "windows/wide_text.h"

namespace win {

namespace {

// The edit control's own items are its commands' messages by id, as its
// menu names them, so a chosen one is carried out by sending it.
bool IsEditCommand(UINT id)
{
    return id == EM_UNDO || id == WM_UNDO || id == WM_CUT || id == WM_COPY || id == WM_PASTE || id == WM_CLEAR
        || id == EM_SETSEL;
}

// Enabled as the edit control enables its own items: nothing that changes
// the text in a read-only box, Copy with a selection, Select All unless all
// is selected.
UINT EditItemState(HWND memo, UINT id)
{
    DWORD start = 0, end = 0;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selection = start != end;
    const bool editable = !(GetWindowLongW(memo, GWL_STYLE) & ES_READONLY);
    bool enabled = false;
    switch (id) {
    case EM_UNDO:
    case WM_UNDO:
        enabled = editable && SendMessageW(memo, EM_CANUNDO, 0, 0);
        break;
    case WM_CUT:
    case WM_CLEAR:
        enabled = editable && selection;
        break;
    case WM_COPY:
        enabled = selection;
        break;
    case WM_PASTE:
        enabled = editable && IsClipboardFormatAvailable(CF_UNICODETEXT);
        break;
    default:  // EM_SETSEL, Select All
        enabled = start != 0 || static_cast<int>(end) != GetWindowTextLengthW(memo);
        break;
    }
    return enabled ? MF_ENABLED : MF_GRAYED;
}

// Appends the edit control's items in the system's words and language: Wine
// keeps its menu in user32 as "EDITMENU", Windows as menu 1 (with items for
// right-to-left text and input methods, which a Russian box has no use for).
// Where neither is found, the same items in Wine's Russian words.
void AppendEditItems(HMENU to, HWND memo)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    HMENU system = LoadMenuW(user32, L"EDITMENU");
    if (!system)
        system = LoadMenuW(user32, MAKEINTRESOURCEW(1));
    HMENU items = system ? GetSubMenu(system, 0) : nullptr;
    const int count = items ? GetMenuItemCount(items) : 0;
    bool appended = false, separate = false;
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(items, static_cast<UINT>(i));
        wchar_t text[128]{};
        if (id == 0) {  // a separator
            separate = appended;
            continue;
        }
        if (!IsEditCommand(id) || !GetMenuStringW(items, static_cast<UINT>(i), text, 128, MF_BYPOSITION))
            continue;
        if (separate)
            AppendMenuW(to, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(to, MF_STRING | EditItemState(memo, id), id, text);
        appended = true;
        separate = false;
    }
    if (system)
        DestroyMenu(system);
    if (appended)
        return;
    static constexpr struct {
        UINT id;
        const wchar_t *text;
    } kItems[] = {{EM_UNDO, L"&Отменить"},
                  {0, nullptr},
                  {WM_CUT, L"&Вырезать"},
                  {WM_COPY, L"&Копировать"},
                  {WM_PASTE, L"Вст&авить"},
                  {WM_CLEAR, L"&Удалить"},
                  {0, nullptr},
                  {EM_SETSEL, L"Выделить в&сё"}};
    for (const auto &item : kItems) {
        if (item.id == 0)
            AppendMenuW(to, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(to, MF_STRING | EditItemState(memo, item.id), item.id, item.text);
    }
}

LRESULT CALLBACK WordsProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto *hooks = reinterpret_cast<WordsMenuHooks *>(data);
    if (message == WM_CONTEXTMENU) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) {
            // From the keyboard (Shift+F10, the menu key): at the box's
            // centre, where the edit control puts its own.
            RECT r;
            GetClientRect(memo, &r);
            at = {r.right / 2, r.bottom / 2};
            ClientToScreen(memo, &at);
        }
        if (GetFocus() != memo)
            SetFocus(memo);
        HMENU menu = CreatePopupMenu();
        const std::wstring phrase = Wide(calc::kPhraseCommand) + L"\t" + Wide(calc::kPhraseShortcut);
        AppendMenuW(menu, MF_STRING | (hooks->phraseReady() ? MF_ENABLED : MF_GRAYED), IDM_PHRASE, phrase.c_str());
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendEditItems(menu, memo);
        const UINT chosen = static_cast<UINT>(TrackPopupMenu(
            menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, memo, nullptr));
        DestroyMenu(menu);
        if (chosen == IDM_PHRASE)
            hooks->copyPhrase();
        else if (chosen == EM_SETSEL)
            SendMessageW(memo, EM_SETSEL, 0, -1);
        else if (IsEditCommand(chosen))
            SendMessageW(memo, chosen, 0, 0);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(memo, WordsProc, 3);
        delete hooks;
    }
    return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

void GiveWordsMenu(HWND memo, WordsMenuHooks hooks)
{
    auto state = std::make_unique<WordsMenuHooks>(std::move(hooks));
    if (SetWindowSubclass(memo, WordsProc, 3, reinterpret_cast<DWORD_PTR>(state.get())))
        state.release();
}

}  // namespace win
