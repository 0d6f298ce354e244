// The core's table cases, in plain C++ so that both the QtTest suites and
// tests/core/core_cases_check.cpp (built for other processors and for
// Windows, run under qemu and Wine) read the same rows. Expected values are
// what the calculator shows on x86-64; bit patterns are those the x87 itself
// computes.
#pragma once

// clang-format off

#include <cfloat>
#include <cstdint>
#include <limits>

#include "calc/vat.h"

namespace core_cases {

using calc::VatCommand;

// Serves in both directions: as the expected result of scaling past the double range, and as an
// input amount that has to be refused as too large to write in words. Being inline, it has one
// definition however many sources include the header.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so it stands in the tables as an input, in kSumProp. As an
// expected value it would fail a plain == against a correct result.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Scaling runs in extended precision but the row holds a double, so a result can be finite before
// narrowing and infinite after it: 10^1000 fits the extended range, while the double range ends
// near 1.8 * 10^308.
struct ScaleCase {
    const char *name;
    // Widening a double to extended is exact, so no rounding enters before the scaling itself.
    double x;
    // From 5120 up the result is infinity and from -5120 down it is 0, decided before x is looked
    // at. That is why 0.0 with k = 5120 expects infinity rather than 0.
    int k;
    // Narrowing hides the low 11 of the 64 significand bits, so a row here does not pin the last
    // extended bit; the Bits in ParseFloatCase do that.
    double expected;  // the extended result narrowed to a double
};

// An extended value as its 80 bits.
struct Bits {
    // The top bit is the sign and the other 15 are the exponent plus 16383. For 100 the field is
    // 0x4005: 0x4005 - 0x3FFF = 6, and 1.5625 * 2^6 = 100. For -100 the same field becomes 0xC005.
    std::uint16_t signExponent;
    // Unlike in a double, the leading 1 is stored, as the top bit: 1.0 is 0x8000000000000000 and
    // 1.5625 is 0xC800000000000000. Finite values with that bit clear are zeros and subnormals,
    // whose exponent field is 0.
    std::uint64_t significand;
};

// Each row states the result twice because the store can hide what the parser did. "1E-499" is 0
// as a double, yet its extended bits are not zero, so a parser that returned 0 too early would
// pass on the double alone.
struct ParseFloatCase {
    const char *name;
    const char *text;
    // Only this character splits off the fraction. "12.34" is accepted with '.', while "1.5" with
    // ',' stands among the rejects.
    char separator;
    // Compared as a number, 0.0 and -0.0 are equal, so the sign of a zero is settled by the bits
    // beside it.
    double expected;  // the result stored as a double
    // Shows on which side of a double's rounding tie the value fell. In the last row 0x3BCC is
    // 2^-1075, half the least subnormal double, and the final 1 in the significand puts the value
    // just above that half, so the store rounds up instead of to 0.
    Bits bits;        // the extended result itself
};

// No expected message is needed in the row, since it follows from the text: the parser quotes its
// whole input, as in '1.5' is not a valid floating point value.
struct RejectCase {
    const char *name;
    const char *text;
    // Part of the reason for a reject, not a mere setting: "1,5" is refused here under '.', and
    // the same text is accepted under ','.
    char separator;
};

// Holds texts for the integer parser, which knows no decimal separator; hence there is no
// separator field, and "18,5" is wrong whatever the user's locale.
struct TextCase {
    const char *name;
    const char *text;
};

struct ParseIntCase {
    const char *name;
    const char *text;
    // Signed 32 bits, and hex digits fill those bits as a pattern: $FFFFFFFF is -1. A minus then
    // negates the pattern, so -$FFFFFFFF is 1, and -$80000000 comes back to INT32_MIN because its
    // negation does not fit.
    std::int32_t expected;
};

// One value at two precisions, so that a row shows whether the decimals or the precision set the
// rounding place. 1234567.891 needs 7 + 2 = 9 digits for two decimals: precision 9 gives
// 1234567,89, while precision 8 cuts one digit earlier and gives 1234567,90.
struct FormatTableCase {
    const char *name;
    double value;
    // Nine digits allow nine before the separator. 99999999.99 rounds at its ninth digit and
    // carries to 100000000,00, which still has nine integer digits and so stays in fixed form.
    const char *precision9;  // FormatFixed(value, 9, 2, ',')
    // With eight digits the same 99999999.99 carries to a ninth integer digit, one more than the
    // precision, so the text changes to 1E08. The choice of form is thus made after rounding, not
    // on the input value.
    const char *precision8;  // FormatFixed(value, 8, 2, ',')
};

// Unlike FormatTableCase, a row carries its own precision and decimals, so it can reach the
// display setting of 15 and 2 as well as the limits of both parameters.
struct FormatCase {
    const char *name;
    double value;
    // Limited to 2..18 before digits are kept. With 0 the number 123 keeps two digits, and as its
    // three integer digits exceed that, it is written 1,2E02.
    int precision;
    // Does two jobs: the count of digits after the separator in fixed form, and the least width of
    // the exponent in the other form. 10^12 with 4 decimals is 1E0012, but with 5 the rows expect
    // no padding, 1E12.
    int decimals;
    const char *expected;  // with ',' as the separator
};

// A row tests one calculation at two depths. The texts show the kopeck the user sees; the bits
// catch a difference that the same text would hide.
struct VatCase {
    const char *name;
    VatCommand command;
    // Written with ',' as the separator. It is rounded to the shown kopecks before the VAT is
    // taken, so "0,125" counts as 13 kopecks.
    const char *amount;
    // Kept as text because the integer parser is under test too: "$12" is a rate of 18, and
    // negative rates are legal.
    const char *rate;
    const char *vat;     // sumNds at the display precision
    const char *second;  // secondSum at the display precision
    // Tells apart results that look alike. 1666666666666,67 appears as ...AAB8 when it is the
    // double nearest to whole kopecks and as ...AAAB when it is the unrounded quotient from the
    // extended steps. It also demands +0 for the amount "-0".
    std::uint64_t vatBits;
    // The meaning follows the command: the amount less the VAT for Extract, the amount plus the
    // VAT for Add. In the kopeck range it is formed from the already rounded VAT, so the three
    // amounts add up exactly.
    std::uint64_t secondBits;
};

// The digit that opens each name is the step that fails: 1 the amount, 2 the rate, 3 the VAT, 4
// the second amount. The steps run in that order and the first failure ends the calculation, so
// changing their order would change which message appears.
struct VatFailureCase {
    const char *name;
    VatCommand command;
    const char *amount;
    const char *rate;
    // The class of the exception, as text. It separates cases close to each other: extracting from
    // 100 at -100 divides a nonzero number by zero, EZeroDivide, while extracting from 0 divides 0
    // by 0, EInvalidOp.
    const char *kind;
    // The full message. For EConvertError it contains the rejected text, and so also proves which
    // of the two inputs was blamed.
    const char *message;
};

// One operation of calc::Extended: '+', '-', '*', '/' on a and b, 'r' to an
// integer, 'd' a stored into a double (result.significand holds the
// double's bits). flags: 1 invalid, 4 division by zero, 8 overflow.
struct ExtendedOpCase {
    const char *name;
    // Decides how the other fields are read: '+', '-', '*' and '/' take both operands, 'r' and 'd'
    // take a alone, and 'd' also changes the layout of the result.
    char op;
    Bits a;
    // Zero in the 'r' and 'd' rows, where it has no part in the operation. For '-' and '/' the
    // order matters: b is the subtrahend or the divisor.
    Bits b;
    // For 'd' the signExponent is 0 and says nothing about the sign, which sits in bit 63 of the
    // significand with the rest of the double: the stored negative NaN is 0xFFF8000000000001
    // there. Comparing such a row as an extended value would be meaningless.
    Bits result;
    // The values match the exception bits of the x87 status word. Inexact and underflow results
    // have no bit here: 1 / 3 expects 0, and so does a product that becomes subnormal, so a test
    // must not compare with the raw status word.
    unsigned flags;
};

// The amount is a double, so ties depend on the stored value. 0.015 is stored just below its tie
// and gives 01, while 0.025 is stored just above and gives 03.
struct WordsCase {
    const char *name;
    // In rubles, with the kopecks as the fraction; the other words and grouping tables count in
    // whole kopecks instead.
    double amount;
    // The whole text, compared in full, since the number words, the gender and the case ending all
    // depend on each other.
    const char *text;
};

// The rows reach each table of powers. For k = 1000 the factors are 10^8, 10^(32 * 15) and 10^512,
// as 8 + 480 + 512 = 1000; for 308 they are 10^20 and 10^288. Negative k divides by the same
// factors: a power such as 10^-3 has no exact binary form, but 1500 / 1000 gives exactly 1.5.
inline constexpr ScaleCase kScaleByPowerOfTen[] = {
    {"k = 0 is x", 1.5, 0, 1.5},
    {"exact small power", 15.0, 2, 1500.0},
    {"division", 1500.0, -3, 1.5},
    {"all three factors", 1.0, 1000, kInfinity},
    {"saturates up", 0.0, 5120, kInfinity},
    {"saturates down", 1e300, -5120, 0.0},
    {"1e308 exact in double", 1.0, 308, 1e308},
    {"1e-300", 1.0, -300, 1e-300},
};

// The digits are gathered as one integer and scaled once at the end: "1,5e2" becomes 15 with an
// exponent of 2 - 1 = 1, so 150. Scaling digit by digit would round more than once and change the
// last bits of rows such as "0,1". A separator alone counts as a number, 0, and an E without
// digits as exponent 0.
inline constexpr ParseFloatCase kParseFloatAccepts[] = {
    {"plain", "100", ',', 100.0, {0x4005, 0xC800000000000000}},
    {"blanks around", " 100 ", ',', 100.0, {0x4005, 0xC800000000000000}},
    {"plus", "+100", ',', 100.0, {0x4005, 0xC800000000000000}},
    {"minus", "-100", ',', -100.0, {0xC005, 0xC800000000000000}},
    {"minus, blanks, comma", "  -12,34  ", ',', -12.34, {0xC002, 0xC570A3D70A3D70A4}},
    {"fraction", "1,5", ',', 1.5, {0x3FFF, 0xC000000000000000}},
    {"no integer digits", ",5", ',', 0.5, {0x3FFE, 0x8000000000000000}},
    {"no fraction digits", "5,", ',', 5.0, {0x4001, 0xA000000000000000}},
    {"separator alone", ",", ',', 0.0, {0x0000, 0x0000000000000000}},
    {"exponent", "1,5e2", ',', 150.0, {0x4006, 0x9600000000000000}},
    {"exponent with plus", "1,5E+2", ',', 150.0, {0x4006, 0x9600000000000000}},
    {"E without digits", "1E", ',', 1.0, {0x3FFF, 0x8000000000000000}},
    {"e- without digits", "1e-", ',', 1.0, {0x3FFF, 0x8000000000000000}},
    {"zeros in the exponent", "1E0000000000005", ',', 100000.0, {0x400F, 0xC350000000000000}},
    {"tiny becomes zero", "1E-499", ',', 0.0, {0x3985, 0xA40990A804D28120}},
    {"full stop separator", "12.34", '.', 12.34, {0x4002, 0xC570A3D70A3D70A4}},
    {"rounds once, nearest", "0,1", ',', 0.1, {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
    {"17 significant digits", "166,66666666666666", ',', 166.66666666666666, {0x4006, 0xA6AAAAAAAAAAA8CA}},
    {"double max", "1,7976931348623157E308", ',', DBL_MAX, {0x43FE, 0xFFFFFFFFFFFFF7AC}},
    // Just below half the least subnormal: correctly rounded it is 0, but the
    // extended steps land on or above the half, and the store rounds up.
    {"half the least subnormal", "2,4703282292062327208828439643E-324", ',', 4.9406564584124654e-324, {0x3BCC, 0x8000000000000001}},
};

// The last rows turn on how the exponent is read. "1E5000" stops after 500, since reading goes on
// only below 500, and the leftover 0 makes the text invalid. "1E4933" is read whole, because 493
// is still below 500, and fails later, when the scaled value passes the extended range.
inline constexpr RejectCase kParseFloatRejects[] = {
    {"the other separator", "1.5", ','},
    {"comma under full stop", "1,5", '.'},
    {"thousands blank", "1 000", ','},
    {"two separators", "12,34,5", ','},
    {"blank before E", "1,5 e2", ','},
    {"hexadecimal", "0x10", ','},
    {"exponent only", "E5", ','},
    {"sign only", "-", ','},
    {"empty", "", ','},
    {"blanks only", "   ", ','},
    {"tab is no blank", "\t1", ','},
    {"two signs", "--1", ','},
    {"beyond extended", "1E4933", ','},
    {"exponent digits left", "1E5000", ','},
    // Read without the cap on exponent digits this would be a valid 0.
    {"exponent digits left, negative", "1E-5000", ','},
    {"letters", "12abc", ','},
    {"markup", "<b>1</b>", ','},
    {"Cyrillic", "сто", ','},
};

// Leading zeros do not mean octal, so "018" is 18, and they do not count toward the eight hex
// digits. A leading blank is accepted but, unlike with amounts, a trailing one is not; that row is
// among the rejects.
inline constexpr ParseIntCase kParseIntAccepts[] = {
    {"plain", "18", 18},
    {"leading blank", " 18", 18},
    {"plus", "+18", 18},
    {"leading zero", "018", 18},
    {"minus", "-18", -18},
    {"zero", "0", 0},
    {"minus zero", "-0", 0},
    {"dollar hex", "$12", 18},
    {"x hex", "x12", 18},
    {"X hex", "X12", 18},
    {"0x hex", "0x12", 18},
    {"0X hex, lower digits", "0Xff", 255},
    {"hex leading zeros", "$0000000012", 18},
    {"hex all ones", "$FFFFFFFF", -1},
    {"minus hex all ones", "-$FFFFFFFF", 1},
    {"minus hex min", "-$80000000", INT32_MIN},
    {"max", "2147483647", INT32_MAX},
    {"min", "-2147483648", INT32_MIN},
};

// The limits are not symmetric: 2147483648 is refused although -2147483648 is accepted. Range has
// to be checked while the digits are read or in a wider type, since a check after wrapping cannot
// see the lost bits. Hex is bounded by 32 bits rather than by the sign: $FFFFFFFF passes and
// $100000000 does not.
inline constexpr TextCase kParseIntRejects[] = {
    {"above max", "2147483648"},
    {"below min", "-2147483649"},
    {"far above max", "99999999999"},
    // Each wraps to a small number in 32 bits: 0, -1, 1, 18 and 0.
    {"2^32", "4294967296"},
    {"2^32 - 1", "4294967295"},
    {"2^32 + 1", "4294967297"},
    {"2^32 + 18", "4294967314"},
    {"minus 2^32", "-4294967296"},
    {"nine hex digits", "$100000000"},
    {"trailing blank", "18 "},
    {"separator", "18,5"},
    {"empty", ""},
    {"minus only", "-"},
    {"plus only", "+"},
    {"dollar only", "$"},
    {"0x only", "0x"},
    {"blank after sign", "- 5"},
    {"two signs", "--5"},
    {"blanks only", "  "},
    {"hex letter beyond F", "$1G"},
    {"decimal with letter", "1a"},
};

// The small values test rounding where no digit is kept. 0.005 is 0.5 * 10^-2, so with two
// decimals -2 + 2 = 0 digits remain; the first dropped digit is 5, and the result becomes a single
// 1 one place higher, 0,01. For -0.004 the dropped digit is 4, nothing remains, and the sign goes
// with it.
inline constexpr FormatTableCase kFormatFixedTable[] = {
    {"15.254237288", 15.254237288, "15,25", "15,25"},
    {"84.745762712", 84.745762712, "84,75", "84,75"},
    {"166.666...", 166.66666666666666, "166,67", "166,67"},
    {"tie away from zero", 0.125, "0,13", "0,13"},
    {"negative tie", -0.125, "-0,13", "-0,13"},
    {"2.675 stored below", 2.675, "2,67", "2,67"},
    {"0.005", 0.005, "0,01", "0,01"},
    {"0.004", 0.004, "0,00", "0,00"},
    {"-0.004 has no sign", -0.004, "0,00", "0,00"},
    {"0.05", 0.05, "0,05", "0,05"},
    {"zero", 0.0, "0,00", "0,00"},
    {"negative zero", -0.0, "0,00", "0,00"},
    {"1234567.891", 1234567.891, "1234567,89", "1234567,90"},
    {"12345678.9", 12345678.9, "12345678,90", "12345679,00"},
    {"carry 99999999.99", 99999999.99, "100000000,00", "1E08"},
    {"123456789.12", 123456789.12, "123456789,00", "1,2345679E08"},
    {"999999999.994", 999999999.994, "1E09", "1E09"},
    {"1e9", 1000000000.0, "1E09", "1E09"},
    {"1e10", 10000000000.0, "1E10", "1E10"},
    {"1.5e10", 15000000000.0, "1,5E10", "1,5E10"},
    {"123456789012", 123456789012.0, "1,23456789E11", "1,2345679E11"},
};

// 999999999999999 has 15 integer digits, as many as the display precision, and stays fixed; 10^15
// has 16 and turns to 1E15. The 2.5 row tells half away from zero, 3, from half to even, which
// would give 2. The subnormal double ends as 0 because its first digit lies far beyond the second
// decimal.
inline constexpr FormatCase kFormatFixed[] = {
    {"display: exact kopecks", 1234567.89, 15, 2, "1234567,89"},
    // The double lies below 1000.005 (1000.00499999999999545...), but its 18
    // digits are 1000.00500000000000, and the 5 rounds up.
    {"display: 1000.005 shown 1000,01", 1000.005, 15, 2, "1000,01"},
    {"display: 12345678.90 + 20%", 14814814.68, 15, 2, "14814814,68"},
    {"display: 10^13 kopecks", 9999999999999.99, 15, 2, "9999999999999,99"},
    {"display: below 10^15", 999999999999999.0, 15, 2, "999999999999999,00"},
    {"display: 10^15 is exponent", 1e15, 15, 2, "1E15"},
    {"display: 1e300", 1e300, 15, 2, "1E300"},
    {"display: negative exponent", -1.5e20, 15, 2, "-1,5E20"},
    {"precision below 2 counts as 2", 123.0, 0, 2, "1,2E02"},
    {"precision above 18 as 18", 0.1, 40, 20, "0,100000000000000006"},
    {"no decimals", 2.5, 9, 0, "3"},
    {"no decimals, exponent digit", 1e12, 9, 0, "1E12"},
    {"five decimals, exponent", 1e12, 9, 5, "1E12"},
    {"three-digit exponent, D = 4", 1e12, 9, 4, "1E0012"},
    {"small fraction, leading zeros", 0.000123, 9, 6, "0,000123"},
    {"subnormal double is 0", 4.9406564584124654e-324, 15, 2, "0,00"},
};

// Extracting from 2300,19 at 20: 230019 * 20 / 120 = 38336.5 kopecks, rounded to 38337, and 230019
// - 38337 = 191682. The rows with three decimals show that rounding of the amount comes first:
// 2,675 is shown as 2,67, so the VAT is 267 * 20 / 100 = 53.4, thus 53, and the total 3,20, not
// 3,21.
inline constexpr VatCase kVatResults[] = {
    // In whole kopecks: the VAT is the exact quotient rounded to the kopeck, a
    // half away from zero, and the three amounts add up; the bits are the
    // doubles nearest to the kopecks / 100.
    {"extract 100 at 18", VatCommand::Extract, "100", "18", "15,25", "84,75", 0x402E800000000000, 0x4055300000000000},
    {"add 100 at 18", VatCommand::Add, "100", "18", "18,00", "118,00", 0x4032000000000000, 0x405D800000000000},
    {"extract 1000 at 20", VatCommand::Extract, "1000", "20", "166,67", "833,33", 0x4064D570A3D70A3D, 0x408A0AA3D70A3D71},
    {"add 1000 at 20", VatCommand::Add, "1000", "20", "200,00", "1200,00", 0x4069000000000000, 0x4092C00000000000},
    {"rate 0, extract", VatCommand::Extract, "1234567,89", "0", "0,00", "1234567,89", 0x0000000000000000, 0x4132D687E3D70A3D},
    {"rate 0, add", VatCommand::Add, "1234567,89", "0", "0,00", "1234567,89", 0x0000000000000000, 0x4132D687E3D70A3D},
    {"add 20% to 12345678.90", VatCommand::Add, "12345678,9", "20", "2469135,78", "14814814,68", 0x4142D687E3D70A3D, 0x416C41CBD5C28F5C},
    {"amount 0, extract", VatCommand::Extract, "0", "20", "0,00", "0,00", 0x0000000000000000, 0x0000000000000000},
    {"amount 0, add", VatCommand::Add, "0", "20", "0,00", "0,00", 0x0000000000000000, 0x0000000000000000},
    {"-0 gives +0", VatCommand::Extract, "-0", "20", "0,00", "0,00", 0x0000000000000000, 0x0000000000000000},
    {"extract at 100 halves", VatCommand::Extract, "250", "100", "125,00", "125,00", 0x405F400000000000, 0x405F400000000000},
    {"add at -100 zeroes", VatCommand::Add, "250", "-100", "-250,00", "0,00", 0xC06F400000000000, 0x0000000000000000},
    {"rate above 100", VatCommand::Add, "10", "150", "15,00", "25,00", 0x402E000000000000, 0x4039000000000000},
    {"negative pasted amount", VatCommand::Extract, "-118", "18", "-18,00", "-100,00", 0xC032000000000000, 0xC059000000000000},
    {"hex rate", VatCommand::Extract, "118", "$12", "18,00", "100,00", 0x4032000000000000, 0x4059000000000000},
    {"underflow is silent", VatCommand::Add, "1E-320", "1", "0,00", "0,00", 0x0000000000000000, 0x0000000000000000},
    {"half at 20%: 2300,19", VatCommand::Extract, "2300,19", "20", "383,37", "1916,82", 0x4077F5EB851EB852, 0x409DF347AE147AE1},
    {"half at 20%: 0,09", VatCommand::Extract, "0,09", "20", "0,02", "0,07", 0x3F947AE147AE147B, 0x3FB1EB851EB851EC},
    {"half at 20%, negative", VatCommand::Extract, "-2300,19", "20", "-383,37", "-1916,82", 0xC077F5EB851EB852, 0xC09DF347AE147AE1},
    {"add 1,75 at 22", VatCommand::Add, "1,75", "22", "0,39", "2,14", 0x3FD8F5C28F5C28F6, 0x40011EB851EB851F},
    {"half at 22%: 0,25", VatCommand::Add, "0,25", "22", "0,06", "0,31", 0x3FAEB851EB851EB8, 0x3FD3D70A3D70A3D7},
    {"add 16450,25 at 22", VatCommand::Add, "16450,25", "22", "3619,06", "20069,31", 0x40AC461EB851EB85, 0x40D39953D70A3D71},
    {"half at 10%: 905,95", VatCommand::Add, "905,95", "10", "90,60", "996,55", 0x4056A66666666666, 0x408F246666666666},
    {"half at 10%: 0,05", VatCommand::Add, "0,05", "10", "0,01", "0,06", 0x3F847AE147AE147B, 0x3FAEB851EB851EB8},
    {"half at 10%, negative", VatCommand::Add, "-0,05", "10", "-0,01", "-0,06", 0xBF847AE147AE147B, 0xBFAEB851EB851EB8},
    {"half at 100%: 0,01", VatCommand::Extract, "0,01", "100", "0,01", "0,00", 0x3F847AE147AE147B, 0x0000000000000000},
    {"half at 100%: 0,03", VatCommand::Extract, "0,03", "100", "0,02", "0,01", 0x3F947AE147AE147B, 0x3F847AE147AE147B},
    {"negative rate, add half", VatCommand::Add, "0,05", "-10", "-0,01", "0,04", 0xBF847AE147AE147B, 0x3FA47AE147AE147B},
    {"negative rate, extract", VatCommand::Extract, "100", "-20", "-25,00", "125,00", 0xC039000000000000, 0x405F400000000000},
    {"negative rate, extract 0,09", VatCommand::Extract, "0,09", "-20", "-0,02", "0,11", 0xBF947AE147AE147B, 0x3FBC28F5C28F5C29},
    {"rate below -100", VatCommand::Extract, "100", "-150", "300,00", "-200,00", 0x4072C00000000000, 0xC069000000000000},
    {"rate -101", VatCommand::Extract, "0,01", "-101", "1,01", "-1,00", 0x3FF028F5C28F5C29, 0xBFF0000000000000},
    {"rate below -100, half", VatCommand::Extract, "0,03", "-300", "0,05", "-0,02", 0x3FA999999999999A, 0xBF947AE147AE147B},
    {"3 decimals as shown: 0,125", VatCommand::Extract, "0,125", "20", "0,02", "0,11", 0x3F947AE147AE147B, 0x3FBC28F5C28F5C29},
    {"3 decimals as shown: 2,675", VatCommand::Add, "2,675", "20", "0,53", "3,20", 0x3FE0F5C28F5C28F6, 0x400999999999999A},
    {"largest exact, extract", VatCommand::Extract, "9999999999999,99", "20", "1666666666666,67", "8333333333333,32", 0x427840D131AAAAB8, 0x429E51057E155548},
    {"largest exact, add at 0", VatCommand::Add, "9999999999999,99", "0", "0,00", "9999999999999,99", 0x0000000000000000, 0x42A2309CE53FFFFB},
    {"largest rate", VatCommand::Add, "100", "2147483647", "2147483647,00", "2147483747,00", 0x41DFFFFFFFC00000, 0x41E000000C600000},
    // Outside the kopecks (an amount, VAT or second amount of 10^13 rubles or
    // more): the extended steps, bits as the x87 computes them.
    {"10^13 leaves the kopecks", VatCommand::Extract, "10000000000000", "20", "1666666666666,67", "8333333333333,33", 0x427840D131AAAAAB, 0x429E51057E155555},
    {"second amount leaves the kopecks", VatCommand::Add, "5000000000000", "100", "5000000000000,00", "10000000000000,00", 0x4292309CE5400000, 0x42A2309CE5400000},
    {"VAT leaves the kopecks at a large rate", VatCommand::Add, "9999999999999,99", "2147483647", "2,147483647E20", "2,147483747E20", 0x44274876E7D16F0C, 0x44274876FA020BF1},
};

// 1E400 parses, since it fits the extended range, and fails only when stored as a double; hence
// EOverflow and not EConvertError. In step 3, extracting from 1E308 at -99 divides by 1 and leaves
// about -9.9E309. In step 4, extracting from 1,7E308 at -50 gives a VAT of -1,7E308, which fits,
// but subtracting it doubles the amount.
inline constexpr VatFailureCase kVatFailures[] = {
    // The amount is read first: with both texts wrong its message wins.
    {"1: empty amount", VatCommand::Extract, "", "18", "EConvertError", "'' is not a valid floating point value"},
    {"1: both wrong, amount wins", VatCommand::Add, "1.5", "x", "EConvertError", "'1.5' is not a valid floating point value"},
    {"1: beyond double", VatCommand::Extract, "1E400", "18", "EOverflow", "Floating point overflow"},
    {"1: beyond double, negative", VatCommand::Add, "-1E400", "", "EOverflow", "Floating point overflow"},
    {"2: empty rate", VatCommand::Extract, "100", "", "EConvertError", "'' is not a valid integer value"},
    {"2: fractional rate", VatCommand::Add, "100", "18,5", "EConvertError", "'18,5' is not a valid integer value"},
    {"2: rate with separator", VatCommand::Extract, "100", "20,", "EConvertError", "'20,' is not a valid integer value"},
    {"3: extract at -100", VatCommand::Extract, "100", "-100", "EZeroDivide", "Floating point division by zero"},
    {"3: extract 0 at -100", VatCommand::Extract, "0", "-100", "EInvalidOp", "Invalid floating point operation"},
    {"3: extract -0 at -100", VatCommand::Extract, "-0", "-100", "EInvalidOp", "Invalid floating point operation"},
    {"3: add, VAT overflows", VatCommand::Add, "1E308", "1000", "EOverflow", "Floating point overflow"},
    {"3: extract, VAT overflows", VatCommand::Extract, "1E308", "-99", "EOverflow", "Floating point overflow"},
    // The VAT fits; only the second amount leaves the double range.
    {"4: add, sum overflows", VatCommand::Add, "1,7E308", "50", "EOverflow", "Floating point overflow"},
    {"4: extract, sum overflows", VatCommand::Extract, "1,7E308", "-50", "EOverflow", "Floating point overflow"},
};

// Rounding to kopecks comes before the split into rubles and kopecks, or 5.995 would give five
// rubles and 100 kopecks. The limit is tested on the rounded amount too, so 999999999999999.5 is
// refused. The minus depends on the rounded value: -0.004 has none. Numbers from 11 to 14 take the
// plural form whatever their last digit.
inline constexpr WordsCase kSumProp[] = {
    // Kopecks alone: no ruble words, the count always two digits.
    {"0", 0.0, "00 копеек"},
    {"0.5", 0.5, "50 копеек"},
    {"0.01 копейка", 0.01, "01 копейка"},
    {"0.05", 0.05, "05 копеек"},
    {"0.11 is no копейка", 0.11, "11 копеек"},
    {"0.12 is no копейки", 0.12, "12 копеек"},
    {"0.21 копейка", 0.21, "21 копейка"},
    {"0.005 rounds up", 0.005, "01 копейка"},
    {"0.015 stored below", 0.015, "01 копейка"},
    {"0.025", 0.025, "03 копейки"},
    {"0.125 as shown 0,13", 0.125, "13 копеек"},
    {"0.375 as shown 0,38", 0.375, "38 копеек"},
    {"0.995 stored below", 0.995, "99 копеек"},
    {"0.04 копейки", 0.04, "04 копейки"},
    // Rubles and their declension.
    {"1 рубль", 1.0, "один рубль 00 копеек"},
    {"2 рубля", 2.0, "два рубля 00 копеек"},
    {"5 рублей", 5.0, "пять рублей 00 копеек"},
    {"11 рублей", 11.0, "одиннадцать рублей 00 копеек"},
    {"12.34", 12.34, "двенадцать рублей 34 копейки"},
    {"21 рубль", 21.0, "двадцать один рубль 00 копеек"},
    {"100", 100.0, "сто рублей 00 копеек"},
    {"112", 112.0, "сто двенадцать рублей 00 копеек"},
    {"5.995 carries", 5.995, "шесть рублей 00 копеек"},
    {"17 and 18 spelt right", 17018.18, "семнадцать тысяч восемнадцать рублей 18 копеек"},
    // Thousands are feminine.
    {"1 000", 1000.0, "одна тысяча рублей 00 копеек"},
    {"1 001", 1001.0, "одна тысяча один рубль 00 копеек"},
    {"2 000", 2000.0, "две тысячи рублей 00 копеек"},
    {"5 000", 5000.0, "пять тысяч рублей 00 копеек"},
    {"11 000", 11000.0, "одиннадцать тысяч рублей 00 копеек"},
    {"21 000", 21000.0, "двадцать одна тысяча рублей 00 копеек"},
    {"101 000", 101000.0, "сто одна тысяча рублей 00 копеек"},
    {"999 999.99", 999999.99, "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек"},
    // Millions and up are masculine; a 000 group is silent.
    {"1 000 000", 1000000.0, "один миллион рублей 00 копеек"},
    {"1 000 001", 1000001.0, "один миллион один рубль 00 копеек"},
    {"2 500 000", 2500000.0, "два миллиона пятьсот тысяч рублей 00 копеек"},
    {"20 000 000", 20000000.0, "двадцать миллионов рублей 00 копеек"},
    {"12 000 000 teen", 12000000.0, "двенадцать миллионов рублей 00 копеек"},
    {"1 234 567.89", 1234567.89, "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"},
    {"999 999 999.99", 999999999.99, "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек"},
    {"1 000 000 000", 1e9, "один миллиард рублей 00 копеек"},
    {"1 001 000 000", 1001000000.0, "один миллиард один миллион рублей 00 копеек"},
    {"2 000 000 001", 2000000001.0, "два миллиарда один рубль 00 копеек"},
    {"21 000 000 000", 21e9, "двадцать один миллиард рублей 00 копеек"},
    {"14 000 000 000 teen", 14e9, "четырнадцать миллиардов рублей 00 копеек"},
    {"1 000 000 000 000", 1e12, "один триллион рублей 00 копеек"},
    {"3 000 000 002 000", 3000000002000.0, "три триллиона две тысячи рублей 00 копеек"},
    {"999 999 999 999 999", 999999999999999.0, "девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 00 копеек"},
    // Too large to be shown in fixed form, so too large to write out.
    {"10^15", 1e15, "сумма слишком велика для записи прописью"},
    {"999 999 999 999 999.5 rounds to 10^15", 999999999999999.5, "сумма слишком велика для записи прописью"},
    {"1E300", 1e300, "сумма слишком велика для записи прописью"},
    {"infinity", kInfinity, "сумма слишком велика для записи прописью"},
    {"NaN", kNaN, "сумма слишком велика для записи прописью"},
    // Negative amounts, from pasted input or a negative rate.
    {"-18", -18.0, "минус восемнадцать рублей 00 копеек"},
    {"-0.01", -0.01, "минус 01 копейка"},
    {"-0.004 rounds to zero", -0.004, "00 копеек"},
    {"-0", -0.0, "00 копеек"},
};

// Results and flags as the x87 gives them.
inline constexpr ExtendedOpCase kExtendedOps[] = {
    {"1 + 2^-64 is a tie, stays even", '+', {0x3FFF, 0x8000000000000000}, {0x3FBF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}, 0x0},
    {"(1 + 2^-63) + 2^-64 is a tie, goes up to even", '+', {0x3FFF, 0x8000000000000001}, {0x3FBF, 0x8000000000000000}, {0x3FFF, 0x8000000000000002}, 0x0},
    {"just above the tie rounds up", '+', {0x3FFF, 0x8000000000000000}, {0x3FBF, 0x8000000000000001}, {0x3FFF, 0x8000000000000001}, 0x0},
    {"far smaller addend only sticks", '+', {0x3FFF, 0x8000000000000000}, {0x3F00, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0x8000000000000000}, 0x0},
    {"carry into the exponent", '+', {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0x3FBF, 0x8000000000000000}, {0x4000, 0x8000000000000000}, 0x0},
    {"x - x is +0", '-', {0x4005, 0xC800000000000000}, {0x4005, 0xC800000000000000}, {0x0000, 0x0000000000000000}, 0x0},
    {"-0 - +0 is -0", '-', {0x8000, 0x0000000000000000}, {0x0000, 0x0000000000000000}, {0x8000, 0x0000000000000000}, 0x0},
    {"cancellation to one bit", '-', {0x3FFF, 0x8000000000000001}, {0x3FFF, 0x8000000000000000}, {0x3FC0, 0x8000000000000000}, 0x0},
    {"a tiny subtrahend rounds back to 1", '-', {0x3FFF, 0x8000000000000000}, {0x3F80, 0xC000000000000001}, {0x3FFF, 0x8000000000000000}, 0x0},
    {"subnormal + subnormal becomes normal", '+', {0x0000, 0x4000000000000000}, {0x0000, 0x4000000000000000}, {0x0001, 0x8000000000000000}, 0x0},
    {"largest finite + half an ulp overflows", '+', {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x7FBE, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, 0x8},
    {"inf - inf is invalid", '-', {0x7FFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, {0xFFFF, 0xC000000000000000}, 0x1},
    {"(2^32 + 1)(2^31 + 1) is exact in 64 bits", '*', {0x401F, 0x8000000080000000}, {0x401E, 0x8000000100000000}, {0x403E, 0x8000000180000001}, 0x0},
    {"(2^32 + 1)^2 is a tie, goes to even", '*', {0x401F, 0x8000000080000000}, {0x401F, 0x8000000080000000}, {0x403F, 0x8000000100000000}, 0x0},
    {"(2^32 + 1)(2^32 + 3) is a tie, goes up to even", '*', {0x401F, 0x8000000080000000}, {0x401F, 0x8000000180000000}, {0x403F, 0x8000000200000002}, 0x0},
    {"0.1 * 10", '*', {0x3FFB, 0xCCCCCCCCCCCCCCCD}, {0x4002, 0xA000000000000000}, {0x3FFF, 0x8000000000000000}, 0x0},
    {"product overflows", '*', {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x4000, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, 0x8},
    {"product becomes subnormal", '*', {0x0001, 0x8000000000000001}, {0x3FFE, 0x8000000000000000}, {0x0000, 0x4000000000000000}, 0x0},
    {"product below the least subnormal's half is 0", '*', {0x0001, 0x8000000000000000}, {0x3FBD, 0x8000000000000000}, {0x0000, 0x0000000000000000}, 0x0},
    {"subnormal operand", '*', {0x0000, 0x0000000000000003}, {0x403E, 0x8000000000000000}, {0x0002, 0xC000000000000000}, 0x0},
    {"0 * inf is invalid", '*', {0x0000, 0x0000000000000000}, {0x7FFF, 0x8000000000000000}, {0xFFFF, 0xC000000000000000}, 0x1},
    {"1 / 3", '/', {0x3FFF, 0x8000000000000000}, {0x4000, 0xC000000000000000}, {0x3FFD, 0xAAAAAAAAAAAAAAAB}, 0x0},
    {"1800 / 118", '/', {0x4009, 0xE100000000000000}, {0x4005, 0xEC00000000000000}, {0x4002, 0xF4115B1E5F75270D}, 0x0},
    {"1 / 0 divides by zero", '/', {0x3FFF, 0x8000000000000000}, {0x0000, 0x0000000000000000}, {0x7FFF, 0x8000000000000000}, 0x4},
    {"-1 / +0 is -inf", '/', {0xBFFF, 0x8000000000000000}, {0x0000, 0x0000000000000000}, {0xFFFF, 0x8000000000000000}, 0x4},
    {"0 / 0 is invalid", '/', {0x0000, 0x0000000000000000}, {0x8000, 0x0000000000000000}, {0xFFFF, 0xC000000000000000}, 0x1},
    {"quotient overflows", '/', {0x7FFE, 0x8000000000000000}, {0x3FFE, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, 0x8},
    {"quotient becomes subnormal", '/', {0x0001, 0x8000000000000000}, {0x4000, 0xC000000000000000}, {0x0000, 0x2AAAAAAAAAAAAAAB}, 0x0},
    {"quiet NaN keeps its payload", '+', {0x7FFF, 0xC000000000000123}, {0x3FFF, 0x8000000000000000}, {0x7FFF, 0xC000000000000123}, 0x0},
    {"signalling NaN is quieted, invalid", '*', {0x3FFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000123}, {0xFFFF, 0xC000000000000123}, 0x1},
    {"of two NaNs the larger significand", '+', {0x7FFF, 0xC000000000000001}, {0xFFFF, 0xC000000000000002}, {0xFFFF, 0xC000000000000002}, 0x0},
    {"of two equal NaNs the positive one", '+', {0xFFFF, 0xC000000000000000}, {0x7FFF, 0xC000000000000000}, {0x7FFF, 0xC000000000000000}, 0x0},
    {"a quiet NaN wins over a signalling one", '/', {0x7FFF, 0x8000000000000005}, {0xFFFF, 0xC000000000000001}, {0xFFFF, 0xC000000000000001}, 0x1},
    {"2.5 rounds to 2", 'r', {0x4000, 0xA000000000000000}, {0x0000, 0x0000000000000000}, {0x4000, 0x8000000000000000}, 0x0},
    {"3.5 rounds to 4", 'r', {0x4000, 0xE000000000000000}, {0x0000, 0x0000000000000000}, {0x4001, 0x8000000000000000}, 0x0},
    {"-0.5 rounds to -0", 'r', {0xBFFE, 0x8000000000000000}, {0x0000, 0x0000000000000000}, {0x8000, 0x0000000000000000}, 0x0},
    {"0.75 rounds to 1", 'r', {0x3FFE, 0xC000000000000000}, {0x0000, 0x0000000000000000}, {0x3FFF, 0x8000000000000000}, 0x0},
    {"2^63 - 0.5 rounds to 2^63", 'r', {0x403D, 0xFFFFFFFFFFFFFFFF}, {0x0000, 0x0000000000000000}, {0x403E, 0x8000000000000000}, 0x0},
    {"a subnormal rounds to 0", 'r', {0x0000, 0x0000000000000001}, {0x0000, 0x0000000000000000}, {0x0000, 0x0000000000000000}, 0x0},
    {"store: DBL_MAX plus half an ulp is a tie, overflows", 'd', {0x43FE, 0xFFFFFFFFFFFFFC00}, {0x0000, 0x0000000000000000}, {0x0000, 0x7FF0000000000000}, 0x8},
    {"store: just below that tie stays DBL_MAX", 'd', {0x43FE, 0xFFFFFFFFFFFFFBFF}, {0x0000, 0x0000000000000000}, {0x0000, 0x7FEFFFFFFFFFFFFF}, 0x0},
    {"store: 0.1 rounds to 53 bits", 'd', {0x3FFB, 0xCCCCCCCCCCCCCCCD}, {0x0000, 0x0000000000000000}, {0x0000, 0x3FB999999999999A}, 0x0},
    {"store: tie to even at 53 bits", 'd', {0x3FFF, 0x8000000000000400}, {0x0000, 0x0000000000000000}, {0x0000, 0x3FF0000000000000}, 0x0},
    {"store: half the least subnormal is 0", 'd', {0x3BCC, 0x8000000000000000}, {0x0000, 0x0000000000000000}, {0x0000, 0x0000000000000000}, 0x0},
    {"store: just above it is the least subnormal", 'd', {0x3BCC, 0x8000000000000001}, {0x0000, 0x0000000000000000}, {0x0000, 0x0000000000000001}, 0x0},
    {"store: subnormal rounds up into the normals", 'd', {0x3C00, 0xFFFFFFFFFFFFFFFF}, {0x0000, 0x0000000000000000}, {0x0000, 0x0010000000000000}, 0x0},
    {"store: extended subnormal is 0", 'd', {0x0000, 0x4000000000000000}, {0x0000, 0x0000000000000000}, {0x0000, 0x0000000000000000}, 0x0},
    {"store: signalling NaN is quieted, invalid", 'd', {0xFFFF, 0x8000000000000800}, {0x0000, 0x0000000000000000}, {0x0000, 0xFFF8000000000001}, 0x1},
};

// The amounts as documents write them ("·" below is U+00A0 NO-BREAK SPACE).
struct GroupedCase {
    const char *name;
    // Whole kopecks in an integer, so these rows test the layout alone and no rounding: 5 is 0,05
    // and 100 is 1,00.
    std::int64_t kopecks;
    // Sets only the decimal mark. The groups are parted by U+00A0 under ',' and '.' alike.
    char separator;
    const char *expected;
};

inline constexpr GroupedCase kGroupedKopecks[] = {
    {"under a ruble", 5, ',', "0,05"},
    {"1 digit", 100, ',', "1,00"},
    {"2 digits", 1200, ',', "12,00"},
    {"3 digits", 12300, ',', "123,00"},
    {"4 digits", 123400, ',', "1\u00A0234,00"},
    {"5 digits", 1234500, ',', "12\u00A0345,00"},
    {"6 digits", 12345600, ',', "123\u00A0456,00"},
    {"7 digits", 123456700, ',', "1\u00A0234\u00A0567,00"},
    {"8 digits", 1234567890, ',', "12\u00A0345\u00A0678,90"},
    {"9 digits", 12345678901, ',', "123\u00A0456\u00A0789,01"},
    {"10 digits", 123456789012, ',', "1\u00A0234\u00A0567\u00A0890,12"},
    {"11 digits", 1234567890123, ',', "12\u00A0345\u00A0678\u00A0901,23"},
    {"12 digits", 12345678901234, ',', "123\u00A0456\u00A0789\u00A0012,34"},
    {"13 digits, the last exact kopeck", 999999999999999, ',', "9\u00A0999\u00A0999\u00A0999\u00A0999,99"},
    {"negative", -120000, ',', "-1\u00A0200,00"},
    {"negative, 3 digits: no group mark after the sign", -12300, ',', "-123,00"},
    {"negative under a ruble", -5, ',', "-0,05"},
    {"zero", 0, ',', "0,00"},
    {"full stop", 1234567890, '.', "12\u00A0345\u00A0678.90"},
};

// Tests the form that opens with a capital. A Cyrillic letter takes two bytes in UTF-8, and both
// may change: с is D1 81 but С is D0 A1, so altering the second byte alone is not enough for
// letters of the upper half.
struct CapitalisedCase {
    const char *name;
    std::int64_t kopecks;
    // Zero differs from kSumProp by more than the capital: here it is named, "Ноль рублей 00
    // копеек", where the other table expects "00 копеек". Text that starts with a digit stays as
    // it is.
    const char *expected;
};

// First letters from both halves of the Cyrillic block in UTF-8 (D0 B0..BF
// and D1 80..8F), a digit, and the zero.
inline constexpr CapitalisedCase kCapitalisedWords[] = {
    {"о", 100, "Один рубль 00 копеек"},
    {"о, feminine thousand", 120000, "Одна тысяча двести рублей 00 копеек"},
    {"д", 200, "Два рубля 00 копеек"},
    {"п", 500, "Пять рублей 00 копеек"},
    {"в", 800, "Восемь рублей 00 копеек"},
    {"м, negative", -120000, "Минус одна тысяча двести рублей 00 копеек"},
    {"т", 30000, "Триста рублей 00 копеек"},
    {"ч", 400, "Четыре рубля 00 копеек"},
    {"ш", 600, "Шесть рублей 00 копеек"},
    {"с", 10000, "Сто рублей 00 копеек"},
    {"kopecks alone keep their digits", 5, "05 копеек"},
    {"negative kopecks", -5, "Минус 05 копеек"},
    {"zero is named", 0, "Ноль рублей 00 копеек"},
};

// Covers the whole path from the two typed texts to the finished sentence, so a row fails if
// parsing, VAT, grouping or wording goes wrong.
struct PhraseCase {
    const char *name;
    VatCommand command;
    const char *amount;
    // Reappears in the sentence as a number with its sign, as in "НДС -20 %".
    const char *rate;
    // Changes the figures of both amounts and leaves the words in brackets alone.
    char separator;
    // The empty string is an expected result, not a row left blank: it marks amounts too large for
    // exact kopecks.
    const char *expected;  // "" when there is no phrase
};

// The sentence opens with the total including VAT: the typed amount for Extract, but the second
// amount for Add, so adding 22 % to 1000 starts with 1220. This also decides when there is no
// phrase: 9000000000000 is below 10^13, but its total at 20 % is 10800000000000. The no-break
// spaces keep a number together with its unit at the end of a line.
inline constexpr PhraseCase kDocumentPhrases[] = {
    {"extract 1200 at 20", VatCommand::Extract, "1200", "20", ',',
     "1\u00A0200,00\u00A0руб. (Одна тысяча двести рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— 200,00\u00A0руб. (Двести рублей 00 копеек)"},
    {"add 1000 at 22: the total with VAT", VatCommand::Add, "1000", "22", ',',
     "1\u00A0220,00\u00A0руб. (Одна тысяча двести двадцать рублей 00 копеек), в том числе НДС 22\u00A0%\u00A0— 220,00\u00A0руб. (Двести двадцать рублей 00 копеек)"},
    {"rate 0", VatCommand::Extract, "1000", "0", ',',
     "1\u00A0000,00\u00A0руб. (Одна тысяча рублей 00 копеек), в том числе НДС 0\u00A0%\u00A0— 0,00\u00A0руб. (Ноль рублей 00 копеек)"},
    {"half a kopeck", VatCommand::Extract, "2300,19", "20", ',',
     "2\u00A0300,19\u00A0руб. (Две тысячи триста рублей 19 копеек), в том числе НДС 20\u00A0%\u00A0— 383,37\u00A0руб. (Триста восемьдесят три рубля 37 копеек)"},
    {"full stop", VatCommand::Add, "1000", "20", '.',
     "1\u00A0200.00\u00A0руб. (Одна тысяча двести рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— 200.00\u00A0руб. (Двести рублей 00 копеек)"},
    {"negative amount", VatCommand::Extract, "-1200", "20", ',',
     "-1\u00A0200,00\u00A0руб. (Минус одна тысяча двести рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— -200,00\u00A0руб. (Минус двести рублей 00 копеек)"},
    {"negative rate", VatCommand::Add, "100", "-20", ',',
     "80,00\u00A0руб. (Восемьдесят рублей 00 копеек), в том числе НДС -20\u00A0%\u00A0— -20,00\u00A0руб. (Минус двадцать рублей 00 копеек)"},
    {"under a ruble", VatCommand::Extract, "0,06", "20", ',',
     "0,06\u00A0руб. (06 копеек), в том числе НДС 20\u00A0%\u00A0— 0,01\u00A0руб. (01 копейка)"},
    {"amount 0", VatCommand::Add, "0", "20", ',',
     "0,00\u00A0руб. (Ноль рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— 0,00\u00A0руб. (Ноль рублей 00 копеек)"},
    {"the last exact kopeck", VatCommand::Extract, "9999999999999,99", "20", ',',
     "9\u00A0999\u00A0999\u00A0999\u00A0999,99\u00A0руб. (Девять триллионов девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек), в том числе НДС 20\u00A0%\u00A0— 1\u00A0666\u00A0666\u00A0666\u00A0666,67\u00A0руб. (Один триллион шестьсот шестьдесят шесть миллиардов шестьсот шестьдесят шесть миллионов шестьсот шестьдесят шесть тысяч шестьсот шестьдесят шесть рублей 67 копеек)"},
    {"10^13 rubles: no phrase", VatCommand::Extract, "10000000000000", "20", ',', ""},
    {"the total reaches 10^13: no phrase", VatCommand::Add, "9000000000000", "20", ',', ""},
};

}  // namespace core_cases
// clang-format on
