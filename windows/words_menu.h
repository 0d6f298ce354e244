// The words boxes' context menu: the command that copies the phrase for
// documents first, then the edit control's own items, which the control
// would otherwise show by itself.
#pragma once

#include <windows.h>

#include <functional>

namespace win {

struct WordsMenuHooks {
    std::function<bool()> phraseReady;  // the phrase command is enabled
    std::function<void()> copyPhrase;
};

// Subclasses the read-only `memo`; the hooks live as long as the control.
void GiveWordsMenu(HWND memo, WordsMenuHooks hooks);

}  // namespace win
