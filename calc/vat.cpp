#include "calc/vat.h"

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/number_text.h"

namespace calc {

namespace {

// Division under the calculator's floating-point rules: x/0 is a division by
// zero, 0/0 an invalid operation, a quotient beyond the extended range an
// overflow.
Extended divide(Extended dividend, Extended divisor)
{
    unsigned flags = 0;
    const Extended quotient = Extended::Div(dividend, divisor, flags);
    if ((flags & kFlagInvalid) != 0)
        throw EInvalidOp();
    if ((flags & kFlagDivideByZero) != 0)
        throw EZeroDivide();
    if ((flags & kFlagOverflow) != 0)
        throw EOverflow();
    return quotient;
}

}  // namespace

VatResult ComputeVat(VatCommand command, std::string_view amountText, std::string_view rateText, char separator)
{
    VatResult r;
    r.summa = StoreDouble(ParseFloatText(amountText, separator));
    r.stavka = ParseIntText(rateText);

    // Products of a 32-bit rate and a double stay far inside the extended
    // range, so only the stores into doubles can overflow from here on.
    const Extended rate = r.stavka;
    const Extended product = rate * Extended(r.summa);
    if (command == VatCommand::Extract) {
        const Extended divisor = static_cast<std::int64_t>(r.stavka) + 100;
        r.sumNds = StoreDouble(divide(product, divisor));
        r.secondSum = StoreDouble(Extended(r.summa) - Extended(r.sumNds));
    } else {
        r.sumNds = StoreDouble(divide(product, 100));
        r.secondSum = StoreDouble(Extended(r.sumNds) + Extended(r.summa));
    }
    return r;
}

}  // namespace calc
