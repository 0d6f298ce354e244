#include "calc/number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "calc/errors.h"
#include "calc/pow10_table.h"

namespace calc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Large enough that ScaleByPowerOfTen saturates; keeps huge digit counts
// (a pasted megabyte of zeros) from overflowing an int.
constexpr long long kScaleLimit = 5120;

int clampScale(long long k) { return static_cast<int>(std::clamp(k, -kScaleLimit, kScaleLimit)); }

// kind is "floating point" or "integer"; the message quotes the whole text as
// it was given, blanks included.
[[noreturn]] void throwNotNumber(std::string_view text, std::string_view kind)
{
    std::string message;
    message.reserve(text.size() + kind.size() + 28);
    message += '\'';
    message += text;
    message += "' is not a valid ";
    message += kind;
    message += " value";
    throw EConvertError(std::move(message));
}

[[noreturn]] void throwNotFloat(std::string_view text) { throwNotNumber(text, "floating point"); }

[[noreturn]] void throwNotInteger(std::string_view text) { throwNotNumber(text, "integer"); }

// Both readers start alike: blanks (code 32 only, a tab is no blank), then
// at most one sign. Moves i past them and tells whether the sign was '-'.
bool readBlanksAndSign(std::string_view text, std::size_t &i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int k)
{
    if (k == 0)
        return x;
    if (k >= kScaleLimit)
        return Extended::Infinity();
    if (k <= -kScaleLimit)
        return Extended{};
    const unsigned m = static_cast<unsigned>(k > 0 ? k : -k);
    const unsigned mid = (m / 32) % 16;
    const unsigned large = m / 512;
    if (k > 0) {
        x = x * detail::kPow10Small[m % 32];
        if (mid != 0)
            x = x * detail::kPow10Mid[mid];
        if (large != 0)
            x = x * detail::kPow10Large[large];
    } else {
        x = x / detail::kPow10Small[m % 32];
        if (mid != 0)
            x = x / detail::kPow10Mid[mid];
        if (large != 0)
            x = x / detail::kPow10Large[large];
    }
    return x;
}

