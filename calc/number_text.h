// Number text: how a typed amount or rate becomes a number, and how a computed
// amount becomes the text of a result label.
//
// All arithmetic here runs in the x87 extended format (64-bit significand,
// rounding to nearest with ties to even), step by step as the contracts say.
// The x87 is the definition; the arithmetic itself is calc::Extended, the
// same software on every processor, so that every build shows the same
// kopecks. Values go in and out as Extended: a double or an integer converts
// to it implicitly and exactly, so callers with doubles pass them as they
// are, and a result is read back with toDouble() or StoreDouble().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace calc {

// Both commands and the amount in words show their numbers at this precision:
// a double holds 15 decimal digits faithfully, so kopecks are exact up to 10^13
// and the exponent form starts at 10^15.
inline constexpr int kDisplayPrecision = 15;
inline constexpr int kDisplayDecimals = 2;

// x * 10^k, with every step rounded to extended. k = 0 gives x; |k| >= 5120
// gives +inf (k > 0) or 0 (k < 0) whatever x is. Otherwise x is multiplied
// (k > 0) or divided (k < 0) by 10^(m mod 32), then 10^(32((m div 32) mod 16)),
// then 10^(512(m div 512)), m = |k|, each factor the extended value nearest to
// that power and left out when its exponent is 0 (but the first).
//   ScaleByPowerOfTen(15, 2)  -> 1500
//   ScaleByPowerOfTen(15, -1) -> 1.5 (nearest extended)
Extended ScaleByPowerOfTen(Extended x, int k);

// Reads a decimal number: blanks (code 32 only), one '+' or '-', digits, the
// separator and more digits, an optional exponent 'E'/'e' with an optional sign
// (an 'E' without digits counts as 0; exponent digits stop being read once the
// exponent reaches 500), blanks, end. Digits accumulate as v = v*10 + digit in
// extended and the result is ScaleByPowerOfTen(v, exponent - fraction digits).
// Only `separator` separates; there are no thousands separators.
// Throws EConvertError "'<text>' is not a valid floating point value" for any
// other text and for a value beyond the extended range (an overflow anywhere).
//   "  -12,34  " -> -12.34     ","  -> 0      "1E" -> 1
//   "1,5e2"      -> 150        "1.5" (separator ',') -> EConvertError
Extended ParseFloatText(std::string_view text, char separator);

// Reads a signed 32-bit whole number: blanks, one '+' or '-', then decimal
// digits, or hexadecimal digits after '$', 'x', 'X', '0x' or '0X' (at most
// eight significant ones, read as a 32-bit pattern), to the very end.
// Throws EConvertError "'<text>' is not a valid integer value" otherwise.
//   " +018" -> 18    "$FFFFFFFF" -> -1    "-$80000000" -> -2147483648
//   "18 " and "2147483648" -> EConvertError
std::int32_t ParseIntText(std::string_view text);

// The decimal view of a finite value: 0.d1d2...dn * 10^exponent, at most 18
// digits, the first not '0', none '0' at the end; no digits means zero (and
// then negative is false).
struct DecimalForm {
    std::int16_t exponent = 0;
    bool negative = false;
    std::uint8_t count = 0;
    std::array<char, 18> digits{};

    std::string_view digitString() const { return {digits.data(), count}; }
    bool isZero() const { return count == 0; }
};

// Rounds a finite value for `decimals` places after the point and `precision`
// significant digits (clamped to 2..18), whichever keeps fewer. The value is
// first written as 18 digits (the extended value scaled and rounded to an
// integer with ties to even), then a 5 or more in the first dropped place of
// that 18-digit string rounds away from zero. So the tie is judged on the
// digits, not on the exact double:
//   ToDecimalForm(0.125, 9, 2) -> 0.13 (digits "13", exponent 0)
//   ToDecimalForm(2.675, 9, 2) -> 2.67 (the double lies below 2.675)
//   ToDecimalForm(-0.004, 9, 2) -> zero, not negative
DecimalForm ToDecimalForm(Extended value, int precision, int decimals);

// Writes a DecimalForm: in exponent form when its exponent exceeds the
// precision (first digit, separator and the rest, 'E', exponent - 1 with at
// least `decimals` digits when that is 0..4), else in fixed form with exactly
// `decimals` decimals (at most 18) and no thousands separator.
std::string WriteDecimalForm(const DecimalForm &form, int precision, int decimals, char separator);

// ToDecimalForm then WriteDecimalForm. With ',' as the separator:
//   FormatFixed(166.66666666666666, 9, 2) -> "166,67"
//   FormatFixed(1234567.891, 8, 2)        -> "1234567,90"
//   FormatFixed(123456789012, 9, 2)       -> "1,23456789E11"
//   FormatFixed(1234567.89, kDisplayPrecision, 2) -> "1234567,89"
// A value that is not finite gives "INF", "-INF" or "NAN"; the calculator
// never formats one, since its arithmetic stops with an error first.
std::string FormatFixed(Extended value, int precision, int decimals, char separator);

// What FormatFixed(k / 100.0, kDisplayPrecision, kDisplayDecimals, separator)
// writes for a whole number of kopecks below 10^15 in magnitude, from the
// kopecks themselves: "-" for a negative, the rubles, the separator and two
// digits.
//   FormatKopecks(-38337, ',') -> "-383,37"    FormatKopecks(5, '.') -> "0.05"
std::string FormatKopecks(std::int64_t kopecks, char separator);

// Stores an extended value into a double, rounding to nearest even; a finite
// value beyond the double range throws EOverflow, a tiny one quietly becomes
// subnormal or zero.
double StoreDouble(Extended value);

}  // namespace calc
