#include "calc/extended.h"

#include "calc/uint128.h"

#include <bit>
#include <cstring>
#include <utility>

namespace calc {

namespace {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// The wide primitives at their edges, checked as this file compiles: the
// carries between the halves, shifts across the middle, the largest
// product, and divisions whose first quotient estimates are too large.
static_assert(Uint128{0, ~0ull} + Uint128{0, 1} == Uint128{1, 0});
static_assert(Uint128{1, 0} - Uint128{0, 1} == Uint128{0, ~0ull});
static_assert((Uint128{0, 0x8000000000000001u} << 63) == Uint128{0x4000000000000000u, 0x8000000000000000u});
static_assert((Uint128{0x8000000000000001u, 0} >> 127) == Uint128{0, 1});
static_assert((Uint128{3, 5} << 0) == Uint128{3, 5} && (Uint128{3, 5} >> 64) == Uint128{0, 3});
static_assert(CountLeadingZeros(Uint128{0, 1}) == 127 && CountLeadingZeros(Uint128{}) == 128);
static_assert(Mul64To128(~0ull, ~0ull) == Uint128{~0ull - 1, 1});
static_assert(Mul64To128(0xFFFFFFFF00000001u, 0x00000001FFFFFFFFu) == Uint128{0x1FFFFFFFDu, 0x2FFFFFFFFu});
static_assert(Div128By64(Uint128{~0ull - 1, 1}, ~0ull).quotient == ~0ull
              && Div128By64(Uint128{~0ull - 1, 1}, ~0ull).remainder == 0);
static_assert(Div128By64(Uint128{0x8000000000000000u, 0}, 0x8000000000000001u).quotient == 0xFFFFFFFFFFFFFFFEu
              && Div128By64(Uint128{0x8000000000000000u, 0}, 0x8000000000000001u).remainder == 2);
static_assert(Div128By64(Uint128{0x7FFFFFFFFFFFFFFFu, ~0ull}, 0x8000000000000000u).remainder == 0x7FFFFFFFFFFFFFFFu);

// What the x87 makes of an invalid operation.
constexpr Extended kIndefinite = Extended::FromBits(0xFFFF, 0xC000000000000000u);

// A finite value taken apart: significand * 2^(exponent - 63), the
// significand's top bit set (subnormals are shifted up, so the exponent can
// go below -16382).
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpack(Extended x)
{
    const int field = x.exponentField();
    std::uint64_t m = x.significand();
    if (field != 0)
        return {x.signBit(), field - Extended::kBias, m};
    const int shift = std::countl_zero(m);
    return {x.signBit(), 1 - Extended::kBias - shift, m << shift};
}

bool isSignalling(Extended x) { return x.isNaN() && (x.significand() & kQuietBit) == 0; }

Extended quieted(Extended x) { return Extended::FromBits(x.signExponent(), x.significand() | kQuietBit); }

// The NaN an operation with a NaN operand returns, quiet; a signalling NaN
// makes the operation invalid. Of two NaNs a quiet one wins over a
// signalling one, else the larger significand, and on a tie the positive
// one: the order of the operands never matters.
Extended propagateNaN(Extended a, Extended b, unsigned &flags)
{
    if (isSignalling(a) || isSignalling(b))
        flags |= kFlagInvalid;
    if (!b.isNaN())
        return quieted(a);
    if (!a.isNaN())
        return quieted(b);
    const bool aQuiet = !isSignalling(a);
    const bool bQuiet = !isSignalling(b);
    if (aQuiet != bQuiet)
        return aQuiet ? a : b;
    if (a.significand() != b.significand())
        return quieted(a.significand() > b.significand() ? a : b);
    return quieted(a.signBit() ? b : a);
}

// Shifts right, keeping a 1 in the lowest bit when anything non-zero falls
// off, so that rounding can still tell "exactly half" from "above half".
Uint128 shiftRightJam(Uint128 x, int shift)
{
    if (shift <= 0)
        return x;
    if (shift >= 128)
        return {0, x.isZero() ? 0u : 1u};
    const bool lost = !(x << (128 - shift)).isZero();
    return (x >> shift) | Uint128{0, lost ? 1u : 0u};
}

// The value sig * 2^(exponent - 127), sig's top bit set, rounded once to
// extended: to nearest, ties to even, with gradual underflow below 2^-16382.
Extended roundPack(bool negative, int exponent, Uint128 sig, unsigned &flags)
{
    const std::uint16_t sign = negative ? Extended::kSignBit : 0;
    int field = exponent + Extended::kBias;
    if (field >= Extended::kMaxExponent) {
        flags |= kFlagOverflow;
        return Extended::Infinity(negative);
    }
    bool subnormal = false;
    if (field <= 0) {
        sig = shiftRightJam(sig, 1 - field);
        field = 0;
        subnormal = true;
    }
    std::uint64_t m = sig.high;
    const std::uint64_t rest = sig.low;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (rest > half || (rest == half && (m & 1) != 0)) {
        ++m;
        if (m == 0) {
            // 1.111...1 rounded up to 2.
            m = Extended::kIntegerBit;
            if (++field >= Extended::kMaxExponent) {
                flags |= kFlagOverflow;
                return Extended::Infinity(negative);
            }
        }
    }
    // A subnormal that rounds up to 2^-16382 becomes the smallest normal.
    if (subnormal && (m & Extended::kIntegerBit) != 0)
        field = 1;
    return Extended::FromBits(static_cast<std::uint16_t>(sign | field), m);
}

// sig is not zero.
Extended normalizePack(bool negative, int exponent, Uint128 sig, unsigned &flags)
{
    const int shift = CountLeadingZeros(sig);
    return roundPack(negative, exponent - shift, sig << shift, flags);
}

// |a| + |b| or |a| - |b| with |a| >= |b|, both finite and non-zero.
Extended addMagnitudes(Unpacked a, Unpacked b, bool subtract, bool negative, unsigned &flags)
{
    // Bit 126 holds the integer bit, leaving a bit above for the carry; b's
    // bits that fall below bit 0 are far below the rounding place and only
    // need to be known non-zero.
    const Uint128 x = Uint128{0, a.significand} << 63;
    const Uint128 y = shiftRightJam(Uint128{0, b.significand} << 63, a.exponent - b.exponent);
    const Uint128 sum = subtract ? x - y : x + y;
    if (sum.isZero())
        return Extended{};
    return normalizePack(negative, a.exponent + 1, sum, flags);
}

bool magnitudeBelow(Extended a, Extended b)
{
    if (a.exponentField() != b.exponentField())
        return a.exponentField() < b.exponentField();
    return a.significand() < b.significand();
}

Extended addSigned(Extended a, Extended b, bool negateB, unsigned &flags)
{
    if (a.isNaN() || b.isNaN())
        return propagateNaN(a, b, flags);
    const bool bNegative = b.signBit() != negateB;
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && a.signBit() != bNegative) {
            flags |= kFlagInvalid;
            return kIndefinite;
        }
        return a.isInf() ? a : Extended::Infinity(bNegative);
    }
    if (b.isZero()) {
        if (a.isZero())
            return Extended::FromBits(a.signBit() && bNegative ? Extended::kSignBit : 0, 0);
        return a;
    }
    if (a.isZero())
        return Extended::FromBits(static_cast<std::uint16_t>(b.exponentField() | (bNegative ? Extended::kSignBit : 0)),
                                  b.significand());
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    ub.negative = bNegative;
    if (magnitudeBelow(a, b))
        std::swap(ua, ub);
    return addMagnitudes(ua, ub, ua.negative != ub.negative, ua.negative, flags);
}

}  // namespace