Extended ParseFloatText(std::string_view text, char separator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = readBlanksAndSign(text, i);

    // An overflow while the digits accumulate makes the text invalid even if
    // a large negative exponent would bring the value back into range. The
    // message is the same whatever comes after, so reading stops there.
    //
    // While v*10 + digit stays below 2^64 every step is exact in extended,
    // so a 64-bit integer gives the very same value faster; from there on
    // each step rounds in extended as the contract says.
    std::uint64_t whole = 0;
    bool wide = false;
    Extended v;
    const auto accumulate = [&](char digit) {
        const auto d = static_cast<unsigned>(digit - '0');
        if (!wide) {
            if (whole <= (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
                whole = whole * 10 + d;
                return;
            }
            wide = true;
            v = whole;
        }
        v = v * 10 + d;
        if (v.isInf())
            throwNotFloat(text);
    };
    bool sawNumber = false;
    while (i < n && isDigit(text[i])) {
        accumulate(text[i]);
        sawNumber = true;
        ++i;
    }
    long long fractionDigits = 0;
    if (i < n && text[i] == separator) {
        sawNumber = true;
        ++i;
        while (i < n && isDigit(text[i])) {
            accumulate(text[i]);
            ++fractionDigits;
            ++i;
        }
    }
    if (!wide)
        v = whole;
    if (!sawNumber)
        throwNotFloat(text);

    long long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // The digit that takes the exponent to 500 or more is the last one
        // read; any digit after it is left over and so makes the text invalid.
        while (i < n && isDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        throwNotFloat(text);

    v = ScaleByPowerOfTen(v, clampScale(exponent - fractionDigits));
    if (v.isInf())
        throwNotFloat(text);
    return negative ? -v : v;
}

std::int32_t ParseIntText(std::string_view text)
{
    const std::size_t n = text.size();
    if (n == 0)
        throwNotInteger(text);
    std::size_t i = 0;
    const bool negative = readBlanksAndSign(text, i);

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        throwNotInteger(text);

    // The digits run to the very end and fit 32 bits (leading zeros never
    // count); from_chars takes no sign, blank or prefix, which were read above.
    std::uint32_t v = 0;
    const char *const end = text.data() + n;
    const auto [stop, error] = std::from_chars(text.data() + i, end, v, hex ? 16 : 10);
    if (error != std::errc{} || stop != end)
        throwNotInteger(text);
    // A hexadecimal number is a 32-bit pattern read as signed: "$FFFFFFFF" is -1.
    if (!hex && v > (negative ? 2147483648u : 2147483647u))
        throwNotInteger(text);
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

DecimalForm ToDecimalForm(Extended value, int precision, int decimals)
{
    DecimalForm form;
    // A zero exponent field: zero of either sign, and the extended subnormals,
    // which no double ever becomes.
    if (value.exponentField() == 0 || !value.isFinite())
        return form;

    precision = std::clamp(precision, 2, 18);
    const Extended magnitude = value.abs();

    // log10(2) ~ 19728 / 65536, so E is the decimal exponent or one above it.
    const int b = magnitude.binaryExponent();
    const long long scaledB = static_cast<long long>(b) * 19728;
    int exponent = static_cast<int>((scaledB >= 0 ? scaledB : scaledB - 65535) / 65536) + 1;

    constexpr Extended kTen18 = 1'000'000'000'000'000'000;
    constexpr Extended kTen17 = 100'000'000'000'000'000;
    // To an integer with ties to even, as the x87's frndint rounds.
    const auto roundToInteger = [](Extended x) {
        unsigned ignored = 0;
        return Extended::RoundToInteger(x, ignored);
    };
    Extended y = roundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
    if (y >= kTen18) {
        y = roundToInteger(y / 10);
        ++exponent;
    } else if (y < kTen17) {
        // The estimate can sit one too high for tiny values (2^-681 and
        // 2^-877 among doubles); scale once more so that d1 is not 0.
        --exponent;
        y = roundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
    }

    // y is an integer of exactly 18 digits now.
    std::array<char, 18> d{};
    std::to_chars(d.data(), d.data() + d.size(), y.toUint64());

    int n = exponent + decimals;
    if (n < 0)
        return DecimalForm{};
    n = std::min({n, precision, 18});

    if (n < 18 && d[static_cast<std::size_t>(n)] >= '5') {
        // Round away from zero on the digit string: a 9 that overflows is
        // dropped and the carry moves left; past d1 the digits become "1".
        int k = n - 1;
        while (k >= 0 && d[static_cast<std::size_t>(k)] == '9')
            --k;
        if (k < 0) {
            d[0] = '1';
            n = 1;
            ++exponent;
        } else {
            ++d[static_cast<std::size_t>(k)];
            n = k + 1;
        }
    }
    while (n > 0 && d[static_cast<std::size_t>(n - 1)] == '0')
        --n;

    form.exponent = static_cast<std::int16_t>(exponent);
    form.count = static_cast<std::uint8_t>(n);
    form.digits = d;
    form.negative = n > 0 && value.signBit();
    return form;
}

std::string WriteDecimalForm(const DecimalForm &form, int precision, int decimals, char separator)
{
    precision = std::clamp(precision, 2, 18);
    const std::string_view digits = form.digitString();
    const int e = form.exponent;

    if (e > precision) {
        std::string out;
        if (form.negative)
            out += '-';
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out.append(digits.substr(1));
        }
        out += 'E';
        int shown = e - 1;
        if (shown < 0) {
            out += '-';
            shown = -shown;
        }
        const int width = (decimals >= 0 && decimals <= 4) ? decimals : 1;
        const std::string number = std::to_string(shown);
        if (static_cast<int>(number.size()) < width)
            out.append(static_cast<std::size_t>(width) - number.size(), '0');
        out += number;
        return out;
    }

    // Fixed form: at most 18 integer places (e <= precision <= 18), the
    // separator and at most 18 decimals.
    char buffer[40];
    char *p = buffer;
    const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    };
    if (form.negative)
        *p++ = '-';
    if (e <= 0) {
        *p++ = '0';
    } else {
        for (int k = 0; k < e; ++k)
            *p++ = digitAt(k);
    }
    if (decimals > 0) {
        const int places = std::min(decimals, 18);
        *p++ = separator;
        // Place k after the point holds digit index e + k.
        for (int k = 0; k < places; ++k)
            *p++ = digitAt(e + k);
    }
    return std::string(buffer, p);
}

std::string FormatFixed(Extended value, int precision, int decimals, char separator)
{
    if (value.isNaN())
        return "NAN";
    if (value.isInf())
        return value.signBit() ? "-INF" : "INF";
    return WriteDecimalForm(ToDecimalForm(value, precision, decimals), precision, decimals, separator);
}

double StoreDouble(Extended value)
{
    unsigned flags = 0;
    const double stored = value.toDouble(flags);
    if ((flags & kFlagOverflow) != 0)
        throw EOverflow();
    return stored;
}

std::string FormatKopecks(std::int64_t kopecks, char separator)
{
    const std::uint64_t magnitude = kopecks < 0 ? 0 - static_cast<std::uint64_t>(kopecks) : static_cast<std::uint64_t>(kopecks);
    std::string text = kopecks < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += separator;
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

}  // namespace calc
