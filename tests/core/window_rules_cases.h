// The window rules' table cases, in plain C++ so that the QtTest suites and
// the Qt-free core check (built for Windows and other processors) read the
// same rows: what a field does with each key press, and what the error box
// shows for a message.
#pragma once

// clang-format off

#include <stdexcept>
#include <string_view>

#include "calc/colours.h"
#include "calc/errors.h"
#include "calc/field_keys.h"

namespace window_rules_cases {

using calc::FieldAction;
using Key = calc::KeyPress::Key;

// Supplies rows for the key, edit, error text, startup and colour checks, each struct describing
// the table that follows it. A row starts with the name printed on failure, goes on with the
// inputs and ends with the expected result. Rows are filled by position, so moving a field means
// changing its table as well. The tables are inline constexpr, which lets several source files
// include them without duplicate definitions. Startup rows work differently: they name an error
// that ThrowStartupError() raises, and the caller must catch it before it can compare a text.
struct FieldKeyCase {
    const char *name;
    // As the rows fill it: the key, the letter for Key::Letter, Ctrl, Alt, then the character
    // typed. The character can be 0 where the platform gives no text.
    calc::KeyPress press;
    // What the field already holds before the press; it decides whether a separator may still be
    // entered.
    std::string_view text;
    char separator;
    FieldAction action;
    // For Take this is the typed character itself, for TakeAs the one that replaces it; in the
    // rows with another action it is 0.
    char32_t character;
};

// The key counts before the character: 0x7f is one backspace (TakeAs 8) with Key::Backspace but
// Own with Key::Other. Either separator character may be typed. With ',' set, '.' after "12"
// becomes ',', but in "1,5" it is swallowed because a separator is already there, and an empty
// field takes none. Other printable characters that are not digits are swallowed, while plain
// control characters are left to the field.
inline constexpr FieldKeyCase kFieldKeys[] = {
    {"Enter moves the focus",                  {Key::Enter},                         "12",  ',', FieldAction::MoveFocus, 0},
    {"Ctrl+Enter moves it too",                {Key::Enter, 0, true},                "12",  ',', FieldAction::MoveFocus, 0},
    {"Tab is the focus chain's",               {Key::Tab},                           "12",  ',', FieldAction::Own,       0},
    {"digit into empty",                       {Key::Other, 0, false, false, U'5'},  "",    ',', FieldAction::Take,      U'5'},
    {"comma after a digit",                    {Key::Other, 0, false, false, U','},  "12",  ',', FieldAction::Take,      U','},
    {"keypad full stop becomes the comma",     {Key::Other, 0, false, false, U'.'},  "12",  ',', FieldAction::TakeAs,    U','},
    {"comma becomes the full stop",            {Key::Other, 0, false, false, U','},  "7",   '.', FieldAction::TakeAs,    U'.'},
    {"separator into empty",                   {Key::Other, 0, false, false, U','},  "",    ',', FieldAction::Swallow,   0},
    {"second separator",                       {Key::Other, 0, false, false, U'.'},  "1,5", ',', FieldAction::Swallow,   0},
    {"Backspace into empty",                   {Key::Backspace, 0, false, false, 8}, "",    ',', FieldAction::Take,      8},
    // Windows types DEL for Ctrl+Backspace, and Qt's field and the browsers'
    // would delete a word: the field gets one backspace instead.
    {"Ctrl+Backspace is one backspace",        {Key::Backspace, 0, true, false, 0x7f}, "12", ',', FieldAction::TakeAs,   8},
    {"Ctrl+Backspace without text",            {Key::Backspace, 0, true, false, 0},  "12345", ',', FieldAction::TakeAs,  8},
    {"Shift+Backspace is the field's backspace", {Key::Backspace, 0, false, false, 8}, "12", ',', FieldAction::Take,     8},
    {"Esc is swallowed",                       {Key::Escape, 0, false, false, 27},   "1",   ',', FieldAction::Swallow,   0},
    {"Ctrl+C is swallowed",                    {Key::Letter, U'C', true, false, 3},  "1",   ',', FieldAction::Swallow,   0},
    {"Ctrl+V is swallowed",                    {Key::Letter, U'V', true, false, 22}, "1",   ',', FieldAction::Swallow,   0},
    {"Ctrl+X is swallowed",                    {Key::Letter, U'X', true, false, 24}, "1",   ',', FieldAction::Swallow,   0},
    {"Ctrl+Z is swallowed",                    {Key::Letter, U'Z', true, false, 26}, "1",   ',', FieldAction::Swallow,   0},
    {"Ctrl+A is swallowed",                    {Key::Letter, U'A', true, false, 1},  "1",   ',', FieldAction::Swallow,   0},
    // A platform that gives no text for Ctrl+V still gets it swallowed.
    {"Ctrl+V without text",                    {Key::Letter, U'V', true, false, 0},  "1",   ',', FieldAction::Swallow,   0},
    {"Latin letter",                           {Key::Letter, U'A', false, false, U'a'}, "1", ',', FieldAction::Swallow,  0},
    {"Cyrillic letter",                        {Key::Other, 0, false, false, 0x0436}, "1",  ',', FieldAction::Swallow,   0},
    {"minus sign",                             {Key::Other, 0, false, false, U'-'},  "",    ',', FieldAction::Swallow,   0},
    {"blank",                                  {Key::Other, 0, false, false, U' '},  "1",   ',', FieldAction::Swallow,   0},
    {"Alt with a digit types nothing",         {Key::Other, 0, false, true, U'5'},   "1",   ',', FieldAction::Swallow,   0},
    // X11 sends Delete with the text DEL; the field deletes by itself.
    {"Delete on X11",                          {Key::Other, 0, false, false, 0x7f},  "12",  ',', FieldAction::Own,       0},
    {"Shift+Delete, Ctrl+Insert, arrows",      {Key::Other, 0, false, false, 0},     "12",  ',', FieldAction::Own,       0},
    {"a C1 control",                           {Key::Other, 0, false, false, 0x85},  "12",  ',', FieldAction::Own,       0},
};

struct FieldEditCase {
    const char *name;
    calc::FieldEdit edit;
    calc::EditAction action;
};

// Only inserted text is judged; the other five edits are Own. A paste from the menu thus differs
// from Ctrl+V, which kFieldKeys expects to be swallowed.
inline constexpr FieldEditCase kFieldEdits[] = {
    {"committed text is judged",  calc::FieldEdit::InsertText, calc::EditAction::JudgeEach},
    {"paste from the menu",       calc::FieldEdit::Paste,      calc::EditAction::Own},
    {"a drop",                    calc::FieldEdit::Drop,       calc::EditAction::Own},
    {"delete from the menu",      calc::FieldEdit::Delete,     calc::EditAction::Own},
    {"undo from the menu",        calc::FieldEdit::Undo,       calc::EditAction::Own},
    {"redo from the menu",        calc::FieldEdit::Redo,       calc::EditAction::Own},
};

struct ErrorTextCase {
    const char *name;
    // A string_view carries its own length, so a message may contain NUL and still be compared to
    // its end.
    std::string_view message;
    std::string_view shown;
};

using namespace std::string_view_literals;

// The sv suffix counts the characters after a NUL, which a conversion from const char* would lose.
// The NUL row splits its literal so that \0 and the following 2 are not read as one octal escape.
// A full stop follows a final letter, but not a final full stop or quote. Control characters below
// 0x20 map to U+2400 plus their code, so line feed (10) becomes U+240A. Direction marks, C1
// controls and bytes that are not UTF-8 become U+FFFD, one for each bad byte: C0 AF gives two.
inline constexpr ErrorTextCase kErrorTexts[] = {
    {"full stop added",          "Floating point overflow"sv,                "Floating point overflow."sv},
    {"quoted empty text",        "'' is not a valid floating point value"sv, "'' is not a valid floating point value."sv},
    {"no second full stop",      "Done."sv,                                  "Done."sv},
    {"NUL shown",                "'1\0"  "2' is not a valid integer value"sv, "'1␀2' is not a valid integer value."sv},
    {"line break shown",         "'1\n2'"sv,                                 "'1␊2'"sv},
    {"tab shown",                "'1\t2'"sv,                                 "'1␉2'"sv},
    {"DEL shown",                "'\x7f'"sv,                                 "'␡'"sv},
    {"right-to-left override",   "'\u202E12' x"sv,                           "'�12' x."sv},
    {"isolate mark",             "'\u2066' x"sv,                             "'�' x."sv},
    {"C1 control",               "'\u0085' x"sv,                             "'�' x."sv},
    {"byte that is no UTF-8",    "'\xFF' x"sv,                               "'�' x."sv},
    {"overlong slash",           "'\xC0\xAF' x"sv,                           "'��' x."sv},
    {"Cyrillic kept",            "'ж' x"sv,                                  "'ж' x."sv},
};

// An error while the windows are made, by the kind thrown.
enum class StartupError { Overflow, ConvertError, Foreign };

// Leaves by an exception on every path, so code after a call runs only in a handler.
inline void ThrowStartupError(StartupError which, const char *message)
{
    // EOverflow is built without a message, so the row's message is ignored and the expected text
    // comes from the class itself.
    if (which == StartupError::Overflow)
        throw calc::EOverflow();
    if (which == StartupError::ConvertError)
        throw calc::EConvertError(message);
    // Takes whatever the tests above did not, so a new StartupError value would be thrown as a
    // foreign error until it has a test of its own.
    throw std::runtime_error(message);
}

struct StartupFailureCase {
    const char *name;
    StartupError error;
    const char *message;  // for the errors that take one
    // May be a full path with either kind of slash or a bare file name; the expected text uses
    // only the last part.
    std::string_view programPath;
    std::string_view text;
};

// The module is what follows the last slash or backslash, with .exe kept. A std::runtime_error is
// reported under the name std::exception, while the core's errors keep their own kind. The second
// line follows the error box rules: a full stop is added and \x01 becomes U+2401. That literal is
// split because f is a hexadecimal digit and would otherwise join the escape.
inline constexpr StartupFailureCase kStartupFailures[] = {
    {"core error, Linux path",     StartupError::Overflow,     "",  "/usr/bin/tavrelo"sv,
     "Exception EOverflow in module tavrelo.\nFloating point overflow."sv},
    {"core error, Windows path",   StartupError::ConvertError, "'x' is not a valid integer value",
     "C:\\Program Files\\Tavrelo\\tavrelo.exe"sv,
     "Exception EConvertError in module tavrelo.exe.\n'x' is not a valid integer value."sv},
    {"an error from outside",      StartupError::Foreign,      "RegisterClassEx TfrmGlav failed", "tavrelo.exe"sv,
     "Exception std::exception in module tavrelo.exe.\nRegisterClassEx TfrmGlav failed."sv},
    {"a control character shown",  StartupError::Foreign,      "no\x01" "font", "/usr/bin/tavrelo"sv,
     "Exception std::exception in module tavrelo.\nno\u2401font."sv},
};

struct ContrastCase {
    const char *name;
    calc::ui::Rgb a, b;
    double ratio;  // to 0.005
};

// The ratio is that of WCAG: the lighter luminance plus 0.05 over the darker plus 0.05. Black on
// white gives 1.05 / 0.05 = 21. Silver has a luminance of about 0.527, so against black it gives
// 0.577 / 0.05 = 11.54, whichever colour comes first.
inline constexpr ContrastCase kContrasts[] = {
    {"black on white",              {0, 0, 0},       {255, 255, 255}, 21.0},
    {"the same colour",             {192, 192, 192}, {192, 192, 192}, 1.0},
    {"navy on silver",              {0, 0, 128},     {192, 192, 192}, 8.80},
    {"black on silver",             {0, 0, 0},       {192, 192, 192}, 11.54},
    {"order does not matter",       {192, 192, 192}, {0, 0, 0},       11.54},
    {"light grey on silver",        {239, 240, 241}, {192, 192, 192}, 1.5945},
};

struct ReadableCase {
    const char *name;
    // All three have the same type, so a swapped pair would compile; ReadableOn takes the
    // background first.
    calc::ui::Rgb background, wanted, chosen;
};

// The wanted colour stays if it contrasts enough with the background; otherwise black or white
// replaces it. On 0x80 grey (luminance about 0.216) white reaches only 1.05 / 0.266, about 3.95,
// below the 4.5 of AA, while black reaches 0.266 / 0.05, about 5.3, and is chosen.
inline constexpr ReadableCase kReadable[] = {
    {"wanted reads: kept",                 {0x32, 0x32, 0x32}, {0xf0, 0xf0, 0xf0}, {0xf0, 0xf0, 0xf0}},
    {"light on the pale tooltip: black",   {0xff, 0xff, 0xdc}, {0xf0, 0xf0, 0xf0}, {0, 0, 0}},
    {"white on mid grey: black",           {0x80, 0x80, 0x80}, {0xff, 0xff, 0xff}, {0, 0, 0}},
    {"black on dark grey: white",          {0x40, 0x40, 0x40}, {0, 0, 0},          {0xff, 0xff, 0xff}},
    // Just below AA is not enough.
    {"navy on dark grey: white",           {0x55, 0x55, 0x55}, {0, 0, 0x80},       {0xff, 0xff, 0xff}},
};

}  // namespace window_rules_cases
// clang-format on
