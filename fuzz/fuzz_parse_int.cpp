// ParseIntText on any text, against a plain reader written from the rules of
// the rate field: blanks (code 32), one sign, then decimal digits within the
// 32-bit signed range, or hexadecimal digits after '$', 'x', 'X', '0x' or
// '0X' with at most eight significant ones, taken as a 32-bit pattern and
// negated modulo 2^32 after '-'. Anything else is EConvertError
// "'<text>' is not a valid integer value".
//
// Input: the text itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/check.h"

namespace {

int HexDigit(char c)
{
    const std::string_view digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<std::int32_t> Reference(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    std::string_view rest = text.substr(i);

    bool hex = false;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.size() >= prefix.size() && rest.substr(0, prefix.size()) == prefix) {
            hex = true;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    // After "0x" with nothing behind it there is no hexadecimal number, and
    // "0" followed by 'x' is no decimal one either.
    if (rest.empty())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    std::uint64_t value = 0;
    std::size_t significant = 0;
    for (const char c : rest) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        if (value != 0 || digit != 0)
            ++significant;
        if ((hex && significant > 8) || (!hex && significant > 10))
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (hex) {
        const auto pattern = static_cast<std::uint32_t>(value);
        const std::uint32_t bits = negative ? static_cast<std::uint32_t>(0x100000000ull - pattern) : pattern;
        return static_cast<std::int32_t>(bits);
    }
    const long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(signedValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    const std::string rejection = "'" + std::string(text) + "' is not a valid integer value";

    std::int32_t value = 0;
    try {
        value = calc::ParseIntText(text);
    } catch (const calc::EConvertError &e) {
        if (typeid(e) != typeid(calc::EConvertError) || e.message() != rejection)
            fuzz::Fail("a rejected rate gives the documented message", fuzz::Printable(e.message()));
        if (expected)
            fuzz::Fail("a valid integer text is accepted",
                       fuzz::Printable(text) + " should be " + std::to_string(*expected));
        return 0;
    } catch (...) {
        fuzz::Fail("ParseIntText throws nothing but EConvertError", fuzz::Printable(text));
    }
    if (!expected)
        fuzz::Fail("an invalid integer text is rejected", fuzz::Printable(text) + " gave " + std::to_string(value));
    if (value != *expected) {
        fuzz::Fail("an integer text reads as its value",
                   fuzz::Printable(text) + " gave " + std::to_string(value) + ", expected "
                       + std::to_string(*expected));
    }
    return 0;
}
