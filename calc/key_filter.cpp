#include "calc/key_filter.h"

namespace calc {

char32_t DopChar(char32_t key, std::string_view text, char separator)
{
    if (key >= U'0' && key <= U'9')
        return key;
    if (key == kBackspace || key == kEnter)
        return key;
    if (key == U',' || key == U'.') {
        if (text.find(separator) != std::string_view::npos || text.empty())
            return 0;
        // A UTF-8 continuation byte is never an ASCII digit, so the last byte
        // tells whether the last character is a digit.
        const char last = text.back();
        return last >= '0' && last <= '9' ? static_cast<char32_t>(static_cast<unsigned char>(separator)) : 0;
    }
    return 0;
}

}  // namespace calc
