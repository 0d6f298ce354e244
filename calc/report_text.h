// Texts of the error report: the message as the error box shows it, and the
// application title that captions the box.
#pragma once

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

}  // namespace calc
