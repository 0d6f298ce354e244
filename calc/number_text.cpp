#include "calc/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "calc/errors.h"
#include "calc/pow10_table.h"

namespace calc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Large enough that ScaleByPowerOfTen saturates; keeps huge digit counts
// (a pasted megabyte of zeros) from overflowing an int.
constexpr long long kScaleLimit = 5120;

int clampScale(long long k)
{
    return static_cast<int>(std::clamp(k, -kScaleLimit, kScaleLimit));
}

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

[[noreturn]] void throwNotFloat(std::string_view text)
{
    throwNotNumber(text, "floating point");
}

[[noreturn]] void throwNotInteger(std::string_view text)
{
    throwNotNumber(text, "integer");
}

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

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

long double ScaleByPowerOfTen(long double x, int k)
{
    if (k == 0)
        return x;
    if (k >= kScaleLimit)
        return std::numeric_limits<long double>::infinity();
    if (k <= -kScaleLimit)
        return 0.0L;
    const unsigned m = static_cast<unsigned>(k > 0 ? k : -k);
    const unsigned mid = (m / 32) % 16;
    const unsigned large = m / 512;
    if (k > 0) {
        x *= detail::kPow10Small[m % 32];
        if (mid != 0)
            x *= detail::kPow10Mid[mid];
        if (large != 0)
            x *= detail::kPow10Large[large];
    } else {
        x /= detail::kPow10Small[m % 32];
        if (mid != 0)
            x /= detail::kPow10Mid[mid];
        if (large != 0)
            x /= detail::kPow10Large[large];
    }
    return x;
}

long double ParseFloatText(std::string_view text, char separator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = readBlanksAndSign(text, i);

    // An overflow while the digits accumulate makes the text invalid even if
    // a large negative exponent would bring the value back into range. The
    // message is the same whatever comes after, so reading stops there; it
    // also spares a pasted megabyte of digits the slow arithmetic of x87 on
    // infinities.
    const auto accumulate = [text](long double v, char digit) {
        v = v * 10.0L + static_cast<long double>(digit - '0');
        if (std::isinf(v))
            throwNotFloat(text);
        return v;
    };
    long double v = 0.0L;
    bool sawNumber = false;
    while (i < n && isDigit(text[i])) {
        v = accumulate(v, text[i]);
        sawNumber = true;
        ++i;
    }
    long long fractionDigits = 0;
    if (i < n && text[i] == separator) {
        sawNumber = true;
        ++i;
        while (i < n && isDigit(text[i])) {
            v = accumulate(v, text[i]);
            ++fractionDigits;
            ++i;
        }
    }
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
    if (std::isinf(v))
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

    std::uint32_t v = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int digit = hexValue(text[i]);
            // Leading zeros never count; the ninth significant digit would
            // not fit 32 bits.
            if (digit < 0 || v > 0x0FFFFFFFu)
                throwNotInteger(text);
            v = v * 16 + static_cast<std::uint32_t>(digit);
        }
        // The 32-bit pattern read as signed: "$FFFFFFFF" is -1.
        return static_cast<std::int32_t>(negative ? 0u - v : v);
    }

    for (; i < n; ++i) {
        if (!isDigit(text[i]) || v > 214748364u)
            throwNotInteger(text);
        v = v * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (v > (negative ? 2147483648u : 2147483647u))
        throwNotInteger(text);
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

DecimalForm ToDecimalForm(long double value, int precision, int decimals)
{
    DecimalForm form;
    const int cls = std::fpclassify(value);
    // A zero exponent field: zero of either sign, and the extended subnormals,
    // which no double ever becomes.
    if (cls == FP_ZERO || cls == FP_SUBNORMAL)
        return form;

    precision = std::clamp(precision, 2, 18);
    const long double magnitude = std::fabs(value);

    // log10(2) ~ 19728 / 65536, so E is the decimal exponent or one above it.
    const int b = std::ilogb(magnitude);
    const long long scaledB = static_cast<long long>(b) * 19728;
    int exponent = static_cast<int>((scaledB >= 0 ? scaledB : scaledB - 65535) / 65536) + 1;

    constexpr long double kTen18 = 1e18L;
    constexpr long double kTen17 = 1e17L;
    // rint rounds in the current mode, nearest with ties to even; unlike
    // nearbyint it does not save and restore the environment around it.
    long double y = std::rint(ScaleByPowerOfTen(magnitude, 18 - exponent));
    if (y >= kTen18) {
        y = std::rint(y / 10.0L);
        ++exponent;
    } else if (y < kTen17) {
        // The estimate can sit one too high for tiny values (2^-681 and
        // 2^-877 among doubles); scale once more so that d1 is not 0.
        --exponent;
        y = std::rint(ScaleByPowerOfTen(magnitude, 18 - exponent));
    }

    std::array<char, 18> d{};
    auto integer = static_cast<std::uint64_t>(y);
    for (std::size_t k = 18; k > 0; k -= 2) {
        const auto pair = static_cast<std::size_t>(integer % 100) * 2;
        integer /= 100;
        d[k - 2] = kDigitPairs[pair];
        d[k - 1] = kDigitPairs[pair + 1];
    }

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
    form.negative = n > 0 && std::signbit(value);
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
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                       : '0';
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

std::string FormatFixed(long double value, int precision, int decimals, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return WriteDecimalForm(ToDecimalForm(value, precision, decimals), precision, decimals, separator);
}

double StoreDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
        throw EOverflow();
    return stored;
}

}  // namespace calc
