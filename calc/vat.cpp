#include "calc/vat.h"

#include <cmath>

#include "calc/errors.h"
#include "calc/number_text.h"

namespace calc {

namespace {

// Division under the calculator's floating-point rules: x/0 is a division by
// zero, 0/0 an invalid operation, a quotient beyond the extended range an
// overflow.
long double divide(long double dividend, long double divisor)
{
    if (divisor == 0.0L) {
        if (dividend == 0.0L || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double quotient = dividend / divisor;
    if (std::isinf(quotient))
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
    const long double rate = r.stavka;
    const long double product = rate * static_cast<long double>(r.summa);
    if (command == VatCommand::Extract) {
        const long double divisor = static_cast<long double>(static_cast<std::int64_t>(r.stavka) + 100);
        r.sumNds = StoreDouble(divide(product, divisor));
        r.secondSum = StoreDouble(static_cast<long double>(r.summa) - r.sumNds);
    } else {
        r.sumNds = StoreDouble(divide(product, 100.0L));
        r.secondSum = StoreDouble(static_cast<long double>(r.sumNds) + r.summa);
    }
    return r;
}

}  // namespace calc
