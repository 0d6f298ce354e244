// The VAT arithmetic of the two commands, as one pure function.
#pragma once

#include <cstdint>
#include <string_view>

namespace calc {

enum class VatCommand {
    Extract,  // "Выделить НДС": the amount includes VAT
    Add,      // "Начислить НДС": VAT goes on top of the amount
};

struct VatResult {
    double summa = 0;         // the entered amount, as stored
    std::int32_t stavka = 0;  // the rate, percent
    double sumNds = 0;        // the VAT
    double secondSum = 0;     // without VAT after Extract, with VAT after Add
};

// Reads both texts and computes, in this order (the first failure throws and
// nothing after it runs):
//  1. summa  = ParseFloatText(amountText) stored as a double
//     (EConvertError, or EOverflow for a value beyond the double range);
//  2. stavka = ParseIntText(rateText) (EConvertError);
//  3. Extract: sumNds = stavka * summa / (stavka + 100), the divisor the exact
//     integer sum (EZeroDivide at rate -100, EInvalidOp when also summa = 0);
//     Add: sumNds = stavka * summa / 100; the product and the quotient in
//     extended, stored as a double (EOverflow);
//  4. Extract: secondSum = summa - sumNds; Add: secondSum = sumNds + summa;
//     in extended, stored as a double (EOverflow).
//   Extract "100", "18"  -> sumNds 15.2542372..., secondSum 84.7457627...
//   Add     "100", "18"  -> sumNds 18, secondSum 118
VatResult ComputeVat(VatCommand command, std::string_view amountText, std::string_view rateText, char separator);

}  // namespace calc
