// An independent writer of the texts FormatFixed should give, built on the
// exact digits glibc prints rather than on the calculator's scaling.
//
// FormatFixed rounds twice: to 18 digits by extended arithmetic, then half
// away from zero on that digit string. The result therefore equals the
// exactly rounded one except when the value lies so near a rounding tie that
// the 18-digit step (at most about 0.8 of its last unit off) can move it to
// the other side; there both neighbours are acceptable, and nothing else is.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/check.h"

namespace fuzz {

// Writes 0.digits * 10^exponent the way the result labels show numbers.
inline std::string WriteReference(bool negative, const std::string &digits, int exponent, int precision, int decimals,
                                  char separator)
{
    std::string out;
    if (digits.empty()) {
        out = "0";
        if (decimals > 0)
            out += separator + std::string(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    if (negative)
        out += '-';
    if (exponent > precision) {
        out += digits[0];
        if (digits.size() > 1)
            out += separator + digits.substr(1);
        std::string power = std::to_string(exponent - 1);
        if (static_cast<int>(power.size()) < decimals)
            power.insert(0, static_cast<std::size_t>(decimals) - power.size(), '0');
        return out + 'E' + power;
    }
    const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    };
    if (exponent <= 0) {
        out += '0';
    } else {
        for (int k = 0; k < exponent; ++k)
            out += digitAt(k);
    }
    if (decimals > 0) {
        out += separator;
        for (int k = 0; k < decimals; ++k)
            out += digitAt(exponent + k);
    }
    return out;
}

// The first `keep` digits of 0.D * 10^exponent, raised by one unit in the last
// kept place when `up`; trailing zeros dropped.
inline std::string RoundedDigits(const ExactDecimal &exact, int keep, bool up, int &exponent)
{
    exponent = exact.exponent;
    std::string digits = exact.digits.substr(0, static_cast<std::size_t>(keep));
    if (up) {
        int k = keep - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
            digits[static_cast<std::size_t>(k)] = '0';
            --k;
        }
        if (k < 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(k)];
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// Every text FormatFixed may rightly give for `value`: one, or two near a tie.
inline std::vector<std::string> ReferenceFormat(long double value, int precision, int decimals, char separator)
{
    if (std::isnan(value))
        return {"NAN"};
    if (std::isinf(value))
        return {value < 0 ? "-INF" : "INF"};
    if (value == 0)
        return {WriteReference(false, "", 0, precision, decimals, separator)};

    const ExactDecimal exact = ExactDigits(std::fabs(value));
    const int keep = std::min(exact.exponent + decimals, precision);
    if (keep < 0)
        return {WriteReference(false, "", 0, precision, decimals, separator)};

    // The dropped part as a fraction of the last kept unit.
    long double tail = 0;
    long double unit = 0.1L;
    for (std::size_t k = static_cast<std::size_t>(keep);
         k < exact.digits.size() && k < static_cast<std::size_t>(keep) + 24; ++k) {
        tail += unit * (exact.digits[k] - '0');
        unit /= 10;
    }
    const long double nearTie = Pow10(keep - 18);
    const bool nearHalf = std::fabs(tail - 0.5L) <= nearTie;
    const bool roundsUp = exact.digits[static_cast<std::size_t>(keep)] >= '5';

    std::vector<std::string> texts;
    for (const bool up : {false, true}) {
        if (!nearHalf && up != roundsUp)
            continue;
        int exponent = 0;
        const std::string digits = RoundedDigits(exact, keep, up, exponent);
        texts.push_back(WriteReference(value < 0, digits, exponent, precision, decimals, separator));
    }
    return texts;
}

}  // namespace fuzz
