// calc::Extended against the hardware x87, bit for bit and flag for flag.
//
// Input: a byte choosing the operation, then the operands, each a byte
// choosing how it is drawn and the bytes it is drawn from: any bit pattern,
// a subnormal, a power of two, a power of ten, a value at the edge of the
// extended or the double range, a short significand (whose sums and
// products land on halfway cases), a neighbour of the other operand, a
// double, an integer, a zero, an infinity or a NaN.
//
// The environment variable FUZZ_EXTENDED_CLASS keeps the run to one class of
// operations (add, mul, div, round, compare, convert, core); without it every
// class is drawn.
//
// Properties:
//  - add, subtract, multiply, divide and round to an integer give the very
//    bits of long double, and raise invalid, division by zero and overflow
//    exactly when the x87 does;
//  - the comparisons agree, and so does the invalid flag of a quiet one;
//  - conversions from double and from 64-bit integers and into double agree
//    in bits and flags;
//  - the core's readers and writers (ParseFloatText, FormatFixed, ComputeVat)
//    agree with the same algorithms run in long double on the x87.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "fuzz/check.h"
#include "fuzz/x87.h"
#include "fuzz/x87_core.h"

using calc::Extended;

namespace {

enum class Op { Add, Sub, Mul, Div, Round, Compare, ToDouble, FromDouble, FromInteger, Core, Count };

// Reads the fuzzer's bytes; past the end it gives zeros.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint64_t u64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return v;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>((byte() << 8) | byte()); }
    std::string_view rest()
    {
        const auto *p = reinterpret_cast<const char *>(data_ + pos_);
        const std::size_t n = size_ - pos_;
        pos_ = size_;
        return {p, n};
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The integer bit written as the exponent field says; the x87's other
// encodings are no values of the type.
Extended Canonical(std::uint16_t se, std::uint64_t m)
{
    if ((se & 0x7FFF) == 0)
        m &= ~Extended::kIntegerBit;
    else
        m |= Extended::kIntegerBit;
    // An infinity's significand is exactly the integer bit; anything else
    // there is a NaN and stays one.
    return Extended::FromBits(se, m);
}

Extended Operand(Bytes &in, Extended other)
{
    const std::uint8_t kind = in.byte();
    const std::uint16_t sign = (kind & 0x80) ? 0x8000 : 0;
    switch (kind % 14) {
    case 0:
    default:
        return Canonical(in.u16(), in.u64());
    case 1:  // subnormal, often with few bits
    {
        const std::uint64_t m = in.u64();
        return Canonical(sign, m >> (in.byte() % 64));
    }
    case 2: {  // power of two anywhere in the range
        const int field = in.u16() % 0x7FFF;
        return Canonical(static_cast<std::uint16_t>(sign | field),
                         field == 0 ? std::uint64_t{1} << (in.byte() % 63) : 0);
    }
    case 3: {  // power of ten, as the C library reads it
        const int k = static_cast<int>(in.u16() % 9900) - 4960;
        return x87::FromLongDouble(sign ? -fuzz::Pow10(k) : fuzz::Pow10(k));
    }
    case 4: {  // the edges of the extended range
        const int edge = in.byte() % 8;
        const int field = edge < 4 ? 0x7FFE - edge : edge - 4;
        const int zeros = in.byte() % 64;
        const std::uint64_t low = in.byte() % 4;
        return Canonical(static_cast<std::uint16_t>(sign | field), (~std::uint64_t{0} << zeros) ^ low);
    }
    case 5: {  // the edges of the double range, where a store overflows or goes subnormal
        static constexpr int kEdges[] = {1023, 1024, 1022, -1022, -1023, -1074, -1075, -1076, -1050, -1100};
        const int edge = kEdges[in.byte() % 10];
        const int field = Extended::kBias + edge + static_cast<int>(in.byte() % 5) - 2;
        // Often a significand that is a tie for the double's 53 bits.
        std::uint64_t m = in.u64();
        const std::uint8_t shape = in.byte();
        if (shape & 1)
            m = (m >> 11 << 11) | 0x400;
        if (shape & 2)
            m = (m >> 1 << 1) | (shape >> 2 & 1);
        return Canonical(static_cast<std::uint16_t>(sign | field), m);
    }
    case 6: {  // a short significand: products and sums land on ties
        const int bits = 1 + in.byte() % 40;
        const std::uint64_t m = (in.u64() | 1) << (64 - bits);
        const int field = Extended::kBias + static_cast<int>(in.byte() % 160) - 80;
        return Canonical(static_cast<std::uint16_t>(sign | field), m);
    }
    case 7: {  // a neighbour of the other operand, or of it shifted by up to 70 binary places
        int field = other.exponentField() - static_cast<int>(in.byte() % 72);
        if (field < 1)
            field = 1;
        const std::uint64_t m = other.significand() + static_cast<std::uint64_t>(static_cast<std::int8_t>(in.byte()));
        const auto otherSign = static_cast<std::uint16_t>(other.signExponent() & 0x8000);
        return Canonical(static_cast<std::uint16_t>((otherSign ^ sign) | field), m);
    }
    case 8: {  // a double
        const std::uint64_t bits = in.u64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return x87::FromLongDouble(static_cast<long double>(d));
    }
    case 9:  // an integer
    {
        const auto v = static_cast<std::int64_t>(in.u64());
        return x87::FromLongDouble(static_cast<long double>(v >> (in.byte() % 64)));
    }
    case 10:
        return Extended::FromBits(sign, 0);
    case 11:
        return Extended::Infinity(sign != 0);
    case 12:  // a NaN, quiet or signalling, or the indefinite one
        if (in.byte() % 4 == 0)
            return Extended::FromBits(0xFFFF, 0xC000000000000000u);
        {
            const std::uint64_t m = in.u64() | 1;
            return Canonical(static_cast<std::uint16_t>(sign | 0x7FFF), m >> (in.byte() % 3));
        }
    case 13:  // the other operand itself, or its negation
        return kind & 0x40 ? -other : other;
    }
}

std::string Bits(Extended x)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX", x.signExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return buffer;
}

std::string Bits(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(bits));
    return buffer;
}

