// ParseFloatText on any text, with either separator.
//
// Input: one byte whose lowest bit picks the separator (0 '.', 1 ','), then
// the text.
//
// Properties:
//  - it accepts exactly the texts of the documented grammar whose value (and
//    whose digits alone) stay inside the extended range, and rejects every
//    other with EConvertError "'<text>' is not a valid floating point value";
//  - an accepted value is the text's exact value (by glibc's correctly
//    rounded strtold) within the rounding the digit-by-digit reading and the
//    power-of-ten scaling can add;
//  - a value that fits a double, stored, shown at the display precision and
//    read back, lies within half a unit of the place the display rounded to.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/check.h"
#include "fuzz/x87.h"

namespace {

// A float text taken apart by the grammar alone, without computing anything.
struct FloatText {
    bool valid = false;
    bool negative = false;
    std::string digits;  // integer digits, then fraction digits
    long long fractionDigits = 0;
    long long exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

FloatText ReadGrammar(std::string_view text, char separator)
{
    FloatText t;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto at = [&](std::size_t k) { return k < n ? text[k] : '\0'; };
    while (i < n && at(i) == ' ')
        ++i;
    if (i < n && (at(i) == '+' || at(i) == '-')) {
        t.negative = at(i) == '-';
        ++i;
    }
    bool number = false;
    while (i < n && IsDigit(at(i))) {
        t.digits += at(i++);
        number = true;
    }
    if (i < n && at(i) == separator) {
        number = true;
        ++i;
        while (i < n && IsDigit(at(i))) {
            t.digits += at(i++);
            ++t.fractionDigits;
        }
    }
    if (!number)
        return t;
    if (i < n && (at(i) == 'E' || at(i) == 'e')) {
        ++i;
        bool negative = false;
        if (i < n && (at(i) == '+' || at(i) == '-')) {
            negative = at(i) == '-';
            ++i;
        }
        // The reader stops taking exponent digits once it has 500 or more.
        while (i < n && IsDigit(at(i)) && t.exponent < 500)
            t.exponent = t.exponent * 10 + (at(i++) - '0');
        if (negative)
            t.exponent = -t.exponent;
    }
    while (i < n && at(i) == ' ')
        ++i;
    t.valid = i == n;
    return t;
}

long double Strtold(const std::string &digits, long long power)
{
    const std::string text = (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(power);
    return std::strtold(text.c_str(), nullptr);
}

// Where a value crosses the top of the extended range, both outcomes are
// right within the reading's rounding; elsewhere the outcome is fixed.
enum class Range { Inside, Edge, Beyond };

Range RangeOf(const std::string &digits, long long power, long double tolerance)
{
    // Scaled down so that strtold itself never overflows near the edge.
    const long double scaled = Strtold(digits, power - 40);
    const long double limit = LDBL_MAX / fuzz::Pow10(40);
    if (scaled > limit * (1 + tolerance))
        return Range::Beyond;
    if (scaled >= limit * (1 - tolerance))
        return Range::Edge;
    return Range::Inside;
}

void CheckDisplayRoundTrip(double stored, char separator)
{
    const std::string shown = calc::FormatFixed(stored, calc::kDisplayPrecision, calc::kDisplayDecimals, separator);
    long double back = 0;
    try {
        back = x87::ToLongDouble(calc::ParseFloatText(shown, separator));
    } catch (const calc::Exception &e) {
        fuzz::Fail("a shown amount reads back", fuzz::Printable(shown) + ": " + e.message());
    }
    const bool exponentForm = shown.find('E') != std::string::npos;
    // 999999999999999.5 is the least magnitude that rounds to 15 digits as 10^15.
    if (exponentForm != (std::fabs(stored) >= 999999999999999.5)) {
        fuzz::Fail("amounts from 10^15 on (after rounding) are shown in exponent form",
                   fuzz::Show(stored) + " shown " + fuzz::Printable(shown));
    }
    if (stored == 0) {
        if (back != 0 || shown.front() == '-')
            fuzz::Fail("zero shows as zero", fuzz::Printable(shown));
        return;
    }
    if (back != 0 && std::signbit(back) != std::signbit(stored))
        fuzz::Fail("a shown amount keeps its sign", fuzz::Show(stored) + " shown " + fuzz::Printable(shown));
    if (back == 0 && shown.front() == '-')
        fuzz::Fail("a zero shown has no minus", fuzz::Show(stored) + " shown " + fuzz::Printable(shown));

    const int exponent = fuzz::ExactDigits(std::fabs(static_cast<long double>(stored))).exponent;
    const int place = std::max(-calc::kDisplayDecimals, exponent - calc::kDisplayPrecision);
    const long double tolerance
        = fuzz::Pow10(place) / 2 + fuzz::Pow10(exponent - 18) + std::fabs(static_cast<long double>(stored)) * 0x1p-60L;
    if (!(std::fabs(back - stored) <= tolerance)) {
        fuzz::Fail("a shown amount reads back within half a unit of its last rounded place",
                   fuzz::Show(stored) + " shown " + fuzz::Printable(shown) + " reads back as " + fuzz::Show(back));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string rejection = "'" + std::string(text) + "' is not a valid floating point value";

    const FloatText grammar = ReadGrammar(text, separator);
    Range range = Range::Beyond;
    long double expected = 0;
    // Every digit read can add one rounding; the scaling adds a few more.
    const long double tolerance = static_cast<long double>(grammar.digits.size() + 8) * 0x1p-62L;
    if (grammar.valid) {
        const long long scale = grammar.exponent - grammar.fractionDigits;
        range = RangeOf(grammar.digits, 0, tolerance);
        if (scale <= -5120) {
            expected = 0;  // documented: scaling by 10^-5120 or less gives zero
        } else if (range != Range::Beyond) {
            const Range valueRange = RangeOf(grammar.digits, scale, tolerance);
            range = std::max(range, valueRange);
            if (range == Range::Inside)
                expected = Strtold(grammar.digits, scale);
        }
    }

    long double value = 0;
    try {
        value = x87::ToLongDouble(calc::ParseFloatText(text, separator));
    } catch (const calc::EConvertError &e) {
        if (typeid(e) != typeid(calc::EConvertError) || e.message() != rejection)
            fuzz::Fail("a rejected text gives the documented message", fuzz::Printable(e.message()));
        if (range == Range::Inside)
            fuzz::Fail("a text of the grammar inside the range is accepted", fuzz::Printable(text));
        return 0;
    } catch (...) {
        fuzz::Fail("ParseFloatText throws nothing but EConvertError", fuzz::Printable(text));
    }

    if (!grammar.valid || range == Range::Beyond)
        fuzz::Fail("only texts of the grammar inside the range are accepted",
                   fuzz::Printable(text) + " gave " + fuzz::Show(value));
    if (!std::isfinite(value))
        fuzz::Fail("an accepted value is finite", fuzz::Printable(text));
    if (range == Range::Inside) {
        const long double magnitude = std::fabs(value);
        if (!(std::fabs(magnitude - expected) <= expected * tolerance + 8 * LDBL_TRUE_MIN)) {
            fuzz::Fail("an accepted text reads as its value",
                       fuzz::Printable(text) + " gave " + fuzz::Show(value) + ", exact " + fuzz::Show(expected));
        }
        if (magnitude != 0 && std::signbit(value) != grammar.negative)
            fuzz::Fail("an accepted text keeps its sign", fuzz::Printable(text));
    }

    double stored = 0;
    try {
        stored = calc::StoreDouble(x87::FromLongDouble(value));
    } catch (const calc::EOverflow &) {
        return 0;  // beyond a double: the calculator refuses it before showing
    }
    CheckDisplayRoundTrip(stored, separator);
    return 0;
}
