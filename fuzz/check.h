// What every fuzz target shares: a failed property stops the run loudly (the
// fuzzer keeps the input that did it), byte-safe printing of texts, and exact
// decimal views of extended values taken from the C library, which knows
// nothing of the calculator's own digit machinery.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

// Quoted and escaped, so that blanks, NUL bytes and broken UTF-8 show.
inline std::string Printable(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

inline std::string Show(long double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", v, v);
    return buffer;
}

// abort() rather than a return code: libFuzzer treats the signal as a crash,
// saves the input and prints the stack.
[[noreturn]] inline void Fail(std::string_view property, const std::string &details)
{
    std::fprintf(stderr, "\n*** PROPERTY VIOLATED: %.*s\n%s\n", static_cast<int>(property.size()), property.data(),
                 details.c_str());
    std::fflush(stderr);
    std::abort();
}

// 10^k as the extended value nearest to it, by the C library's reader.
inline long double Pow10(long long k)
{
    char text[32];
    std::snprintf(text, sizeof text, "1e%lld", k);
    return std::strtold(text, nullptr);
}

// The exact decimal digits of a finite non-zero value, as 0.D * 10^exponent:
// glibc prints long doubles exactly, and 40 digits are far more than any
// rounding decision below looks at.
struct ExactDecimal {
    std::string digits;  // 41 digits, the first not '0'
    int exponent = 0;
};

inline ExactDecimal ExactDigits(long double magnitude)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.40Le", magnitude);
    ExactDecimal result;
    const char *p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            result.digits += *p;
    }
    result.exponent = std::atoi(p + 1) + 1;
    return result;
}

// The fixed and exponent shapes FormatFixed writes; a digit string read from
// text that passed these checks is safe to index.
inline bool AllDigits(std::string_view s)
{
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return !s.empty();
}

}  // namespace fuzz
