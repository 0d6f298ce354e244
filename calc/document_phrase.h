// The amounts as documents write them: the sum in figures and in words with
// the VAT it contains, in one sentence to paste into a contract, an invoice
// or a payment order, and what the shells say about copying it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/vat.h"

namespace calc {

// The command that copies the phrase: the context menus' first item and its
// shortcut, the page's block heading and its copy button's name.
inline constexpr std::string_view kPhraseCommand = "Копировать для документа";
inline constexpr std::string_view kPhraseShortcut = "Ctrl+Shift+C";
inline constexpr std::string_view kPhraseHeading = "Для документа";
// Why there is no phrase to copy: before the first successful command, and
// after one whose amounts reach 10^13 rubles (no exact kopecks there).
inline constexpr std::string_view kPhraseBeforeCommand = "Фраза для документа появится после расчета";
inline constexpr std::string_view kPhraseOutOfRange =
    "Фраза для документа составляется только для сумм меньше 10 триллионов рублей";

// A figure as documents print it: the display's text of the kopecks (the
// separator, two decimals, "-" for a negative) with the rubles in groups of
// three digits joined by U+00A0 NO-BREAK SPACE.
//   GroupedKopecks(120000, ',')      -> "1 200,00"   (U+00A0 between 1 and 2)
//   GroupedKopecks(-1234567890, '.') -> "-12 345 678.90"
//   GroupedKopecks(5, ',')           -> "0,05"
std::string GroupedKopecks(std::int64_t kopecks, char separator);

// The amount in words as a sentence of a document begins it: SumProp's words
// with the first letter upper-case, and a zero "Ноль рублей 00 копеек".
//   CapitalisedWords(120000) -> "Одна тысяча двести рублей 00 копеек"
//   CapitalisedWords(-5)     -> "Минус 05 копеек"
//   CapitalisedWords(0)      -> "Ноль рублей 00 копеек"
std::string CapitalisedWords(std::int64_t kopecks);

// The phrase of a command computed in kopecks, in UTF-8; empty when the
// result is not (result.exact false): the phrase states exact kopecks only.
//   Extract: "{A} руб. ({W(A)}), в том числе НДС {R} % — {V} руб. ({W(V)})"
//   Add:     "{T} руб. ({W(T)}), в том числе НДС {R} % — {V} руб. ({W(V)})"
// A the amount, T the amount with VAT, V the VAT (GroupedKopecks), W their
// CapitalisedWords, R the rate as read; U+00A0 before "руб.", between R and
// "%" and before the dash (U+2014), ordinary spaces elsewhere. So Extract
// 1200 at 20 gives "1 200,00 руб. (Одна тысяча двести рублей 00 копеек), в
// том числе НДС 20 % — 200,00 руб. (Двести рублей 00 копеек)".
std::string DocumentPhrase(VatCommand command, const VatResult &result, char separator);

}  // namespace calc
