// The x87 extended format in software: the calculator's one arithmetic on
// every processor.
//
// A value is 80 bits: a sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose top bit (the integer bit) is written out, set exactly
// when the exponent field is not 0. Exponent 0 holds zeros and subnormals
// (significand * 2^-16445), exponent 0x7FFF infinities (significand 2^63)
// and NaNs (any other significand; bit 62 set for a quiet one).
//
// Every operation rounds to nearest with ties to even, once, to a 64-bit
// significand, and gives the very bits the x87 gives with its precision
// control at 64 bits (Linux's default), NaNs included: of two NaN operands
// a quiet one wins over a signalling one, then the larger significand, then
// the positive sign; a signalling NaN comes back quiet; an invalid operation
// makes the "indefinite" NaN (sign set, significand 0xC000000000000000). On
// x86-64 the fuzz target fuzz_extended holds every operation to the
// hardware's long double, flags included.
//
// Only the canonical encodings are values: the x87's pseudo-denormals,
// unnormals and pseudo-infinities (an integer bit that disagrees with the
// exponent field) never arise here, and FromBits() must not be given one.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

namespace calc {

// The exception flags an operation raises, or-ed into the caller's word the
// way the x87 status word collects them (same bit values). Underflow,
// precision and denormal-operand are not kept: nothing in the calculator
// reads them.
enum ExtendedFlag : unsigned {
    kFlagInvalid = 0x01,
    kFlagDivideByZero = 0x04,
    kFlagOverflow = 0x08,
};

class Extended {
public:
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;
    static constexpr int kBias = 16383;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    // +0.
    constexpr Extended() = default;

    // Every double and every integer of up to 64 bits is an extended value,
    // so these convert exactly and may happen implicitly, as the promotions
    // to long double did. A signalling NaN double comes back quiet, as the
    // x87's load makes it (use FromDouble to see the invalid flag).
    Extended(double value);  // NOLINT(google-explicit-constructor)
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 8) constexpr Extended(
        T value)  // NOLINT(google-explicit-constructor)
    {
        if constexpr (std::is_signed_v<T>)
            *this = fromInteger(value < 0,
                                value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
        else
            *this = fromInteger(false, value);
    }
    // A long double is an x87 value on x86-64 only; convert from its bits
    // there (tests and fuzz targets do), never through a silent narrowing.
    Extended(long double) = delete;

    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        Extended x;
        x.se_ = signExponent;
        x.m_ = significand;
        return x;
    }
    constexpr std::uint16_t signExponent() const { return se_; }
    constexpr std::uint64_t significand() const { return m_; }

    static Extended FromDouble(double value, unsigned &flags);
    static constexpr Extended Infinity(bool negative = false)
    {
        return FromBits(static_cast<std::uint16_t>(kMaxExponent | (negative ? kSignBit : 0)), kIntegerBit);
    }

    constexpr bool signBit() const { return (se_ & kSignBit) != 0; }
    constexpr int exponentField() const { return se_ & kMaxExponent; }
    constexpr bool isNaN() const { return exponentField() == kMaxExponent && m_ != kIntegerBit; }
    constexpr bool isInf() const { return exponentField() == kMaxExponent && m_ == kIntegerBit; }
    constexpr bool isFinite() const { return exponentField() != kMaxExponent; }
    constexpr bool isZero() const { return exponentField() == 0 && m_ == 0; }
    // The exponent of a normal value, as ilogb gives it.
    constexpr int binaryExponent() const { return exponentField() - kBias; }

    constexpr Extended abs() const { return FromBits(se_ & kMaxExponent, m_); }
    constexpr Extended operator-() const { return FromBits(se_ ^ kSignBit, m_); }

    // The arithmetic, each rounded once; the flags argument collects
    // invalid, division by zero and overflow.
    static Extended Add(Extended a, Extended b, unsigned &flags);
    static Extended Sub(Extended a, Extended b, unsigned &flags);
    static Extended Mul(Extended a, Extended b, unsigned &flags);
    static Extended Div(Extended a, Extended b, unsigned &flags);
    // To an integral value, ties to even (the x87's frndint, C's rint).
    static Extended RoundToInteger(Extended a, unsigned &flags);
    // Into a double as the x87 stores one: rounded once to 53 bits, with the
    // double's subnormals; beyond its range an infinity and the overflow flag.
    double toDouble(unsigned &flags) const;

    // The same without the flags, for arithmetic whose result the caller
    // examines itself.
    double toDouble() const;
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);

    // A non-negative integral value below 2^64, as an integer.
    constexpr std::uint64_t toUint64() const
    {
        if (exponentField() < kBias)
            return 0;
        return m_ >> (63 - (exponentField() - kBias));
    }

    // Ordered as numbers: -0 equals +0, a NaN is unordered with everything
    // (and raises nothing here; only a signalling one makes Compare flag
    // invalid, as the x87's fucomi does).
    static std::partial_ordering Compare(Extended a, Extended b, unsigned &flags);
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b);

private:
    static constexpr Extended fromInteger(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0)
            return FromBits(negative ? kSignBit : 0, 0);
        const int shift = __builtin_clzll(magnitude);
        const auto exponent = static_cast<std::uint16_t>(kBias + 63 - shift);
        return FromBits(static_cast<std::uint16_t>(exponent | (negative ? kSignBit : 0)), magnitude << shift);
    }

    std::uint16_t se_ = 0;
    std::uint64_t m_ = 0;
};

}  // namespace calc