// The flags the type keeps, from the x87's status as fenv reports it.
unsigned HardwareFlags()
{
    unsigned flags = 0;
    if (std::fetestexcept(FE_INVALID))
        flags |= calc::kFlagInvalid;
    if (std::fetestexcept(FE_DIVBYZERO))
        flags |= calc::kFlagDivideByZero;
    if (std::fetestexcept(FE_OVERFLOW))
        flags |= calc::kFlagOverflow;
    return flags;
}

// Operands reach the x87 through volatile memory, and results leave it the
// same way, so that the operation happens between clearing and reading the
// flags and is never folded at compile time.
long double Hardware(Op op, long double a, long double b, unsigned &flags)
{
    volatile long double va = a, vb = b, vr = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (op) {
    case Op::Add:
        vr = va + vb;
        break;
    case Op::Sub:
        vr = va - vb;
        break;
    case Op::Mul:
        vr = va * vb;
        break;
    case Op::Div:
        vr = va / vb;
        break;
    default:
        vr = std::rint(static_cast<long double>(va));
        break;
    }
    flags = HardwareFlags();
    return vr;
}

void Expect(bool same, Op op, Extended a, Extended b, const std::string &got, const std::string &want)
{
    if (!same) {
        static const char *const kNames[]
            = {"add", "sub", "mul", "div", "round", "compare", "to double", "from double", "from integer", "core"};
        fuzz::Fail("Extended equals the x87",
                   std::string(kNames[static_cast<int>(op)]) + " a=" + Bits(a) + " b=" + Bits(b) + "\n  software " + got
                       + "\n  hardware " + want);
    }
}

