#include "calc/vat.h"

#include <bit>
#include <cstdint>
#include <optional>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/number_text.h"
#include "calc/uint128.h"

namespace calc {

namespace {

// Division under the calculator's floating-point rules: x/0 is a division by
// zero, 0/0 an invalid operation, a quotient beyond the extended range an
// overflow.
Extended divide(Extended dividend, Extended divisor)
{
    unsigned flags = 0;
    const Extended quotient = Extended::Div(dividend, divisor, flags);
    if ((flags & kFlagInvalid) != 0)
        throw EInvalidOp();
    if ((flags & kFlagDivideByZero) != 0)
        throw EZeroDivide();
    if ((flags & kFlagOverflow) != 0)
        throw EOverflow();
    return quotient;
}

std::uint64_t magnitude(std::int64_t v) { return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

// The kopecks the display shows for an amount, when it shows them exactly:
// the digits FormatFixed writes, so that the words, the panel and the
// arithmetic all speak of the same amount.
std::optional<std::int64_t> shownKopecks(double amount)
{
    const DecimalForm form = ToDecimalForm(amount, kDisplayPrecision, kDisplayDecimals);
    if (form.isZero())
        return 0;
    // 0.d1..dn * 10^exponent rubles, at most 2 decimals: n - exponent <= 2.
    const int scale = form.exponent + kDisplayDecimals - form.count;
    if (form.exponent > 13 || scale < 0)
        return std::nullopt;
    std::int64_t kopecks = 0;
    for (char digit : form.digitString())
        kopecks = kopecks * 10 + (digit - '0');
    for (int i = 0; i < scale; ++i)
        kopecks *= 10;
    if (kopecks >= kExactKopeckLimit)
        return std::nullopt;
    return form.negative ? -kopecks : kopecks;
}

// numerator / divisor, rounded to the nearest integer with a half rounded up
// (the magnitudes of a signed quotient, so up is away from zero), or nothing
// when it does not fit 64 bits, as a 32-bit rate can make of the largest
// amounts.
std::optional<std::uint64_t> divideRoundingHalfUp(Uint128 numerator, std::uint64_t divisor)
{
    if (numerator.high >= divisor)
        return std::nullopt;
    // With the high half below the divisor, the normalised 128-by-64 division
    // takes both shifted by the divisor's leading zeros.
    const int shift = std::countl_zero(divisor);
    const QuotientRemainder q = Div128By64(numerator << shift, divisor << shift);
    const std::uint64_t remainder = q.remainder >> shift;
    const bool up = remainder >= divisor - remainder;
    if (up && q.quotient == UINT64_MAX)
        return std::nullopt;
    return q.quotient + (up ? 1 : 0);
}

// The command in kopecks, or nothing when one of its amounts leaves the
// exact range.
std::optional<VatResult> inKopecks(VatCommand command, double summa, std::int32_t stavka)
{
    const std::optional<std::int64_t> amount = shownKopecks(summa);
    if (!amount)
        return std::nullopt;
    const std::int64_t divisor = command == VatCommand::Extract ? std::int64_t{stavka} + 100 : 100;
    const bool negative = ((*amount < 0) != (stavka < 0)) != (divisor < 0);
    const std::optional<std::uint64_t> vatMagnitude =
        divideRoundingHalfUp(Mul64To128(magnitude(*amount), magnitude(stavka)), magnitude(divisor));
    if (!vatMagnitude || *vatMagnitude >= static_cast<std::uint64_t>(kExactKopeckLimit))
        return std::nullopt;
    const auto vat = static_cast<std::int64_t>(negative ? 0 - *vatMagnitude : *vatMagnitude);
    const std::int64_t second = command == VatCommand::Extract ? *amount - vat : *amount + vat;
    if (magnitude(second) >= static_cast<std::uint64_t>(kExactKopeckLimit))
        return std::nullopt;

    // A kopeck count below 2^53 is an exact double, and so is 100: one IEEE
    // division gives the double nearest to their quotient, the same on every
    // processor the program is built for (doubles in SSE2 on 32-bit x86, never
    // in the x87's wider registers).
    const auto inRubles = [](std::int64_t kopecks) { return static_cast<double>(kopecks) / 100.0; };
    VatResult r;
    r.summa = summa;
    r.stavka = stavka;
    r.sumNds = inRubles(vat);
    r.secondSum = inRubles(second);
    r.exact = true;
    r.amountKopecks = *amount;
    r.vatKopecks = vat;
    r.secondKopecks = second;
    return r;
}

}  // namespace

VatResult ComputeVat(VatCommand command, std::string_view amountText, std::string_view rateText, char separator)
{
    VatResult r;
    r.summa = StoreDouble(ParseFloatText(amountText, separator));
    r.stavka = ParseIntText(rateText);

    if (command == VatCommand::Add || r.stavka != -100) {
        if (std::optional<VatResult> exact = inKopecks(command, r.summa, r.stavka))
            return *exact;
    }

    // Products of a 32-bit rate and a double stay far inside the extended
    // range, so only the stores into doubles can overflow from here on.
    const Extended rate = r.stavka;
    const Extended product = rate * Extended(r.summa);
    if (command == VatCommand::Extract) {
        const Extended divisor = static_cast<std::int64_t>(r.stavka) + 100;
        r.sumNds = StoreDouble(divide(product, divisor));
        r.secondSum = StoreDouble(Extended(r.summa) - Extended(r.sumNds));
    } else {
        r.sumNds = StoreDouble(divide(product, 100));
        r.secondSum = StoreDouble(Extended(r.sumNds) + Extended(r.summa));
    }
    return r;
}

}  // namespace calc