Extended::Extended(double value)
{
    unsigned ignored = 0;
    *this = FromDouble(value, ignored);
}

Extended Extended::FromDouble(double value, unsigned &flags)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const auto sign = static_cast<std::uint16_t>(negative ? kSignBit : 0);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        if (fraction == 0)
            return Infinity(negative);
        const Extended nan = FromBits(sign | kMaxExponent, kIntegerBit | (fraction << 11));
        return propagateNaN(nan, Extended{}, flags);
    }
    if (field == 0) {
        if (fraction == 0)
            return FromBits(sign, 0);
        const int shift = std::countl_zero(fraction);
        // fraction * 2^-1074, its top bit moved to bit 63.
        return FromBits(static_cast<std::uint16_t>(sign | (kBias - 1074 + 63 - shift)), fraction << shift);
    }
    return FromBits(static_cast<std::uint16_t>(sign | (field - 1023 + kBias)), kIntegerBit | (fraction << 11));
}

Extended Extended::Add(Extended a, Extended b, unsigned &flags) { return addSigned(a, b, false, flags); }

Extended Extended::Sub(Extended a, Extended b, unsigned &flags) { return addSigned(a, b, true, flags); }

Extended Extended::Mul(Extended a, Extended b, unsigned &flags)
{
    if (a.isNaN() || b.isNaN())
        return propagateNaN(a, b, flags);
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf() || b.isInf()) {
        if (a.isZero() || b.isZero()) {
            flags |= kFlagInvalid;
            return kIndefinite;
        }
        return Infinity(negative);
    }
    if (a.isZero() || b.isZero())
        return FromBits(negative ? kSignBit : 0, 0);
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    const Uint128 product = Mul64To128(ua.significand, ub.significand);
    // The product of two significands in [2^63, 2^64) has its top bit at
    // 126 or 127.
    if ((product.high >> 63) != 0)
        return roundPack(negative, ua.exponent + ub.exponent + 1, product, flags);
    return roundPack(negative, ua.exponent + ub.exponent, product << 1, flags);
}

