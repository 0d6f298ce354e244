// Texts of the error report: the message as the error box shows it, and the
// application title that captions the box.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace calc {

// The message with a full stop appended when it is not empty and its last
// byte is above 46 ('.'): a message ending in a letter or digit gets one, one
// ending in '.', '!', ')', ',', '-' or a blank does not.
//   "Floating point overflow" -> "Floating point overflow."
//   "'' is not a valid floating point value" -> "... value."
//   "Done!" -> "Done!"      "" -> ""
std::string ErrorBoxText(std::string_view message);

// The program file's name without its folder and without everything from its
// first '.', first letter in upper case and the rest in lower case (ASCII).
// Program files are lower case on Linux; the title still reads like a name.
//   "/usr/bin/tavrelo" -> "Tavrelo"     "C:\\x\\Abc_DEF.exe" -> "Abc_def"
//   "a.b.c" -> "A"
std::string ApplicationTitle(std::string_view programPath);

// An error while the windows are made comes before any window's error box
// can report it, and the program ends. Its box has this title, one OK button
// and the error's class name (KindOf), the program file's name and the
// message as the error box writes it (ErrorBoxMessage).
//   EOverflow, "/usr/bin/tavrelo"
//     -> "Exception EOverflow in module tavrelo.\nFloating point overflow."
//   EConvertError("'x' is not a valid integer value"), "C:\\T\\tavrelo.exe"
//     -> "Exception EConvertError in module tavrelo.exe.\n'x' is not a valid integer value."
inline constexpr std::string_view kStartupFailureTitle = "Application Error";
std::string StartupFailureText(const std::exception &error, std::string_view programPath);

// A pasted megabyte must not make the error box wider or taller than the
// screen, and a run of digits has no blank to wrap at: the message is kept
// to at most this many pixels (at 96 dots per inch) of one line, its middle
// giving way to an ellipsis (ElideMiddle), which the box shows on one or two
// lines.
inline constexpr int kErrorMessageWidth = 640;

// Of a long message only its two ends can fit the box, and laying out a
// megabyte only to elide its middle takes the better part of a second: the
// middle goes first, by characters, leaving this many at each end, far more
// than 640 pixels' worth, for the elision by pixels.
inline constexpr std::size_t kErrorKeptEnd = 256;

// The text the error box shows for an error's message (UTF-8), before the
// elision by pixels: ErrorBoxText's full stop; the middle of a text longer
// than 2 * kErrorKeptEnd + 1 characters replaced by "…"; and every character
// that would print nothing or change how the rest of the line reads made
// visible, because the message quotes whatever was pasted into a field. The
// C0 controls become their pictures (NUL "␀", a line break "␊"), DEL "␡";
// the C1 controls, the marks that reorder or embed right-to-left text, and
// bytes that are no UTF-8 become "�".
//   "'1\0002' is not a valid integer value" -> "'1␀2' is not a valid integer value."
//   "'\u202E12' is ..."                     -> "'�12' is ..."
std::string ErrorBoxMessage(std::string_view message);

// `text` (UTF-8) shortened in its middle so that `width` of it is at most
// maxWidth: as many characters as fit are kept, half of them from each end
// (the odd one from the start), with "…" between. A text that fits comes
// back unchanged; when not even the ellipsis with one character from each
// end fits, the result is "…" alone. `width` measures a UTF-8 text in the
// platform's font; it must not shrink when characters are added.
//   ElideMiddle("abcdefghij", 5, one pixel per character) -> "ab…ij"
std::string ElideMiddle(std::string_view text, int maxWidth, const std::function<int(std::string_view)> &width);

// The error box's one button, which closes it.
inline constexpr std::string_view kErrorBoxButton = "OK";

// The error box as every shell shows it, in UTF-8.
struct ErrorBox {
    std::string title;        // ApplicationTitle of the program file
    std::string text;         // ErrorBoxMessage, then ElideMiddle
    std::string_view button;  // kErrorBoxButton
};

// The box for an error's message: `maxWidth` is kErrorMessageWidth at the
// box's DPI, `width` measures a text in the box's font.
//   "'' is not a valid floating point value", "/usr/bin/tavrelo"
//     -> {"Tavrelo", "'' is not a valid floating point value.", "OK"}
ErrorBox ErrorBoxFor(std::string_view message, std::string_view programPath, int maxWidth,
                     const std::function<int(std::string_view)> &width);

}  // namespace calc