void Arithmetic(Op op, Extended a, Extended b)
{
    unsigned softFlags = 0;
    Extended soft;
    switch (op) {
    case Op::Add:
        soft = Extended::Add(a, b, softFlags);
        break;
    case Op::Sub:
        soft = Extended::Sub(a, b, softFlags);
        break;
    case Op::Mul:
        soft = Extended::Mul(a, b, softFlags);
        break;
    case Op::Div:
        soft = Extended::Div(a, b, softFlags);
        break;
    default:
        soft = Extended::RoundToInteger(a, softFlags);
        break;
    }
    unsigned hardFlags = 0;
    const Extended hard = x87::FromLongDouble(Hardware(op, x87::ToLongDouble(a), x87::ToLongDouble(b), hardFlags));
    Expect(soft.signExponent() == hard.signExponent() && soft.significand() == hard.significand()
               && softFlags == hardFlags,
           op, a, b, Bits(soft) + " flags " + std::to_string(softFlags),
           Bits(hard) + " flags " + std::to_string(hardFlags));
}

void Comparison(Extended a, Extended b)
{
    unsigned softFlags = 0;
    const std::partial_ordering soft = Extended::Compare(a, b, softFlags);
    volatile long double va = x87::ToLongDouble(a), vb = x87::ToLongDouble(b);
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double la = va, lb = vb;
    // Stored before the flags are read, so the comparisons cannot sink past.
    volatile bool vless = __builtin_isless(la, lb);
    volatile bool vgreater = __builtin_isgreater(la, lb);
    volatile bool vequal = la == lb;
    const unsigned hardFlags = HardwareFlags();
    const bool less = vless, greater = vgreater, equal = vequal;
    const auto show = [](bool l, bool g, bool e, unsigned f) {
        return std::string(l ? "<" : "") + (g ? ">" : "") + (e ? "=" : "") + " flags " + std::to_string(f);
    };
    Expect(less == (soft < 0) && greater == (soft > 0) && equal == (soft == 0) && softFlags == hardFlags
               && (a < b) == less && (a == b) == equal && (a >= b) == (greater || equal),
           Op::Compare, a, b, show(soft<0, soft> 0, soft == 0, softFlags), show(less, greater, equal, hardFlags));
}

void ToDouble(Extended a)
{
    unsigned softFlags = 0;
    const double soft = a.toDouble(softFlags);
    volatile long double va = x87::ToLongDouble(a);
    volatile double vr = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    vr = static_cast<double>(va);
    const unsigned hardFlags = HardwareFlags();
    const double hard = vr;
    Expect(Bits(soft) == Bits(hard) && softFlags == hardFlags, Op::ToDouble, a, a,
           Bits(soft) + " flags " + std::to_string(softFlags), Bits(hard) + " flags " + std::to_string(hardFlags));
}

void FromDouble(std::uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    unsigned softFlags = 0;
    const Extended soft = Extended::FromDouble(d, softFlags);
    volatile double vd = d;
    volatile long double vr = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    vr = static_cast<long double>(vd);
    const unsigned hardFlags = HardwareFlags();
    const Extended hard = x87::FromLongDouble(vr);
    const Extended implicit = d;
    Expect(Bits(soft) == Bits(hard) && softFlags == hardFlags && Bits(implicit) == Bits(hard), Op::FromDouble, soft,
           soft, Bits(soft) + " flags " + std::to_string(softFlags),
           Bits(hard) + " flags " + std::to_string(hardFlags) + " from " + Bits(d));
}

void FromInteger(std::uint64_t bits, bool isSigned)
{
    Extended soft;
    long double hard = 0;
    if (isSigned) {
        const auto v = static_cast<std::int64_t>(bits);
        soft = v;
        volatile std::int64_t vv = v;
        hard = static_cast<long double>(vv);
    } else {
        soft = bits;
        volatile std::uint64_t vv = bits;
        hard = static_cast<long double>(vv);
    }
    Expect(Bits(soft) == Bits(x87::FromLongDouble(hard)), Op::FromInteger, soft, soft, Bits(soft),
           Bits(x87::FromLongDouble(hard)) + (isSigned ? " signed " : " unsigned ") + std::to_string(bits));
}

