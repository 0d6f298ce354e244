// FormatFixed on any double, and on extended values made from doubles by one
// sum or product (full 64-bit significands, as the arithmetic produces them),
// at every precision and number of decimals the labels use, with either
// separator.
//
// Input: 8 bytes of a double, precision, decimals, a flags byte (separator and
// how the value is made), and optionally 8 bytes of a second double.
//
// Properties:
//  - the decimal form behind the text keeps its documented shape: at most 18
//    digits, the first and the last not '0', and no sign on zero;
//  - the text is one of those the exact-digit reference allows;
//  - read back with ParseFloatText, it lies within half a unit of the place
//    FormatFixed rounded to, plus the small error of the 18-digit step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/check.h"
#include "fuzz/reference_format.h"
#include "fuzz/x87.h"

namespace {

double DoubleAt(const std::uint8_t *data)
{
    double d;
    std::memcpy(&d, data, sizeof d);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 11)
        return 0;
    const double a = DoubleAt(data);
    const int precision = 2 + data[8] % 17;
    const int decimals = data[9] % 5;
    const char separator = (data[10] & 1) ? ',' : '.';
    const double b = size >= 19 ? DoubleAt(data + 11) : 1.0;

    long double value = a;
    switch ((data[10] >> 1) % 3) {
    case 1:
        value = static_cast<long double>(a) + b;
        break;
    case 2:
        value = static_cast<long double>(a) * b;
        break;
    default:
        break;
    }

    if (std::isfinite(value)) {
        const calc::DecimalForm form = calc::ToDecimalForm(x87::FromLongDouble(value), precision, decimals);
        const std::string_view digits = form.digitString();
        const bool shaped = digits.size() <= 18 && fuzz::AllDigits(digits.empty() ? "0" : digits)
            && (digits.empty() || (digits.front() != '0' && digits.back() != '0')) && !(form.isZero() && form.negative);
        if (!shaped) {
            fuzz::Fail("a decimal form has no leading or trailing zero digits",
                       fuzz::Show(value) + " gives digits " + fuzz::Printable(digits) + " exponent "
                           + std::to_string(form.exponent) + (form.negative ? " negative" : ""));
        }
    }

    const std::string text = calc::FormatFixed(x87::FromLongDouble(value), precision, decimals, separator);
    const auto allowed = fuzz::ReferenceFormat(value, precision, decimals, separator);
    bool matched = false;
    for (const std::string &candidate : allowed)
        matched = matched || candidate == text;
    if (!matched) {
        std::string details = "value " + fuzz::Show(value) + ", precision " + std::to_string(precision) + ", decimals "
            + std::to_string(decimals) + "\nFormatFixed gives " + fuzz::Printable(text) + "\nexpected";
        for (const std::string &candidate : allowed)
            details += ' ' + fuzz::Printable(candidate);
        fuzz::Fail("FormatFixed writes the value rounded as documented", details);
    }
    if (!std::isfinite(value))
        return 0;

    long double back = 0;
    try {
        back = x87::ToLongDouble(calc::ParseFloatText(text, separator));
    } catch (const calc::Exception &e) {
        fuzz::Fail("a formatted value reads back", fuzz::Printable(text) + ": " + e.message());
    }
    if (value == 0) {
        if (back != 0)
            fuzz::Fail("zero reads back as zero", fuzz::Printable(text));
        return 0;
    }
    const int exponent = fuzz::ExactDigits(std::fabs(value)).exponent;
    const int place = std::max(-decimals, exponent - precision);
    const long double tolerance = fuzz::Pow10(place) / 2 + fuzz::Pow10(exponent - 18) + std::fabs(value) * 0x1p-60L;
    if (!(std::fabs(back - value) <= tolerance)) {
        fuzz::Fail("a formatted value reads back within half a unit of its last place",
                   "value " + fuzz::Show(value) + " shown " + fuzz::Printable(text) + " reads back as "
                       + fuzz::Show(back) + ", tolerance " + fuzz::Show(tolerance));
    }
    return 0;
}
