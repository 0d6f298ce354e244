// The calculator's arithmetic as it ran on the x87 itself, in long double:
// the benchmarks' baseline and a fuzz oracle for the software arithmetic
// (same algorithms, same power-of-ten table written as long double
// literals). x86-64 only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "fuzz/kopecks.h"
#include "fuzz/x87.h"

namespace x87 {

using calc::DecimalForm;
using calc::EConvertError;
using calc::EInvalidOp;
using calc::EOverflow;
using calc::EZeroDivide;
using calc::VatCommand;
using calc::VatResult;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

inline constexpr long long kScaleLimit = 5120;

// clang-format off
// 10^k for k = 0..31.
inline constexpr long double kPow10Small[32] = {
    0x8p-3L,                 0xap+0L,                 0xc.8p+3L,
    0xf.ap+6L,               0x9.c4p+10L,             0xc.35p+13L,
    0xf.424p+16L,            0x9.8968p+20L,           0xb.ebc2p+23L,
    0xe.e6b28p+26L,          0x9.502f9p+30L,          0xb.a43b74p+33L,
    0xe.8d4a51p+36L,         0x9.184e72ap+40L,        0xb.5e620f48p+43L,
    0xe.35fa931ap+46L,       0x8.e1bc9bf04p+50L,      0xb.1a2bc2ec5p+53L,
    0xd.e0b6b3a764p+56L,     0x8.ac7230489e8p+60L,    0xa.d78ebc5ac62p+63L,
    0xd.8d726b7177a8p+66L,   0x8.78678326eac9p+70L,   0xa.968163f0a57b4p+73L,
    0xd.3c21bcecceda1p+76L,  0x8.4595161401484ap+80L, 0xa.56fa5b99019a5c8p+83L,
    0xc.ecb8f27f4200f3ap+86L,
    0x8.13f3978f8940984p+90L,   // 1e28, the first inexact one
    0xa.18f07d736b90be5p+93L, 0xc.9f2c9cd04674edfp+96L, 0xf.c6f7c4045812296p+99L,
};

// 10^(32j) for j = 0..15 (index 0 unused).
inline constexpr long double kPow10Mid[16] = {
    1.0L,
    0x9.dc5ada82b70b59ep+103L,  0xc.2781f49ffcfa6d5p+209L,  0xe.fb3ab16c59b14a3p+315L,
    0x9.3ba47c980e98cep+422L,   0xb.616a12b7fe617aap+528L,  0xe.070f78d3927556bp+634L,
    0x8.a5296ffe33cc93p+741L,   0xa.a7eebfb9df9de8ep+847L,  0xd.226fc195c6a2f8cp+953L,
    0x8.1842f29f2cce376p+1060L, 0x9.fa42700db900ad2p+1166L, 0xc.4c5e310aef8aa17p+1272L,
    0xf.28a9c07e9b09c59p+1378L, 0x9.57a4ae1ebf7f3d4p+1485L, 0xb.83ed8dc0795a262p+1591L,
};

// 10^(512j) for j = 0..9 (index 0 unused).
inline constexpr long double kPow10Large[10] = {
    1.0L,
    0xe.319a0aea60e91c7p+1697L,  0xc.976758681750c17p+3398L,  0xb.2b8353b3993a7e4p+5099L,
    0x9.e8b3b5dc53d5de5p+6800L,  0x8.ca554c020a1f0a6p+8501L,  0xf.9895d25d88b5a8bp+10201L,
    0xd.d5dc8a2bf27f3f8p+11902L, 0xc.46052028a20979bp+13603L, 0xa.e3511626ed559fp+15304L,
};
// clang-format on

inline int clampScale(long long k) { return static_cast<int>(std::clamp(k, -kScaleLimit, kScaleLimit)); }

[[noreturn]] inline void throwNotNumber(std::string_view text, std::string_view kind)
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

[[noreturn]] inline void throwNotFloat(std::string_view text) { throwNotNumber(text, "floating point"); }

inline bool readBlanksAndSign(std::string_view text, std::size_t &i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

inline long double ScaleByPowerOfTen(long double x, int k)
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
        x *= kPow10Small[m % 32];
        if (mid != 0)
            x *= kPow10Mid[mid];
        if (large != 0)
            x *= kPow10Large[large];
    } else {
        x /= kPow10Small[m % 32];
        if (mid != 0)
            x /= kPow10Mid[mid];
        if (large != 0)
            x /= kPow10Large[large];
    }
    return x;
}

inline long double ParseFloatText(std::string_view text, char separator)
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

inline DecimalForm ToDecimalForm(long double value, int precision, int decimals)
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
        return calc::DecimalForm{};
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

inline std::string FormatFixed(long double value, int precision, int decimals, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return calc::WriteDecimalForm(ToDecimalForm(value, precision, decimals), precision, decimals, separator);
}

inline double StoreDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
        throw EOverflow();
    return stored;
}

inline long double divide(long double dividend, long double divisor)
{
    if (divisor == 0.0L) {
        if (dividend == 0.0L || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double quotient = dividend / divisor;
    if (std::isinf(quotient))
        throw EOverflow();
    return quotient;
}

inline VatResult ComputeVat(VatCommand command, std::string_view amountText, std::string_view rateText, char separator)
{
    VatResult r;
    r.summa = StoreDouble(ParseFloatText(amountText, separator));
    r.stavka = calc::ParseIntText(rateText);

    // In kopecks while the three amounts stay below 10^13 rubles, in the
    // compiler's 128-bit integers.
    if (fuzz::KopeckCommand(command, FormatFixed(r.summa, calc::kDisplayPrecision, calc::kDisplayDecimals, '.'), r))
        return r;

    // Products of a 32-bit rate and a double stay far inside the extended
    // range, so only the stores into doubles can overflow from here on.
    const long double rate = r.stavka;
    const long double product = rate * static_cast<long double>(r.summa);
    if (command == VatCommand::Extract) {
        const long double divisor = static_cast<long double>(static_cast<std::int64_t>(r.stavka) + 100);
        r.sumNds = StoreDouble(divide(product, divisor));
        r.secondSum = StoreDouble(static_cast<long double>(r.summa) - r.sumNds);
    } else {
        r.sumNds = StoreDouble(divide(product, 100.0L));
        r.secondSum = StoreDouble(static_cast<long double>(r.sumNds) + r.summa);
    }
    return r;
}

}  // namespace x87
