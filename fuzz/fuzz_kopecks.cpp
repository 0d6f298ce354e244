// Both commands on amounts in kopecks across the whole exact range and any
// 32-bit rate, typed as a user types them.
//
// Input: 8 bytes of amount (little-endian, taken modulo 2 * 10^15 and shifted
// to -10^15 .. 10^15 - 1 kopecks), 4 bytes of rate, then a flags byte (bit 0:
// Add instead of Extract; bit 1: ',' instead of '.'; bit 2: a third decimal
// digit, bits 4-7 its value, so that amounts the display rounds come too).
// Missing bytes count as zero.
//
// Properties, whenever the command stays in kopecks:
//  - the three amounts add up: the second is the amount minus (Extract) or
//    plus (Add) the VAT, to the kopeck, and the doubles shown are the
//    kopecks / 100;
//  - the VAT is the exact quotient amount * rate / (rate + 100) or
//    amount * rate / 100 rounded to the kopeck, a half away from zero, checked
//    here by the bounds a rounded quotient must satisfy, in the compiler's
//    128-bit integers: |2 * (V * d - n)| <= |d|, and a tie lies away from zero.
// And it stays in kopecks exactly when the amount, the VAT and the second
// amount are all below 10^13 rubles (Extract at -100 aside, which keeps its
// errors).
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "fuzz/check.h"
#include "fuzz/kopecks.h"

namespace {

using fuzz::Abs;
using fuzz::kKopeckLimit;

std::string Typed(__int128 kopecks, int thirdDigit, char separator)
{
    const __int128 magnitude = Abs(kopecks);
    std::string text = kopecks < 0 ? "-" : "";
    text += std::to_string(static_cast<long long>(magnitude / 100));
    text += separator;
    text += static_cast<char>('0' + static_cast<int>(magnitude / 10 % 10));
    text += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    if (thirdDigit >= 0)
        text += static_cast<char>('0' + thirdDigit);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint8_t bytes[13] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    std::uint64_t rawAmount = 0;
    std::uint32_t rawRate = 0;
    for (int i = 7; i >= 0; --i)
        rawAmount = rawAmount << 8 | bytes[i];
    for (int i = 11; i >= 8; --i)
        rawRate = rawRate << 8 | bytes[i];
    const std::uint8_t flags = bytes[12];
    const auto command = (flags & 1) ? calc::VatCommand::Add : calc::VatCommand::Extract;
    const char separator = (flags & 2) ? ',' : '.';
    const int thirdDigit = (flags & 4) ? (flags >> 4) % 10 : -1;
    const __int128 typedKopecks = static_cast<__int128>(rawAmount % (2 * kKopeckLimit)) - kKopeckLimit;
    const auto rate = static_cast<std::int32_t>(rawRate);

    const std::string amountText = Typed(typedKopecks, thirdDigit, separator);
    const std::string rateText = std::to_string(rate);
    const std::string context = std::string(command == calc::VatCommand::Add ? "Add " : "Extract ") + amountText
        + " at " + rateText;

    calc::VatResult r;
    try {
        r = calc::ComputeVat(command, amountText, rateText, separator);
    } catch (const calc::Exception &error) {
        // Only Extract at -100 may fail on amounts this size.
        if (command == calc::VatCommand::Extract && rate == -100)
            return 0;
        fuzz::Fail("amounts below 10^13 rubles compute without an error", context + ": " + error.message());
    }

    const bool extract = command == calc::VatCommand::Extract;
    const __int128 amount = r.amountKopecks, vat = r.vatKopecks, second = r.secondKopecks;
    const __int128 numerator = amount * rate;
    const __int128 denominator = extract ? __int128{rate} + 100 : 100;
    if (r.exact) {
        // The amount is the one the display shows, and with two decimals
        // typed, the one typed.
        __int128 shown = 0;
        if (!fuzz::ShownKopecks(r.summa, shown) || amount != shown || (thirdDigit < 0 && shown != typedKopecks))
            fuzz::Fail("the amount is taken in kopecks as the display shows it", context);
        if (second != (extract ? amount - vat : amount + vat))
            fuzz::Fail("the three amounts add up", context);
        // V is the rounded quotient of n / d: V * d lies within half of d of n,
        // and on a tie V is the one away from zero.
        const __int128 gap = 2 * (vat * denominator - numerator);
        const bool tie = Abs(gap) == Abs(denominator);
        if (Abs(gap) > Abs(denominator) || (tie && Abs(vat * denominator) < Abs(numerator)))
            fuzz::Fail("the VAT is the exact quotient rounded half away from zero",
                       context + ": VAT " + std::to_string(static_cast<long long>(vat)) + " kopecks");
        if (r.sumNds != static_cast<double>(static_cast<long long>(vat)) / 100.0
            || r.secondSum != static_cast<double>(static_cast<long long>(second)) / 100.0)
            fuzz::Fail("the doubles are the kopecks / 100", context);
        if (Abs(amount) >= kKopeckLimit || Abs(vat) >= kKopeckLimit || Abs(second) >= kKopeckLimit)
            fuzz::Fail("kopecks only within 10^13 rubles", context);
    } else if (!(extract && rate == -100)) {
        // Not in kopecks: then one of the three amounts reaches 10^13 rubles.
        __int128 shown = 0;
        if (fuzz::ShownKopecks(r.summa, shown)) {
            const __int128 v = fuzz::RoundedQuotient(shown * rate, denominator);
            const __int128 s = extract ? shown - v : shown + v;
            if (Abs(v) < kKopeckLimit && Abs(s) < kKopeckLimit)
                fuzz::Fail("amounts in range compute in kopecks", context);
        }
    }
    return 0;
}
