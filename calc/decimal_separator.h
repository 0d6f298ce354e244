// The decimal separator: one character for the whole process, from the user's
// regional number format. The readers, the formatter and the keystroke filter
// take it as a parameter that defaults to the current value, so each call sees
// a change at once and tests can pass either separator.
#pragma once

#include <string_view>

namespace calc {

// The current separator. The first call reads the regional format.
char DecimalSeparator() noexcept;

// Replaces the current separator (tests, and ReloadDecimalSeparator).
void SetDecimalSeparator(char separator) noexcept;

// The separator of the regional number format that LC_ALL, LC_NUMERIC or LANG
// select (in that order), by SeparatorFromDecimalPoint; '.' when the format
// cannot be loaded. ru_RU.UTF-8 gives ',', en_US.UTF-8 and C give '.'.
char ReadRegionalDecimalSeparator() noexcept;

// A format's decimal point taken as the separator when it is exactly one
// character (one ASCII byte); anything else gives '.'.
//   ","  -> ','    "."  -> '.'    ",,"  -> '.'    ""  -> '.'
char SeparatorFromDecimalPoint(std::string_view decimalPoint) noexcept;

// Reads the regional format again and makes its separator current; results
// already shown and texts already typed stay as they are.
void ReloadDecimalSeparator() noexcept;

}  // namespace calc
