/*
 * Builds the sentence from a VatResult's whole kopecks. DocumentPhrase picks the total that
 * includes VAT, then passes it and the VAT through GroupedKopecks for figures and CapitalisedWords
 * for words. Both helpers reshape text from the core's formatters, so they depend on its exact
 * layout.
 */
#include "calc/document_phrase.h"

#include "calc/amount_words.h"
#include "calc/number_text.h"

namespace calc {

namespace {

constexpr std::string_view kNoBreak = "\u00A0";

}  // namespace

std::string GroupedKopecks(std::int64_t kopecks, char separator)
{
    const std::string plain = FormatKopecks(kopecks, separator);
    const std::size_t start = kopecks < 0 ? 1 : 0;
    // The last 3 bytes are the separator and two decimals: "-12345678,90" has 12 bytes, less 3 and
    // the sign leaves 8 digits.
    const std::size_t integerDigits = plain.size() - 3 - start;
    std::string grouped = plain.substr(0, start);
    for (std::size_t i = 0; i < integerDigits; ++i) {
        // Counts from the right: 8 digits break before i = 2 and i = 5; without the zero test, 6
        // digits would start with a break.
        if (i != 0 && (integerDigits - i) % 3 == 0)
            grouped += kNoBreak;
        grouped += plain[start + i];
    }
    grouped += plain.substr(plain.size() - 3);
    return grouped;
}

std::string CapitalisedWords(std::int64_t kopecks)
{
    // For zero SumPropOfKopecks gives no ruble words, only "00 копеек".
    if (kopecks == 0)
        return "Ноль рублей 00 копеек";
    std::string words = SumPropOfKopecks(kopecks);
    // Every word SumProp can begin with is Cyrillic, two bytes in UTF-8:
    // а..п are D0 B0..BF (upper case D0 90..9F), р..я are D1 80..8F (upper
    // case D0 A0..AF); a digit (kopecks alone) stays as it is.
    const auto first = static_cast<unsigned char>(words[0]);
    const auto second = static_cast<unsigned char>(words.size() > 1 ? words[1] : 0);
    if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {
        words[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {
        // The lead byte changes too: "с" D1 81 becomes "С" D0 A1.
        words[0] = static_cast<char>(0xD0);
        words[1] = static_cast<char>(second + 0x20);
    }
    return words;
}

std::string DocumentPhrase(VatCommand command, const VatResult &result, char separator)
{
    if (!result.exact)
        return {};
    // Extract's input amount already contains the VAT; for Add the second amount does.
    const std::int64_t total = command == VatCommand::Extract ? result.amountKopecks : result.secondKopecks;
    std::string phrase = GroupedKopecks(total, separator);
    phrase += kNoBreak;
    phrase += "руб. (";
    phrase += CapitalisedWords(total);
    phrase += "), в том числе НДС ";
    phrase += std::to_string(result.stavka);
    phrase += kNoBreak;
    phrase += "%";
    phrase += kNoBreak;
    phrase += "— ";
    phrase += GroupedKopecks(result.vatKopecks, separator);
    phrase += kNoBreak;
    phrase += "руб. (";
    phrase += CapitalisedWords(result.vatKopecks);
    phrase += ")";
    return phrase;
}

}  // namespace calc
