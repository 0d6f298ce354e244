// What win_probe.exe and the hook it puts into the program share: Windows'
// UTF-16 text as UTF-8, and as a JSON string.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace probe_json {

inline std::string utf8(const std::wstring &text)
{
    // WideCharToMultiByte treats a source length of zero as an error, so empty text has to return
    // before the call.
    if (text.empty())
        return {};
    // The first call only measures. Because the length is passed explicitly, no terminator is
    // counted and a NUL inside the text is converted like any other character.
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

inline std::string quoted(const std::wstring &text)
{
    std::string out = "\"";
    // The bytes are read as unsigned: as signed chars, those of a non-ASCII letter would be
    // negative and fall into the control range below.
    for (const unsigned char c : utf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

}  // namespace probe_json
