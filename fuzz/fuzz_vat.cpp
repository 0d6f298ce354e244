// ComputeVat on any pair of texts, for both commands and both separators.
//
// Input: a flags byte (bit 0: Add instead of Extract; bit 1: ',' instead of
// '.'), then the amount text, a line feed, and the rate text (no line feed:
// the whole rest is the amount and the rate is empty).
//
// Properties:
//  - it throws nothing but the documented errors, each with its documented
//    message: EConvertError quoting the text that failed, EOverflow
//    "Floating point overflow", EZeroDivide "Floating point division by
//    zero", EInvalidOp "Invalid floating point operation";
//  - the error, or the results, are those of the documented steps carried out
//    here one by one, with the compiler's own 128-bit integers and long double
//    rather than the core's types; results are finite;
//  - while the amount as shown, the VAT and the second amount are below 10^13
//    rubles (and not Extract at -100), the command is in kopecks: the VAT is
//    the exact quotient rounded to the kopeck, a half away from zero, the
//    three amounts add up exactly, and the doubles are the kopecks / 100;
//  - outside that, the second sum is the double nearest to the extended sum
//    or difference of the amount and the VAT as stored.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "fuzz/check.h"
#include "fuzz/kopecks.h"
#include "fuzz/x87.h"

namespace {

enum class Outcome { Results, ConvertError, Overflow, ZeroDivide, InvalidOp };

const char *Name(Outcome o)
{
    switch (o) {
    case Outcome::Results:
        return "results";
    case Outcome::ConvertError:
        return "EConvertError";
    case Outcome::Overflow:
        return "EOverflow";
    case Outcome::ZeroDivide:
        return "EZeroDivide";
    case Outcome::InvalidOp:
        return "EInvalidOp";
    }
    return "?";
}

struct Expected {
    Outcome outcome = Outcome::Results;
    std::string message;
    calc::VatResult result;
};

// Nearest double, or no double at all when the value is beyond the range.
bool FitsDouble(long double value, double &stored)
{
    if (std::fabs(value) > static_cast<long double>(DBL_MAX)) {
        // Values up to half a unit above DBL_MAX still round down to it.
        const long double halfUlpAbove = static_cast<long double>(DBL_MAX) + 0x1p970L;
        if (std::fabs(value) >= halfUlpAbove)
            return false;
        stored = std::signbit(value) ? -DBL_MAX : DBL_MAX;
        return true;
    }
    stored = static_cast<double>(value);
    return true;
}

Expected Model(calc::VatCommand command, std::string_view amountText, std::string_view rateText, char separator)
{
    Expected e;
    long double amount = 0;
    try {
        amount = x87::ToLongDouble(calc::ParseFloatText(amountText, separator));
    } catch (const calc::EConvertError &error) {
        return {Outcome::ConvertError, error.message(), {}};
    }
    if (!FitsDouble(amount, e.result.summa))
        return {Outcome::Overflow, "Floating point overflow", {}};
    try {
        e.result.stavka = calc::ParseIntText(rateText);
    } catch (const calc::EConvertError &error) {
        return {Outcome::ConvertError, error.message(), {}};
    }

    if (fuzz::KopeckCommand(command,
                            calc::FormatFixed(e.result.summa, calc::kDisplayPrecision, calc::kDisplayDecimals, '.'),
                            e.result))
        return e;

    const long double product = static_cast<long double>(e.result.stavka) * e.result.summa;
    long double nds = 0;
    if (command == calc::VatCommand::Extract) {
        const long long divisor = static_cast<long long>(e.result.stavka) + 100;
        if (divisor == 0) {
            if (e.result.summa == 0)
                return {Outcome::InvalidOp, "Invalid floating point operation", {}};
            return {Outcome::ZeroDivide, "Floating point division by zero", {}};
        }
        nds = product / static_cast<long double>(divisor);
    } else {
        nds = product / 100.0L;
    }
    if (!FitsDouble(nds, e.result.sumNds))
        return {Outcome::Overflow, "Floating point overflow", {}};
    const long double second = command == calc::VatCommand::Extract
        ? static_cast<long double>(e.result.summa) - e.result.sumNds
        : static_cast<long double>(e.result.sumNds) + e.result.summa;
    if (!FitsDouble(second, e.result.secondSum))
        return {Outcome::Overflow, "Floating point overflow", {}};
    return e;
}

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto command = (data[0] & 1) ? calc::VatCommand::Add : calc::VatCommand::Extract;
    const char separator = (data[0] & 2) ? ',' : '.';
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t split = input.find('\n');
    const std::string_view amountText = input.substr(0, split);
    const std::string_view rateText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::string context = std::string(command == calc::VatCommand::Add ? "Add " : "Extract ")
        + fuzz::Printable(amountText) + " at " + fuzz::Printable(rateText) + " with '" + separator + "'";

