// DopChar on any key, any field text and any separator byte.
//
// Input: 4 bytes of the key (little-endian code point), one byte of the
// separator, then the field's text.
//
// The rule, stated on its own: digits, backspace and Enter pass as they are;
// a comma or a full stop becomes the separator when the field has text, no
// separator in it, and its last character (decoded as UTF-8) is an ASCII
// digit; every other key is swallowed. So the result is always 0, the key or
// the separator.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/key_filter.h"
#include "fuzz/check.h"

namespace {

// The last character of a UTF-8 text, or U+FFFD where the bytes are broken.
char32_t LastCharacter(std::string_view text)
{
    std::size_t start = text.size() - 1;
    while (start > 0 && start + 3 >= text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = text.size() - start;
    if (lead < 0x80)
        return length == 1 ? lead : U'\uFFFD';
    std::size_t expected = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        expected = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        expected = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        expected = 4;
        c = lead & 0x07;
    }
    if (expected != length)
        return U'\uFFFD';
    for (std::size_t k = start + 1; k < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    // An over-long form ("\xC0\xB5" for '5') is no character at all.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[expected] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return U'\uFFFD';
    return c;
}

char32_t Expected(char32_t key, std::string_view text, char separator)
{
    const bool digit = key >= U'0' && key <= U'9';
    if (digit || key == 8 || key == 13)
        return key;
    if (key != U',' && key != U'.')
        return 0;
    if (text.empty())
        return 0;
    for (const char c : text) {
        if (c == separator)
            return 0;
    }
    const char32_t last = LastCharacter(text);
    if (last < U'0' || last > U'9')
        return 0;
    return static_cast<unsigned char>(separator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const char32_t key = static_cast<char32_t>(data[0]) | static_cast<char32_t>(data[1]) << 8
        | static_cast<char32_t>(data[2]) << 16 | static_cast<char32_t>(data[3]) << 24;
    const char separator = static_cast<char>(data[4]);
    const std::string_view text(reinterpret_cast<const char *>(data + 5), size - 5);

    const char32_t result = calc::DopChar(key, text, separator);
    const auto separatorCode = static_cast<char32_t>(static_cast<unsigned char>(separator));
    if (result != 0 && result != key && result != separatorCode)
        fuzz::Fail("DopChar gives 0, the key or the separator", std::to_string(result));
    const char32_t expected = Expected(key, text, separator);
    if (result != expected) {
        fuzz::Fail("DopChar follows the keystroke rule",
                   "key " + std::to_string(key) + ", separator " + std::to_string(separatorCode) + ", text "
                       + fuzz::Printable(text) + ": got " + std::to_string(result) + ", expected "
                       + std::to_string(expected));
    }
    return 0;
}
