// The core's table cases without Qt: every row of tests/core/core_cases.h run
// and compared, texts and bits, so that a build for another processor or
// system (run by ctest under qemu or Wine) shows the same results as x86-64.
// Prints each row that differs and exits non-zero if any did.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "calc/amount_words.h"
#include "calc/colours.h"
#include "calc/document_phrase.h"
#include "calc/field_keys.h"
#include "calc/report_text.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "tests/core/core_cases.h"
#include "tests/core/window_rules_cases.h"

namespace {

// Shared state for the run: each table loop in main() computes a result, judges it and passes the
// verdict with two display texts to check(), which alone changes these counters. A differing row
// is printed and the loop goes on, so one run lists the differences of all the tables. Where a row
// expects an error, the exception is turned into text first and compared like other results.
int failures = 0;
int rows = 0;

// The caller decides ok; got and want serve only the printed line. They can therefore read the
// same in a failing row, as when ParseFloatText returns the right extended bits but the stored
// double differs.
void check(bool ok, const char *table, const char *row, const std::string &got, const std::string &want)
{
    ++rows;
    if (ok)
        return;
    ++failures;
    std::printf("FAIL %s \"%s\": got %s, want %s\n", table, row, got.c_str(), want.c_str());
}

// The width is fixed at 16 digits with leading zeros, which show() relies on when it cuts by
// position. 1.0 as a double gives 3FF0000000000000.
std::string hex(std::uint64_t bits)
{
    char buffer[24];
    // The cast matches %llX on systems where std::uint64_t is unsigned long. The buffer needs 17
    // bytes, the terminator included.
    std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(bits));
    return buffer;
}

// Copies the representation, since reading a double through an integer pointer would be undefined.
// Unlike ==, the result tells -0 (8000000000000000) from +0.
std::uint64_t bitsOf(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// substr(12) keeps the last four of the 16 digits, the low 16 bits. A signExponent of 0x3FFF with
// a significand of 0x8000000000000000 reads 3FFF:8000000000000000.
std::string show(calc::Extended x) { return hex(x.signExponent()).substr(12) + ":" + hex(x.significand()); }

// Doubles equal as values (so -0 and +0 differ only where a row says so).
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Gives "kind: message" for a calc::Exception; an exception outside that hierarchy passes through
// to the caller. A call that returns normally gives "no error", which fails a row that expects an
// error text.
template <typename F>
std::string errorOf(F &&run)
{
    try {
        run();
    } catch (const calc::Exception &e) {
        return std::string(e.kind()) + ": " + e.message();
    }
    return "no error";
}

}  // namespace

