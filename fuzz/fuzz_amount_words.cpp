// SumProp on any finite double.
//
// Input: a mode byte, then 8 bytes. Mode bit 0 clear: the 8 bytes are the
// double itself. Set: they give a whole number of tenths of kopecks below
// 10^17 (so half-kopeck ties and group boundaries come up often), moved by
// the next byte's count of steps to neighbouring doubles; mode bit 1 makes it
// negative.
//
// Property: a strict reader of Russian number words (declension, gender of
// the thousands, order of the groups) reads back exactly the sign, rubles and
// kopecks FormatFixed shows at the display precision; an amount shown in
// exponent form gives the refusal text instead, and nothing else does.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/amount_words.h"
#include "calc/number_text.h"
#include "fuzz/check.h"

namespace {

constexpr std::string_view kTooLarge = "сумма слишком велика для записи прописью";

struct Amount {
    bool negative = false;
    std::uint64_t rubles = 0;
    unsigned kopecks = 0;
};

// Which of the three noun forms Russian takes after `n`.
int FormFor(std::uint64_t n)
{
    if (n % 100 >= 11 && n % 100 <= 14)
        return 2;
    if (n % 10 == 1)
        return 0;
    if (n % 10 >= 2 && n % 10 <= 4)
        return 1;
    return 2;
}

struct Scale {
    int group;  // 0 rubles, 1 thousands, ... 4 trillions
    int form;
};

const std::map<std::string_view, Scale> &ScaleWords()
{
    static const std::map<std::string_view, Scale> words = {
        {"рубль", {0, 0}},     {"рубля", {0, 1}},     {"рублей", {0, 2}},     {"тысяча", {1, 0}},
        {"тысячи", {1, 1}},    {"тысяч", {1, 2}},     {"миллион", {2, 0}},    {"миллиона", {2, 1}},
        {"миллионов", {2, 2}}, {"миллиард", {3, 0}},  {"миллиарда", {3, 1}},  {"миллиардов", {3, 2}},
        {"триллион", {4, 0}},  {"триллиона", {4, 1}}, {"триллионов", {4, 2}},
    };
    return words;
}

int Lookup(const std::vector<std::string_view> &table, std::string_view word)
{
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (!table[k].empty() && table[k] == word)
            return static_cast<int>(k);
    }
    return -1;
}

