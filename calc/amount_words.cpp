#include "calc/amount_words.h"

#include <cmath>
#include <cstdint>

#include "calc/amount_words_table.h"
#include "calc/number_text.h"

namespace calc {

namespace {

using detail::NounForms;

// Russian agreement: 1 takes the singular, 2-4 the paucal, the rest and every
// number ending in 11-14 the genitive plural.
std::string_view declined(const NounForms &forms, unsigned number)
{
    const unsigned lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 14)
        return forms.many;
    switch (number % 10) {
    case 1:
        return forms.one;
    case 2:
    case 3:
    case 4:
        return forms.few;
    default:
        return forms.many;
    }
}

void appendGroup(std::string &out, unsigned value, std::size_t group)
{
    out += detail::kHundreds[value / 100];
    const unsigned lastTwo = value % 100;
    if (lastTwo >= 10 && lastTwo <= 19) {
        out += detail::kTeens[lastTwo - 10];
    } else {
        out += detail::kTens[lastTwo / 10];
        out += group == detail::kThousandsGroup ? detail::kUnitsFeminine[value % 10]
                                                : detail::kUnitsMasculine[value % 10];
    }
    out += declined(detail::kScaleWords[group], value);
}

// Rubles in words, then the kopecks.
std::string words(bool negative, std::uint64_t rubles, unsigned kopecks)
{
    std::string out;
    out.reserve(256);
    if (negative)
        out += detail::kMinus;

    if (rubles != 0) {
        unsigned groups[detail::kScaleWords.size()] = {};
        for (unsigned &g : groups) {
            g = static_cast<unsigned>(rubles % 1000);
            rubles /= 1000;
        }
        for (std::size_t group = detail::kScaleWords.size(); group-- > 1;) {
            if (groups[group] != 0)
                appendGroup(out, groups[group], group);
        }
        // The rubles group is written even when it is 000, so the integer
        // part always ends with a ruble word: "одна тысяча рублей".
        appendGroup(out, groups[0], 0);
    }

    if (kopecks == 0) {
        out += detail::kNoKopecks;
    } else {
        out += static_cast<char>('0' + kopecks / 10);
        out += static_cast<char>('0' + kopecks % 10);
        out += ' ';
        out += declined(detail::kKopecks, kopecks);
    }
    return out;
}

}  // namespace

std::string SumProp(double amount)
{
    // An infinity is too large to write out like any number of 10^15 and up;
    // a NaN is no amount at all. The commands never produce either.
    if (!std::isfinite(amount))
        return std::string(detail::kTooLarge);
    const DecimalForm form = ToDecimalForm(amount, kDisplayPrecision, kDisplayDecimals);
    if (form.exponent > kDisplayPrecision)
        return std::string(detail::kTooLarge);

    // Rubles are the digits before the point, kopecks the next two; places
    // past the last digit are zeros.
    const std::string_view digits = form.digitString();
    const auto digitAt = [&](int index) -> unsigned {
        return index >= 0 && index < static_cast<int>(digits.size())
            ? static_cast<unsigned>(digits[static_cast<std::size_t>(index)] - '0')
            : 0;
    };
    std::uint64_t rubles = 0;
    for (int k = 0; k < form.exponent; ++k)
        rubles = rubles * 10 + digitAt(k);
    return words(form.negative, rubles, digitAt(form.exponent) * 10 + digitAt(form.exponent + 1));
}

std::string SumPropOfKopecks(std::int64_t kopecks)
{
    const std::uint64_t magnitude = kopecks < 0 ? 0 - static_cast<std::uint64_t>(kopecks) : static_cast<std::uint64_t>(kopecks);
    return words(kopecks < 0, magnitude / 100, static_cast<unsigned>(magnitude % 100));
}

}  // namespace calc
