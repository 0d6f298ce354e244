// An amount of rubles in Russian words, as accountants write it in contracts
// and invoices: the rubles in words with each scale word and the ruble word
// declined, then the kopecks as two digits and the declined kopeck word.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// SumProp: "summa propisyu", the amount in words.
// The words name exactly the number FormatFixed shows for the amount at the
// display precision (15 significant digits) and 2 decimals: rubles and
// kopecks both come from that one rounding, so 5.995 (shown 6,00) is six
// rubles and 00 kopecks. Groups of three digits run up to the trillions; a
// group of 000 adds nothing, and a non-zero integer part always ends with a
// ruble word. A rounded value that is not zero and negative takes "минус ".
// An amount shown in exponent form (10^15 and more) cannot be written out and
// gives "сумма слишком велика для записи прописью", and so do an infinity and
// a NaN, which the calculator never computes. Returns UTF-8.
//   SumProp(0)          -> "00 копеек"
//   SumProp(0.125)      -> "13 копеек"
//   SumProp(21000.05)   -> "двадцать одна тысяча рублей 05 копеек"
//   SumProp(2000000001) -> "два миллиарда один рубль 00 копеек"
//   SumProp(-18)        -> "минус восемнадцать рублей 00 копеек"
std::string SumProp(double amount);

// The same words for an amount given in whole kopecks, below 10^15 kopecks in
// magnitude (what the commands compute in): SumProp(k / 100.0) for every
// such k, without reading the double back.
//   SumPropOfKopecks(2100005) -> "двадцать одна тысяча рублей 05 копеек"
//   SumPropOfKopecks(-1800)   -> "минус восемнадцать рублей 00 копеек"
std::string SumPropOfKopecks(std::int64_t kopecks);

}  // namespace calc
