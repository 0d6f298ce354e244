// The kopecks of an amount as the display writes it, read back from the text
// itself with the compiler's own 128-bit integers, for the targets that check
// the commands' arithmetic in kopecks.
#pragma once

#include <cstdint>
#include <string>

#include "calc/number_text.h"
#include "calc/vat.h"

namespace fuzz {

inline constexpr __int128 kKopeckLimit = 1'000'000'000'000'000;  // 10^13 rubles

inline __int128 Abs(__int128 v) { return v < 0 ? -v : v; }

// The signed kopecks of a display's text of an amount ("-1234.57"), or
// nothing (false) when that text is in exponent form or reaches 10^13 rubles.
inline bool KopecksOfText(const std::string &text, __int128 &kopecks)
{
    __int128 magnitude = 0;
    for (char c : text) {
        if (c == 'E')
            return false;
        if (c >= '0' && c <= '9')
            magnitude = magnitude * 10 + (c - '0');
    }
    if (magnitude >= kKopeckLimit)
        return false;
    kopecks = !text.empty() && text[0] == '-' ? -magnitude : magnitude;
    return true;
}

// The same for the text the core's display writes for an amount.
inline bool ShownKopecks(double amount, __int128 &kopecks)
{
    return KopecksOfText(calc::FormatFixed(amount, calc::kDisplayPrecision, calc::kDisplayDecimals, '.'), kopecks);
}

// n / d rounded to a whole number, a half away from zero.
inline __int128 RoundedQuotient(__int128 n, __int128 d)
{
    const __int128 rounded = (2 * Abs(n) + Abs(d)) / (2 * Abs(d));
    return (n < 0) != (d < 0) ? -rounded : rounded;
}

// A command in kopecks as the rule states it, for an amount the display
// writes as `shownAmount` and a rate already read: the kopecks and the
// doubles of kopecks / 100 set in r (r.summa and r.stavka as given), or
// false when the amount, the VAT or the second amount reaches 10^13 rubles or
// the command is Extract at -100, which keep the extended steps.
inline bool KopeckCommand(calc::VatCommand command, const std::string &shownAmount, calc::VatResult &r)
{
    const bool extract = command == calc::VatCommand::Extract;
    __int128 amount = 0;
    if ((extract && r.stavka == -100) || !KopecksOfText(shownAmount, amount))
        return false;
    const __int128 vat = RoundedQuotient(amount * r.stavka, extract ? __int128{r.stavka} + 100 : 100);
    const __int128 second = extract ? amount - vat : amount + vat;
    if (Abs(vat) >= kKopeckLimit || Abs(second) >= kKopeckLimit)
        return false;
    const auto rubles = [](__int128 kopecks) { return static_cast<double>(static_cast<long long>(kopecks)) / 100.0; };
    r.sumNds = rubles(vat);
    r.secondSum = rubles(second);
    r.exact = true;
    r.amountKopecks = static_cast<std::int64_t>(amount);
    r.vatKopecks = static_cast<std::int64_t>(vat);
    r.secondKopecks = static_cast<std::int64_t>(second);
    return true;
}

}  // namespace fuzz