// The whole readers and writers: the software core against the same
// algorithms on the x87, on texts and on values drawn as operands.
void Core(Bytes &in)
{
    const std::uint8_t choice = in.byte();
    const char separator = (choice & 1) ? ',' : '.';
    if ((choice >> 1) % 3 == 0) {
        const Extended value = Operand(in, Extended{});
        const int precision = in.byte() % 20;
        const int decimals = in.byte() % 20;
        const std::string soft = calc::FormatFixed(value, precision, decimals, separator);
        const std::string hard = x87::FormatFixed(x87::ToLongDouble(value), precision, decimals, separator);
        Expect(soft == hard, Op::Core, value, value, "FormatFixed " + soft, hard);
        return;
    }
    if ((choice >> 1) % 3 == 1) {
        const std::string text(in.rest());
        std::string soft, hard;
        try {
            soft = Bits(calc::ParseFloatText(text, separator));
        } catch (const calc::Exception &e) {
            soft = e.kind();
        }
        try {
            hard = Bits(x87::FromLongDouble(x87::ParseFloatText(text, separator)));
        } catch (const calc::Exception &e) {
            hard = e.kind();
        }
        Expect(soft == hard, Op::Core, Extended{}, Extended{}, "ParseFloatText " + fuzz::Printable(text) + " " + soft,
               hard);
        return;
    }
    const auto command = (choice & 0x80) ? calc::VatCommand::Add : calc::VatCommand::Extract;
    const std::string_view rest = in.rest();
    const std::size_t cut = rest.find('\n');
    const std::string amount(rest.substr(0, cut));
    const std::string rate(cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1));
    const auto run = [&](auto compute) {
        try {
            const calc::VatResult r = compute(command, amount, rate, separator);
            return Bits(r.summa) + " " + std::to_string(r.stavka) + " " + Bits(r.sumNds) + " " + Bits(r.secondSum);
        } catch (const calc::Exception &e) {
            return std::string(e.kind()) + " " + e.message();
        }
    };
    const std::string soft = run([](auto... args) { return calc::ComputeVat(args...); });
    const std::string hard = run([](auto... args) { return x87::ComputeVat(args...); });
    Expect(soft == hard, Op::Core, Extended{}, Extended{},
           "ComputeVat " + fuzz::Printable(amount) + " " + fuzz::Printable(rate) + " " + soft, hard);
}

// The class FUZZ_EXTENDED_CLASS names, or -1 for all.
int ChosenClass()
{
    static const int chosen = [] {
        const char *name = std::getenv("FUZZ_EXTENDED_CLASS");
        if (name == nullptr || *name == '\0')
            return -1;
        static const char *const kClasses[] = {"add", "mul", "div", "round", "compare", "convert", "core"};
        for (int i = 0; i < 7; ++i) {
            if (std::strcmp(name, kClasses[i]) == 0)
                return i;
        }
        std::fprintf(stderr, "FUZZ_EXTENDED_CLASS: unknown class %s\n", name);
        std::exit(2);
    }();
    return chosen;
}

Op Choose(std::uint8_t byte)
{
    const int cls = ChosenClass();
    switch (cls) {
    case 0:
        return byte & 1 ? Op::Sub : Op::Add;
    case 1:
        return Op::Mul;
    case 2:
        return Op::Div;
    case 3:
        return Op::Round;
    case 4:
        return Op::Compare;
    case 5:
        return static_cast<Op>(static_cast<int>(Op::ToDouble) + byte % 3);
    case 6:
        return Op::Core;
    default:
        return static_cast<Op>(byte % static_cast<int>(Op::Count));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes in(data, size);
    const Op op = Choose(in.byte());
    switch (op) {
    case Op::ToDouble:
        ToDouble(Operand(in, Extended{}));
        break;
    case Op::FromDouble:
        FromDouble(in.u64());
        break;
    case Op::FromInteger: {
        const bool isSigned = in.byte() & 1;
        const std::uint64_t v = in.u64();
        FromInteger(v >> (in.byte() % 64), isSigned);
        break;
    }
    case Op::Core:
        Core(in);
        break;
    case Op::Compare: {
        const Extended a = Operand(in, Extended{});
        Comparison(a, Operand(in, a));
        break;
    }
    default: {
        const Extended a = Operand(in, Extended(1.0));
        Arithmetic(op, a, Operand(in, a));
        break;
    }
    }
    return 0;
}
