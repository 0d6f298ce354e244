// The VAT arithmetic of the two commands, as one pure function.
#pragma once

#include <cstdint>
#include <string_view>

namespace calc {

enum class VatCommand {
    Extract,  // "Выделить НДС": the amount includes VAT
    Add,      // "Начислить НДС": VAT goes on top of the amount
};

// Amounts are computed in whole kopecks while every one of them is below this
// many kopecks (10^13 rubles): there the display shows exact kopecks and a
// kopeck count is exact in a double.
inline constexpr std::int64_t kExactKopeckLimit = 1'000'000'000'000'000;

struct VatResult {
    double summa = 0;         // the entered amount, as stored
    std::int32_t stavka = 0;  // the rate, percent
    double sumNds = 0;        // the VAT
    double secondSum = 0;     // without VAT after Extract, with VAT after Add

    // Whether the command computed in whole kopecks, and those kopecks: the
    // amount as shown, the VAT and the second amount, with
    // secondKopecks = amountKopecks -/+ vatKopecks exactly. All 0 otherwise.
    bool exact = false;
    std::int64_t amountKopecks = 0;
    std::int64_t vatKopecks = 0;
    std::int64_t secondKopecks = 0;
};

// Reads both texts and computes, in this order (the first failure throws and
// nothing after it runs):
//  1. summa  = ParseFloatText(amountText) stored as a double
//     (EConvertError, or EOverflow for a value beyond the double range);
//  2. stavka = ParseIntText(rateText) (EConvertError);
//  3. in kopecks, when the amount as the display shows it (FormatFixed at
//     kDisplayPrecision with 2 decimals) is A kopecks, |A| < kExactKopeckLimit,
//     and the command is not Extract at rate -100:
//       Extract: V = A * stavka / (stavka + 100), Add: V = A * stavka / 100,
//       the exact quotient rounded to a whole kopeck, a half away from zero;
//       second = A - V (Extract) or A + V (Add), exactly;
//     and when |V| and |second| are below the limit too, sumNds and secondSum
//     are the doubles nearest to V/100 and second/100 (a zero is +0), and
//     exact is set;
//  4. otherwise, in extended arithmetic: Extract: sumNds = stavka * summa /
//     (stavka + 100), the divisor the exact integer sum (EZeroDivide at rate
//     -100, EInvalidOp when also summa = 0); Add: sumNds = stavka * summa /
//     100; the product and the quotient in extended, stored as a double
//     (EOverflow); then Extract: secondSum = summa - sumNds, Add: secondSum =
//     sumNds + summa, in extended, stored as a double (EOverflow).
//   Extract "2300,19", "20" -> 383.37 and 1916.82   (383,365 rounds up)
//   Extract "0,09", "20"    -> 0.02 and 0.07        (0,015 rounds up)
//   Extract "-2300,19","20" -> -383.37 and -1916.82 (a half away from zero)
//   Extract "1000", "20"    -> 166.67 and 833.33
//   Add     "905,95", "10"  -> 90.60 and 996.55     (90,595 rounds up)
//   Add     "1,75", "22"    -> 0.39 and 2.14
//   Extract "9999999999999,99", "20" -> 1666666666666.67 and 8333333333333.32
//   Extract "1E13", "20"    -> outside the kopecks: 1666666666666.6667 and
//                              8333333333333.333, as the extended steps give
VatResult ComputeVat(VatCommand command, std::string_view amountText, std::string_view rateText, char separator);

}  // namespace calc