Extended Extended::Div(Extended a, Extended b, unsigned &flags)
{
    if (a.isNaN() || b.isNaN())
        return propagateNaN(a, b, flags);
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf()) {
        if (b.isInf()) {
            flags |= kFlagInvalid;
            return kIndefinite;
        }
        return Infinity(negative);
    }
    if (b.isInf())
        return FromBits(negative ? kSignBit : 0, 0);
    if (b.isZero()) {
        if (a.isZero()) {
            flags |= kFlagInvalid;
            return kIndefinite;
        }
        flags |= kFlagDivideByZero;
        return Infinity(negative);
    }
    if (a.isZero())
        return FromBits(negative ? kSignBit : 0, 0);
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    // One long division gives the 64 quotient bits, the first set; the
    // remainder then tells where the rest lies against half a unit, which
    // is all that rounding needs (below the half, any non-zero bit will do).
    int exponent = ua.exponent - ub.exponent - 1;
    // The numerator's high half stays below the divisor, so the quotient
    // fits in 64 bits.
    Uint128 numerator{ua.significand, 0};
    if (ua.significand >= ub.significand) {
        numerator = numerator >> 1;
        ++exponent;
    }
    const std::uint64_t divisor = ub.significand;
    const auto [q, r] = Div128By64(numerator, divisor);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    std::uint64_t rest = 0;
    if (r != 0)
        rest = r > divisor - r ? half + 1 : r == divisor - r ? half : 1;
    const Uint128 quotient{q, rest};
    return roundPack(negative, exponent, quotient, flags);
}

Extended Extended::RoundToInteger(Extended a, unsigned &flags)
{
    if (a.isNaN())
        return propagateNaN(a, a, flags);
    const int field = a.exponentField();
    // Infinities, and every value from 2^63 up, are integers already.
    if (field >= kBias + 63 || a.isZero())
        return a;
    const bool negative = a.signBit();
    const std::uint16_t sign = negative ? kSignBit : 0;
    if (field < kBias - 1)  // below 1/2
        return FromBits(sign, 0);
    if (field == kBias - 1)  // [1/2, 1): a tie goes to 0, the rest to 1
        return a.significand() == kIntegerBit ? FromBits(sign, 0) : FromBits(sign | kBias, kIntegerBit);
    const int fractionBits = 63 - (field - kBias);
    const std::uint64_t m = a.significand();
    std::uint64_t integer = m >> fractionBits;
    const std::uint64_t rest = m & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    if (rest > half || (rest == half && (integer & 1) != 0))
        ++integer;
    const int shift = std::countl_zero(integer);
    return FromBits(static_cast<std::uint16_t>(sign | (kBias + 63 - shift)), integer << shift);
}

