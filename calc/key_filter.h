// The keystroke filter of the amount and rate fields: what a typed character
// becomes before the field takes it. It keeps letters and a second separator
// out while the user types; it does not make the text a number (the commands
// judge that).
#pragma once

#include <string_view>

namespace calc {

inline constexpr char32_t kBackspace = 8;
inline constexpr char32_t kEnter = 13;

// DopChar: "dopustimyi char", the admissible character.
// Returns the character the field is to take for the typed `key`, or 0 to
// swallow it. `text` is the field's whole text before the key (UTF-8); the
// caret and any selection are deliberately not looked at.
//  - digits, backspace and Enter pass unchanged;
//  - ',' and '.' become `separator`, but only when the text is not empty,
//    holds no separator anywhere, and ends in a digit;
//  - everything else is swallowed: letters, blanks, signs, other punctuation,
//    the separator itself when it is neither ',' nor '.', and the control
//    characters of Ctrl+C (3), Ctrl+V (22), Ctrl+X (24), Ctrl+Z (26), Esc (27).
//   DopChar('7', "")    -> '7'
//   DopChar('.', "12")  -> ',' (separator ',')
//   DopChar(',', "1,5") -> 0
//   DopChar(',', "12a") -> 0
char32_t DopChar(char32_t key, std::string_view text, char separator);

}  // namespace calc
