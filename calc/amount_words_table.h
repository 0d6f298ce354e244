// Russian number words for SumProp. Every word carries its trailing blank, so
// the pieces are joined by plain concatenation.
#pragma once

// clang-format off

#include <array>
#include <string_view>

namespace calc::detail {

using namespace std::string_view_literals;

inline constexpr std::array<std::string_view, 10> kHundreds = {
    ""sv,        "сто "sv,      "двести "sv,   "триста "sv,    "четыреста "sv,
    "пятьсот "sv, "шестьсот "sv, "семьсот "sv, "восемьсот "sv, "девятьсот "sv,
};

// By the last two digits of a group, 10..19.
inline constexpr std::array<std::string_view, 10> kTeens = {
    "десять "sv,      "одиннадцать "sv, "двенадцать "sv,   "тринадцать "sv,   "четырнадцать "sv,
    "пятнадцать "sv,  "шестнадцать "sv, "семнадцать "sv,   "восемнадцать "sv, "девятнадцать "sv,
};

inline constexpr std::array<std::string_view, 10> kTens = {
    ""sv,           ""sv,          "двадцать "sv,   "тридцать "sv,    "сорок "sv,
    "пятьдесят "sv, "шестьдесят "sv, "семьдесят "sv, "восемьдесят "sv, "девяносто "sv,
};

// Masculine units, for rubles, millions, billions and trillions.
inline constexpr std::array<std::string_view, 10> kUnitsMasculine = {
    ""sv,      "один "sv,  "два "sv,    "три "sv,    "четыре "sv,
    "пять "sv, "шесть "sv, "семь "sv,   "восемь "sv, "девять "sv,
};

// Feminine units, for the thousands alone: "одна тысяча", "две тысячи".
inline constexpr std::array<std::string_view, 10> kUnitsFeminine = {
    ""sv,      "одна "sv,  "две "sv,    "три "sv,    "четыре "sv,
    "пять "sv, "шесть "sv, "семь "sv,   "восемь "sv, "девять "sv,
};

// The three forms a counted noun takes in Russian: after 1 (but 11), after
// 2-4 (but 12-14), and after everything else.
struct NounForms {
    std::string_view one;
    std::string_view few;
    std::string_view many;
};

// Groups of three digits from the lowest: rubles, thousands, millions,
// billions, trillions.
inline constexpr std::array<NounForms, 5> kScaleWords = {{
    {"рубль "sv, "рубля "sv, "рублей "sv},
    {"тысяча "sv, "тысячи "sv, "тысяч "sv},
    {"миллион "sv, "миллиона "sv, "миллионов "sv},
    {"миллиард "sv, "миллиарда "sv, "миллиардов "sv},
    {"триллион "sv, "триллиона "sv, "триллионов "sv},
}};

inline constexpr std::size_t kThousandsGroup = 1;

inline constexpr NounForms kKopecks = {"копейка"sv, "копейки"sv, "копеек"sv};

inline constexpr std::string_view kMinus = "минус "sv;
inline constexpr std::string_view kNoKopecks = "00 копеек"sv;
inline constexpr std::string_view kTooLarge = "сумма слишком велика для записи прописью"sv;

}  // namespace calc::detail
// clang-format on