double Extended::toDouble(unsigned &flags) const
{
    const std::uint64_t sign = signBit() ? std::uint64_t{1} << 63 : 0;
    std::uint64_t bits = 0;
    if (isNaN()) {
        const Extended quiet = propagateNaN(*this, *this, flags);
        bits = sign | (std::uint64_t{0x7FF} << 52) | ((quiet.significand() & ~kIntegerBit) >> 11);
    } else if (isInf()) {
        bits = sign | (std::uint64_t{0x7FF} << 52);
    } else if (exponentField() == 0) {
        // Zero, or an extended subnormal: far below half the least double.
        bits = sign;
    } else {
        const int field = exponentField() - kBias + 1023;
        if (field >= 0x7FF) {
            flags |= kFlagOverflow;
            bits = sign | (std::uint64_t{0x7FF} << 52);
        } else {
            // Keep 53 bits, or fewer for the double's subnormals; the
            // significand then steps into the exponent field by addition,
            // so a carry from rounding lands in the right place.
            const int drop = field >= 1 ? 11 : 11 + 1 - field;
            std::uint64_t kept = 0;
            if (drop < 64) {
                kept = m_ >> drop;
                const std::uint64_t rest = m_ & ((std::uint64_t{1} << drop) - 1);
                const std::uint64_t half = std::uint64_t{1} << (drop - 1);
                if (rest > half || (rest == half && (kept & 1) != 0))
                    ++kept;
            } else if (drop == 64) {
                kept = m_ > kIntegerBit ? 1 : 0;
            }
            const std::uint64_t biased = field >= 1 ? static_cast<std::uint64_t>(field - 1) << 52 : 0;
            bits = biased + kept;
            if ((bits >> 52) >= 0x7FF) {
                flags |= kFlagOverflow;
                bits = std::uint64_t{0x7FF} << 52;
            }
            bits |= sign;
        }
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

double Extended::toDouble() const
{
    unsigned ignored = 0;
    return toDouble(ignored);
}

Extended operator+(Extended a, Extended b)
{
    unsigned ignored = 0;
    return Extended::Add(a, b, ignored);
}

Extended operator-(Extended a, Extended b)
{
    unsigned ignored = 0;
    return Extended::Sub(a, b, ignored);
}

Extended operator*(Extended a, Extended b)
{
    unsigned ignored = 0;
    return Extended::Mul(a, b, ignored);
}

Extended operator/(Extended a, Extended b)
{
    unsigned ignored = 0;
    return Extended::Div(a, b, ignored);
}

std::partial_ordering Extended::Compare(Extended a, Extended b, unsigned &flags)
{
    if (a.isNaN() || b.isNaN()) {
        if (isSignalling(a) || isSignalling(b))
            flags |= kFlagInvalid;
        return std::partial_ordering::unordered;
    }
    if (a.isZero() && b.isZero())
        return std::partial_ordering::equivalent;
    if (a.signBit() != b.signBit())
        return a.signBit() ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: the encodings order the magnitudes.
    std::partial_ordering magnitude = std::partial_ordering::equivalent;
    if (a.exponentField() != b.exponentField())
        magnitude
            = a.exponentField() < b.exponentField() ? std::partial_ordering::less : std::partial_ordering::greater;
    else if (a.significand() != b.significand())
        magnitude = a.significand() < b.significand() ? std::partial_ordering::less : std::partial_ordering::greater;
    if (!a.signBit())
        return magnitude;
    return magnitude == std::partial_ordering::less   ? std::partial_ordering::greater
        : magnitude == std::partial_ordering::greater ? std::partial_ordering::less
                                                      : magnitude;
}

std::partial_ordering operator<=>(Extended a, Extended b)
{
    unsigned ignored = 0;
    return Extended::Compare(a, b, ignored);
}

bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

}  // namespace calc
