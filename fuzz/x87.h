// The hardware x87 as an oracle: long double on x86-64 is the 80-bit
// extended format, so an Extended and a long double trade their bits. Used
// by the fuzz targets, the tests and the benchmarks on x86-64 only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "calc/extended.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the x87 oracle needs long double to be the x87 format");

namespace x87 {

inline calc::Extended FromLongDouble(long double x)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const char *>(&x) + 8, sizeof signExponent);
    return calc::Extended::FromBits(signExponent, significand);
}

inline long double ToLongDouble(calc::Extended x)
{
    long double result = 0;
    const std::uint64_t significand = x.significand();
    const std::uint16_t signExponent = x.signExponent();
    std::memcpy(&result, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char *>(&result) + 8, &signExponent, sizeof signExponent);
    return result;
}

}  // namespace x87