const std::vector<std::string_view> kHundreds
    = {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
const std::vector<std::string_view> kTens
    = {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
const std::vector<std::string_view> kTeens
    = {"десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
       "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
const std::vector<std::string_view> kUnitsHe
    = {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"};
const std::vector<std::string_view> kUnitsShe
    = {"", "одна", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"};
const std::vector<std::string_view> kKopeckForms = {"копейка", "копейки", "копеек"};

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return words;
        start = blank + 1;
    }
}

// Reads words as an accountant would; returns false for anything not written
// by the rules: a wrong form, a wrong order, an empty word or a stray blank.
bool ReadWords(std::string_view text, Amount &amount)
{
    std::vector<std::string_view> words = SplitWords(text);
    std::size_t i = 0;
    amount.negative = words[0] == "минус";
    if (amount.negative)
        ++i;
    if (words.size() < i + 2)
        return false;
    const std::string_view kopeckDigits = words[words.size() - 2];
    const std::string_view kopeckWord = words.back();
    if (kopeckDigits.size() != 2 || !fuzz::AllDigits(kopeckDigits))
        return false;
    amount.kopecks = static_cast<unsigned>((kopeckDigits[0] - '0') * 10 + (kopeckDigits[1] - '0'));
    if (kopeckWord != kKopeckForms[static_cast<std::size_t>(FormFor(amount.kopecks))])
        return false;

    const std::size_t end = words.size() - 2;
    int lastGroup = 5;
    amount.rubles = 0;
    while (i < end) {
        unsigned value = 0;
        int k = Lookup(kHundreds, words[i]);
        if (k > 0) {
            value += 100 * static_cast<unsigned>(k);
            ++i;
        }
        bool units = true;
        if (i < end && (k = Lookup(kTeens, words[i])) >= 0) {
            value += 10 + static_cast<unsigned>(k);
            units = false;
            ++i;
        } else if (i < end && (k = Lookup(kTens, words[i])) > 0) {
            value += 10 * static_cast<unsigned>(k);
            ++i;
        }
        std::string_view unitWord;
        if (units && i < end && (Lookup(kUnitsHe, words[i]) > 0 || Lookup(kUnitsShe, words[i]) > 0)) {
            unitWord = words[i];
            ++i;
        }
        if (i >= end)
            return false;  // a number without its noun
        const auto scale = ScaleWords().find(words[i]);
        if (scale == ScaleWords().end())
            return false;
        ++i;
        const int group = scale->second.group;
        if (group >= lastGroup)
            return false;
        lastGroup = group;
        if (!unitWord.empty()) {
            const auto &table = group == 1 ? kUnitsShe : kUnitsHe;
            const int unit = Lookup(table, unitWord);
            if (unit <= 0)
                return false;  // "один тысяча", "две миллиона"
            value += static_cast<unsigned>(unit);
        }
        // Only the rubles' own group may be empty, and only after a larger one.
        if (value == 0 && (group != 0 || amount.rubles == 0))
            return false;
        if (scale->second.form != FormFor(value))
            return false;
        std::uint64_t weight = 1;
        for (int g = 0; g < group; ++g)
            weight *= 1000;
        amount.rubles += value * weight;
    }
    // A non-zero integer part always ends with a ruble word.
    return lastGroup == 0 || lastGroup == 5;
}

// The sign, rubles and kopecks of a fixed-form label such as "-1234.05".
bool ReadShown(const std::string &shown, Amount &amount)
{
    std::string_view s = shown;
    amount.negative = !s.empty() && s.front() == '-';
    if (amount.negative)
        s.remove_prefix(1);
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos || s.size() != point + 3)
        return false;
    const std::string_view whole = s.substr(0, point);
    const std::string_view cents = s.substr(point + 1);
    if (!fuzz::AllDigits(whole) || !fuzz::AllDigits(cents) || whole.size() > 18)
        return false;
    amount.rubles = 0;
    for (const char c : whole)
        amount.rubles = amount.rubles * 10 + static_cast<unsigned>(c - '0');
    amount.kopecks = static_cast<unsigned>((cents[0] - '0') * 10 + (cents[1] - '0'));
    return true;
}

double AmountFrom(const std::uint8_t *data, std::size_t size)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, data + 1, sizeof bits);
    if ((data[0] & 1) == 0) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    double d = static_cast<double>(bits % 100000000000000000ull) / 1000.0;
    const int steps = size > 9 ? static_cast<std::int8_t>(data[9]) : 0;
    for (int k = 0; k < steps; ++k)
        d = std::nextafter(d, INFINITY);
    for (int k = 0; k > steps; --k)
        d = std::nextafter(d, -INFINITY);
    return (data[0] & 2) ? -d : d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 9)
        return 0;
    const double amount = AmountFrom(data, size);
    // Only finite amounts reach the words: the arithmetic stops with an
    // error before anything else could be shown.
    if (!std::isfinite(amount))
        return 0;

    const std::string words = calc::SumProp(amount);
    const std::string shown = calc::FormatFixed(amount, calc::kDisplayPrecision, calc::kDisplayDecimals, '.');
    const std::string context
        = fuzz::Show(amount) + " shown " + fuzz::Printable(shown) + ", in words " + fuzz::Printable(words);

    if (shown.find('E') != std::string::npos) {
        if (words != kTooLarge)
            fuzz::Fail("an amount shown in exponent form is refused in words", context);
        return 0;
    }
    Amount fromLabel;
    if (!ReadShown(shown, fromLabel))
        fuzz::Fail("an amount below 10^15 is shown in fixed form with two decimals", context);
    Amount fromWords;
    if (!ReadWords(words, fromWords))
        fuzz::Fail("the words are correct Russian by the rules of number words", context);
    if (fromWords.negative != fromLabel.negative || fromWords.rubles != fromLabel.rubles
        || fromWords.kopecks != fromLabel.kopecks) {
        fuzz::Fail("the words name the shown sign, rubles and kopecks", context);
    }
    return 0;
}
