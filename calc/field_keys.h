// What the amount and rate fields do with a key press, decided once for both
// programs: which presses are typed characters that the filter judges, which
// are the field's own editing, and where Enter sends the focus. A program
// describes the press in these terms and does what the verdict says.
#pragma once

#include <string_view>

namespace calc {

// A key press as a window system reports it.
struct KeyPress {
    enum class Key { Other, Letter, Backspace, Escape, Enter, Tab };
    Key key = Key::Other;
    char32_t letter = 0;  // 'A'..'Z' when key is Letter
    bool ctrl = false;
    bool alt = false;     // Alt or the Windows/Meta key; not AltGr
    char32_t text = 0;    // the first character the press types, 0 for none
};

// The character a key press types, as the fields' filter judges it, or 0
// for a key that is the field's own editing and is never judged. Three kinds
// of press reach the filter: one that types a printable character (digits,
// separators, letters, signs, from the main block or the keypad), Backspace
// and Esc, and Ctrl with a letter, which types its control character (Ctrl+V
// is 22), so that the filter swallows the clipboard letters. Everything else
// types nothing printable: the arrows, Home, End, the Insert clipboard keys,
// and Delete in every form, although an X server sends Delete with the text
// "\x7f" and Windows types "\x7f" for Ctrl+Backspace.
//   {Letter 'V', ctrl}          -> 22
//   {Other, text '5'}           -> '5'
//   {Other, text 0x7f} (Delete) -> 0
//   {Backspace, ctrl}           -> 8
char32_t TypedCharacter(const KeyPress &press);

// What the field does with the press.
enum class FieldAction {
    Own,        // not judged: the field's own editing (or Tab's focus move)
    Take,       // the field takes `character`, which is what the press typed
    TakeAs,     // the field takes `character` instead of what was typed, or of
                // what the toolkit's field would do with the key by itself
    Swallow,    // nothing happens
    MoveFocus,  // Enter: the focus goes to EnterTarget(field), text selected
};

struct FieldVerdict {
    FieldAction action;
    char32_t character = 0;  // for Take and TakeAs
    friend constexpr bool operator==(FieldVerdict, FieldVerdict) = default;
};

// The verdict on a press in a field whose whole text (UTF-8) is `text`:
// Enter moves the focus, whatever the modifiers; Tab and keys that type
// nothing are the field's own; an Alt combination types nothing into a
// field; every other typed character goes through DopChar. Ctrl+Backspace
// is one Backspace, as in the classic edit field: Qt and the browsers would
// delete a word, so the field is told to take a backspace instead.
//   {Enter}, "12"         -> MoveFocus
//   {Other, '.'}, "12", ',' -> TakeAs ','
//   {Letter 'C', ctrl}, "" -> Swallow
//   {Backspace, ctrl}, "12" -> TakeAs 8
FieldVerdict JudgeFieldKey(const KeyPress &press, std::string_view text, char separator);

// An edit that reaches a field without a key press to judge: from the
// field's context menu (the toolkit's, or the browser's), a drag, or an
// on-screen keyboard that commits text.
enum class FieldEdit { InsertText, Paste, Drop, Delete, Undo, Redo };

// What the field does with such an edit. Text that a keyboard commits is
// typing, judged character by character as key presses that type them; the
// menu's commands are the field's own, unfiltered, as on the classic
// field: a paste may bring in any text, and Undo and Redo only go back and
// forth between texts the field has held. Their keys are another matter:
// Ctrl+V and Ctrl+Z type control characters, which JudgeFieldKey swallows.
enum class EditAction {
    Own,        // the field carries the edit out by itself
    JudgeEach,  // each character is judged as a key press that types it
};
constexpr EditAction JudgeFieldEdit(FieldEdit edit)
{
    return edit == FieldEdit::InsertText ? EditAction::JudgeEach : EditAction::Own;
}

// The two fields, and where Enter in each sends the focus, by the control's
// name (calc/window_layout.h): from the amount to the rate, from the rate to
// "Выделить НДС", whose next Enter runs it. A field entered so has its whole
// text selected, as after Tab.
enum class Field { Summa, Stavka };
constexpr std::string_view EnterTarget(Field field)
{
    return field == Field::Summa ? std::string_view{"edtStavka"} : std::string_view{"btnVydelit"};
}

}  // namespace calc
