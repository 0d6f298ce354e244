// The key that both dialogs keep from reaching them through their read-only
// memos, where it would press a button.
#pragma once

class QKeyEvent;

// Enter on the main block or on the keypad. Modifiers are not looked at: a
// memo takes Shift+Enter just as well as Enter.
bool isEnterKey(const QKeyEvent &key);
