// A 128-bit unsigned integer as two 64-bit halves: the wide intermediates of
// the extended arithmetic (a 64-bit significand shifted into a 128-bit
// field, the 128-bit product of two significands, a 128-by-64 division).
//
// GCC's unsigned __int128 exists on 64-bit targets only; this type needs
// nothing beyond 64-bit integers, which every C++ compiler offers (on 32-bit
// x86 as register pairs), so the same code and the same bits serve every
// processor. The multiplication and the division are built from 32-bit
// digits, as Berkeley SoftFloat's mul64To128 and Hacker's Delight's divlu.
//
// Everything is modulo 2^128, as for unsigned integers; a shift count must
// lie in [0, 128).
//   Uint128{0, ~0ull} + Uint128{0, 1}   -> Uint128{1, 0}
//   Mul64To128(~0ull, ~0ull)            -> Uint128{~0ull - 1, 1}
//   Div128By64(Uint128{1, 0}, 1ull<<63) -> quotient 2, remainder 0
#pragma once

#include <bit>
#include <cstdint>

namespace calc {

struct Uint128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr bool isZero() const { return (high | low) == 0; }
    friend constexpr bool operator==(Uint128, Uint128) = default;
};

constexpr Uint128 operator+(Uint128 a, Uint128 b)
{
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

constexpr Uint128 operator-(Uint128 a, Uint128 b)
{
    return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
}

constexpr Uint128 operator|(Uint128 a, Uint128 b) { return {a.high | b.high, a.low | b.low}; }

// A shift by 0 or by 64 and more is its own case: shifting a 64-bit half by
// 64 is undefined in C++.
constexpr Uint128 operator<<(Uint128 x, int shift)
{
    if (shift == 0)
        return x;
    if (shift >= 64)
        return {x.low << (shift - 64), 0};
    return {(x.high << shift) | (x.low >> (64 - shift)), x.low << shift};
}

constexpr Uint128 operator>>(Uint128 x, int shift)
{
    if (shift == 0)
        return x;
    if (shift >= 64)
        return {0, x.high >> (shift - 64)};
    return {x.high >> shift, (x.low >> shift) | (x.high << (64 - shift))};
}

// 128 for zero.
constexpr int CountLeadingZeros(Uint128 x)
{
    return x.high != 0 ? std::countl_zero(x.high) : 64 + std::countl_zero(x.low);
}

// The whole product: four 32-by-32-bit products, the two middle ones added
// with their carry kept.
constexpr Uint128 Mul64To128(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
    const std::uint64_t aHigh = a >> 32, aLow = a & kLow32;
    const std::uint64_t bHigh = b >> 32, bLow = b & kLow32;
    const std::uint64_t middle1 = aHigh * bLow;
    const std::uint64_t middle = middle1 + aLow * bHigh;
    std::uint64_t high = aHigh * bHigh + ((middle < middle1 ? std::uint64_t{1} : 0) << 32) + (middle >> 32);
    const std::uint64_t low = aLow * bLow + (middle << 32);
    high += low < (middle << 32) ? 1 : 0;
    return {high, low};
}

struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// numerator / divisor and numerator mod divisor, for a divisor with its top
// bit set (a significand) and numerator.high < divisor, so that the quotient
// fits in 64 bits. Long division in base 2^32, two quotient digits, each
// first estimated from the divisor's top digit and then corrected downwards
// at most twice (Knuth's algorithm D); every intermediate fits in 64 bits.
constexpr QuotientRemainder Div128By64(Uint128 numerator, std::uint64_t divisor)
{
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t vHigh = divisor >> 32, vLow = divisor & (kBase - 1);
    const std::uint64_t u1 = numerator.low >> 32, u0 = numerator.low & (kBase - 1);

    std::uint64_t q1 = numerator.high / vHigh;
    std::uint64_t rest = numerator.high - q1 * vHigh;
    while (q1 >= kBase || q1 * vLow > ((rest << 32) | u1)) {
        --q1;
        rest += vHigh;
        if (rest >= kBase)
            break;
    }
    // The partial remainder is below the divisor, so the wrap-around of the
    // 64-bit subtraction gives it exactly.
    const std::uint64_t u21 = ((numerator.high << 32) | u1) - q1 * divisor;

    std::uint64_t q0 = u21 / vHigh;
    rest = u21 - q0 * vHigh;
    while (q0 >= kBase || q0 * vLow > ((rest << 32) | u0)) {
        --q0;
        rest += vHigh;
        if (rest >= kBase)
            break;
    }
    return {(q1 << 32) | q0, ((u21 << 32) | u0) - q0 * divisor};
}

}  // namespace calc
