#include "calc/decimal_separator.h"

namespace calc {

char SeparatorFromDecimalPoint(std::string_view decimalPoint) noexcept
{
    // A byte above 0x7f is part of some multi-byte character, or a character
    // of a code page nobody reads here; the fields and labels speak UTF-8.
    if (decimalPoint.size() == 1 && static_cast<unsigned char>(decimalPoint[0]) < 0x80)
        return decimalPoint[0];
    return '.';
}

}  // namespace calc