    const Expected expected = Model(command, amountText, rateText, separator);
    Outcome outcome = Outcome::Results;
    calc::VatResult result;
    std::string message;
    try {
        result = calc::ComputeVat(command, amountText, rateText, separator);
    } catch (const calc::Exception &error) {
        message = error.message();
        const std::type_info &kind = typeid(error);
        if (kind == typeid(calc::EConvertError))
            outcome = Outcome::ConvertError;
        else if (kind == typeid(calc::EOverflow))
            outcome = Outcome::Overflow;
        else if (kind == typeid(calc::EZeroDivide))
            outcome = Outcome::ZeroDivide;
        else if (kind == typeid(calc::EInvalidOp))
            outcome = Outcome::InvalidOp;
        else
            fuzz::Fail("ComputeVat throws only the documented errors", context + ": " + error.kind());
    } catch (...) {
        fuzz::Fail("ComputeVat throws only the documented errors", context + ": a foreign exception");
    }

    if (outcome != expected.outcome || message != expected.message) {
        fuzz::Fail("ComputeVat ends as its steps say",
                   context + ": got " + Name(outcome) + " " + fuzz::Printable(message) + ", expected "
                       + Name(expected.outcome) + " " + fuzz::Printable(expected.message));
    }
    if (outcome != Outcome::Results)
        return 0;

    if (!std::isfinite(result.summa) || !std::isfinite(result.sumNds) || !std::isfinite(result.secondSum))
        fuzz::Fail("ComputeVat returns finite results", context);
    const calc::VatResult &want = expected.result;
    if (result.exact != want.exact)
        fuzz::Fail("ComputeVat computes in kopecks exactly when its amounts are in range", context);
    if (result.exact) {
        const std::int64_t second = command == calc::VatCommand::Add ? result.amountKopecks + result.vatKopecks
                                                                      : result.amountKopecks - result.vatKopecks;
        if (result.secondKopecks != second)
            fuzz::Fail("the three amounts add up", context);
        if (result.amountKopecks != want.amountKopecks || result.vatKopecks != want.vatKopecks
            || result.secondKopecks != want.secondKopecks) {
            fuzz::Fail("the VAT is the exact quotient rounded half away from zero",
                       context + ": got " + std::to_string(result.vatKopecks) + " of "
                           + std::to_string(result.amountKopecks) + ", expected " + std::to_string(want.vatKopecks)
                           + " of " + std::to_string(want.amountKopecks));
        }
    } else {
        // The second sum is one extended operation on the two stored doubles.
        const long double second = command == calc::VatCommand::Add
            ? static_cast<long double>(result.sumNds) + result.summa
            : static_cast<long double>(result.summa) - result.sumNds;
        if (!SameDouble(result.secondSum, static_cast<double>(second)))
            fuzz::Fail("the second sum is the rounded sum of the amount and the VAT", context);
    }
    if (result.stavka != want.stavka || !SameDouble(result.summa, want.summa) || !SameDouble(result.sumNds, want.sumNds)
        || !SameDouble(result.secondSum, want.secondSum)) {
        fuzz::Fail("ComputeVat computes as its steps say",
                   context + ": got " + fuzz::Show(result.sumNds) + " / " + fuzz::Show(result.secondSum) + ", expected "
                       + fuzz::Show(want.sumNds) + " / " + fuzz::Show(want.secondSum));
    }
    return 0;
}
