// The decimal separator is one character that the program takes from the
// user's regional number format and passes to every reader, writer and
// filter here; nothing in the core keeps one of its own.
#pragma once

#include <string_view>

namespace calc {

// A format's decimal point taken as the separator when it is exactly one
// character (one ASCII byte); anything else gives '.'.
//   ","  -> ','    "."  -> '.'    ",,"  -> '.'    ""  -> '.'
//   "\xAB" (one byte of another code page) -> '.'
char SeparatorFromDecimalPoint(std::string_view decimalPoint) noexcept;

}  // namespace calc