int main()
{
    using namespace core_cases;

    for (const auto &c : kScaleByPowerOfTen) {
        // The result is narrowed to double before the comparison. same() lets NaN match NaN, and
        // the bits are printed because two close doubles could look alike in decimal.
        const double r = calc::ScaleByPowerOfTen(c.x, c.k).toDouble();
        check(same(r, c.expected), "ScaleByPowerOfTen", c.name, hex(bitsOf(r)), hex(bitsOf(c.expected)));
    }
    for (const auto &c : kParseFloatAccepts) {
        const calc::Extended v = calc::ParseFloatText(c.text, c.separator);
        const calc::Extended want = calc::Extended::FromBits(c.bits.signExponent, c.bits.significand);
        // Both halves of the extended value must match bit for bit, and then its rounding to
        // double must match too. Equal texts in a failure line point to that last condition.
        check(v.signExponent() == want.signExponent() && v.significand() == want.significand()
                  && same(calc::StoreDouble(v), c.expected),
              "ParseFloatText", c.name, show(v), show(want));
    }
    for (const auto &c : kParseFloatRejects) {
        const std::string want = std::string("EConvertError: '") + c.text + "' is not a valid floating point value";
        // The parsed value is dropped: only the exception counts. The wanted text quotes the input
        // unchanged, so "abc" must come back as 'abc' inside the message.
        const std::string got = errorOf([&] { calc::ParseFloatText(c.text, c.separator); });
        check(got == want, "ParseFloatText rejects", c.name, got, want);
    }
    for (const auto &c : kParseIntAccepts) {
        const std::int32_t v = calc::ParseIntText(c.text);
        check(v == c.expected, "ParseIntText", c.name, std::to_string(v), std::to_string(c.expected));
    }
    for (const auto &c : kParseIntRejects) {
        const std::string want = std::string("EConvertError: '") + c.text + "' is not a valid integer value";
        const std::string got = errorOf([&] { calc::ParseIntText(c.text); });
        check(got == want, "ParseIntText rejects", c.name, got, want);
    }
    // Each value is formatted at two precisions and checked separately, so one table row adds two
    // to the row count.
    for (const auto &c : kFormatFixedTable) {
        const std::string p9 = calc::FormatFixed(c.value, 9, 2, ',');
        const std::string p8 = calc::FormatFixed(c.value, 8, 2, ',');
        check(p9 == c.precision9, "FormatFixed precision 9", c.name, p9, c.precision9);
        check(p8 == c.precision8, "FormatFixed precision 8", c.name, p8, c.precision8);
    }
    for (const auto &c : kFormatFixed) {
        const std::string text = calc::FormatFixed(c.value, c.precision, c.decimals, ',');
        check(text == c.expected, "FormatFixed", c.name, text, c.expected);
    }
    for (const auto &c : kVatResults) {
        const calc::VatResult r = calc::ComputeVat(c.command, c.amount, c.rate, ',');
        const std::string vat = calc::FormatFixed(r.sumNds, calc::kDisplayPrecision, calc::kDisplayDecimals, ',');
        const std::string second = calc::FormatFixed(r.secondSum, calc::kDisplayPrecision, calc::kDisplayDecimals, ',');
        // The displayed text and the exact bits must both agree, because amounts that differ only
        // in their last bits can round to the same text. Here -0 and +0 differ, unlike under
        // same().
        check(vat == c.vat && bitsOf(r.sumNds) == c.vatBits, "ComputeVat VAT", c.name,
              vat + " " + hex(bitsOf(r.sumNds)), std::string(c.vat) + " " + hex(c.vatBits));
        check(second == c.second && bitsOf(r.secondSum) == c.secondBits, "ComputeVat second sum", c.name,
              second + " " + hex(bitsOf(r.secondSum)), std::string(c.second) + " " + hex(c.secondBits));
    }
    for (const auto &c : kVatFailures) {
        // The kind comes from the row, so an error of the wrong class fails even with the right
        // message.
        const std::string want = std::string(c.kind) + ": " + c.message;
        const std::string got = errorOf([&] { calc::ComputeVat(c.command, c.amount, c.rate, ','); });
        check(got == want, "ComputeVat fails", c.name, got, want);
    }
    for (const auto &c : kExtendedOps) {
        const auto a = calc::Extended::FromBits(c.a.signExponent, c.a.significand);
        const auto b = calc::Extended::FromBits(c.b.signExponent, c.b.significand);
        // Starts at zero for each row, so the expected flags do not depend on the rows before.
        unsigned flags = 0;
        calc::Extended r;
        std::uint64_t stored = 0;
        // 'r' and the conversion to double use only a; b is still built from the row but does not
        // take part.
        switch (c.op) {
        case '+':
            r = calc::Extended::Add(a, b, flags);
            break;
        case '-':
            r = calc::Extended::Sub(a, b, flags);
            break;
        case '*':
            r = calc::Extended::Mul(a, b, flags);
            break;
        case '/':
            r = calc::Extended::Div(a, b, flags);
            break;
        case 'r':
            r = calc::Extended::RoundToInteger(a, flags);
            break;
        // This branch serves 'd'. The comparison below reads stored only for that letter, so a new
        // operation needs its own case above that sets r.
        default:
            stored = bitsOf(a.toDouble(flags));
            break;
        }
        // For 'd' the expected double's 64 bits sit in the significand field and the row's
        // signExponent is not compared.
        const bool ok = c.op == 'd'
            ? stored == c.result.significand
            : r.signExponent() == c.result.signExponent && r.significand() == c.result.significand;
        // The flags are part of the text so that a row with the right value but the wrong flags
        // shows its difference.
        const std::string got = (c.op == 'd' ? hex(stored) : show(r)) + " flags " + std::to_string(flags);
        const std::string want
            = (c.op == 'd' ? hex(c.result.significand)
                           : show(calc::Extended::FromBits(c.result.signExponent, c.result.significand)))
            + " flags " + std::to_string(c.flags);
        check(ok && flags == c.flags, "Extended", c.name, got, want);
    }
    for (const auto &c : kGroupedKopecks) {
        const std::string text = calc::GroupedKopecks(c.kopecks, c.separator);
        check(text == c.expected, "GroupedKopecks", c.name, text, c.expected);
    }
    for (const auto &c : kCapitalisedWords) {
        const std::string text = calc::CapitalisedWords(c.kopecks);
        check(text == c.expected, "CapitalisedWords", c.name, text, c.expected);
    }
    for (const auto &c : kDocumentPhrases) {
        // The phrase is built from a freshly computed result, so a change in ComputeVat can fail
        // these rows too. Look at the ComputeVat rows first when both differ.
        const calc::VatResult r = calc::ComputeVat(c.command, c.amount, c.rate, c.separator);
        const std::string text = calc::DocumentPhrase(c.command, r, c.separator);
        check(text == c.expected, "DocumentPhrase", c.name, text, c.expected);
    }
    for (const auto &c : kSumProp) {
        const std::string text = calc::SumProp(c.amount);
        // In this table text is the expected output, while in the parsing tables it is the input.
        check(text == c.text, "SumProp", c.name, text, c.text);
    }

    for (const auto &c : window_rules_cases::kFieldKeys) {
        const calc::FieldVerdict v = calc::JudgeFieldKey(c.press, c.text, c.separator);
        // Hides the outer show() inside this loop. Both parts print as numbers, so a character of
        // U'5' appears as 53.
        const auto show = [](calc::FieldVerdict x) {
            return std::to_string(static_cast<int>(x.action)) + "/" + std::to_string(static_cast<unsigned>(x.character));
        };
        check(v == calc::FieldVerdict{c.action, c.character}, "JudgeFieldKey", c.name, show(v),
              show({c.action, c.character}));
    }
    for (const auto &c : window_rules_cases::kFieldEdits) {
        const calc::EditAction a = calc::JudgeFieldEdit(c.edit);
        check(a == c.action, "JudgeFieldEdit", c.name, std::to_string(static_cast<int>(a)),
              std::to_string(static_cast<int>(c.action)));
    }
    for (const auto &c : window_rules_cases::kStartupFailures) {
        // Stays in place if the throw does not happen, and then fails the row.
        std::string text = "nothing thrown";
        try {
            window_rules_cases::ThrowStartupError(c.error, c.message);
        } catch (const std::exception &error) {
            // Called inside the handler, while the exception is alive, and through a reference, so
            // the thrown object's own type can still be recognised.
            text = calc::StartupFailureText(error, c.programPath);
        }
        check(text == c.text, "StartupFailureText", c.name, text, std::string(c.text));
    }
    for (const auto &c : window_rules_cases::kErrorTexts) {
        const std::string shown = calc::ErrorBoxMessage(c.message);
        check(shown == c.shown, "ErrorBoxMessage", c.name, shown, std::string(c.shown));
    }
    {
        // A pasted text of 1000 digits keeps 256 characters of each end.
        std::string message(1, '\'');
        // One quote, 1000 digits and 37 more characters make 1038; the full stop makes 1039. All
        // are ASCII, so bytes and characters agree in the cuts below.
        message.append(1000, '7').append("' is not a valid floating point value");
        std::string full = message;
        full += '.';
        std::string want = full.substr(0, 256);
        // With a std::string argument the second number is a start position, here 783. The tail is
        // 218 sevens and the 38 closing characters, full stop included; 527 sevens are left out.
        want.append("\u2026").append(full, full.size() - 256);
        const std::string shown = calc::ErrorBoxMessage(message);
        check(shown == want, "ErrorBoxMessage", "long text keeps its ends", shown, want);
    }
    {
        // One pixel per character (UTF-8 continuation bytes count nothing).
        const auto perCharacter = [](std::string_view t) {
            int n = 0;
            // Continuation bytes have the top bits 10. The letter ж is D0 B6: D0 counts, B6 does
            // not, giving one. The three-byte ellipsis also measures one.
            for (const char ch : t)
                n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            return n;
        };
        // The ellipsis takes one unit of the width. Width 6 leaves 5, split 3 and 2; width 5
        // leaves 4, split 2 and 2; width 2 leaves 1, too little for both sides, so the ellipsis
        // stands alone.
        const struct {
            const char *name;
            std::string_view text;
            int width;
            std::string_view want;
        } elisions[] = {
            {"fits unchanged", "abcdefghij", 10, "abcdefghij"},
            {"odd keeps one more at the start", "abcdefghij", 6, "abc\u2026ij"},
            {"even keeps halves", "abcdefghij", 5, "ab\u2026ij"},
            {"Cyrillic by characters", "абвгдежзик", 5, "аб\u2026ик"},
            {"too narrow for one each side", "abcdefghij", 2, "\u2026"},
        };
        for (const auto &e : elisions) {
            const std::string got = calc::ElideMiddle(e.text, e.width, perCharacter);
            check(got == e.want, "ElideMiddle", e.name, got, std::string(e.want));
        }
    }

    for (const auto &c : window_rules_cases::kContrasts) {
        const double ratio = calc::ui::ContrastRatio(c.a, c.b);
        // Ratios are compared with a tolerance, as the table gives them rounded.
        check(std::fabs(ratio - c.ratio) < 0.005, "ContrastRatio", c.name, std::to_string(ratio),
              std::to_string(c.ratio));
    }
    for (const auto &c : window_rules_cases::kReadable) {
        const calc::ui::Rgb got = calc::ui::ReadableOn(c.background, c.wanted);
        const auto show = [](calc::ui::Rgb x) {
            return std::to_string(x.r) + "," + std::to_string(x.g) + "," + std::to_string(x.b);
        };
        // The second condition also tests the table: a chosen colour below the threshold fails
        // even when ReadableOn returns exactly that colour.
        check(got == c.chosen && calc::ui::ContrastRatio(got, c.background) >= calc::ui::kReadableContrast,
              "ReadableOn", c.name, show(got), show(c.chosen));
    }

    std::printf("%d of %d rows as on x86-64\n", rows - failures, rows);
    // Returns 1 instead of the count, since a POSIX exit status keeps only eight bits and 256
    // failures would look like success.
    return failures == 0 ? 0 : 1;
}
