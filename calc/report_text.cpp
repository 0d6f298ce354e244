#include "calc/report_text.h"

#include "calc/errors.h"

namespace calc {

namespace {

std::string_view FileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string ApplicationTitle(std::string_view programPath)
{
    std::string_view name = FileName(programPath);
    name = name.substr(0, name.find('.'));

    std::string title(name);
    for (std::size_t i = 0; i < title.size(); ++i) {
        char &c = title[i];
        if (i == 0 && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (i > 0 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

std::string StartupFailureText(const std::exception &error, std::string_view programPath)
{
    return std::string("Exception ") + KindOf(error) + " in module " + std::string(FileName(programPath)) + ".\n"
        + ErrorBoxMessage(MessageOf(error));
}

ErrorBox ErrorBoxFor(std::string_view message, std::string_view programPath, int maxWidth,
                     const std::function<int(std::string_view)> &width)
{
    return {ApplicationTitle(programPath), ElideMiddle(ErrorBoxMessage(message), maxWidth, width), kErrorBoxButton};
}

}  // namespace calc

namespace calc {

namespace {

// Decodes UTF-8 into code points; a byte that starts no valid sequence
// (overlong forms and surrogates included) gives one U+FFFD.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80) {
            out += b;
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, c = b & 0x07, least = 0x10000;
        }
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        ok = ok && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out += ok ? c : char32_t{0xFFFD};
        i += ok ? length : 1;
    }
    return out;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

constexpr char32_t kEllipsis = 0x2026;

}  // namespace

std::string ErrorBoxMessage(std::string_view message)
{
    std::u32string text = decodeUtf8(ErrorBoxText(message));
    if (text.size() > 2 * kErrorKeptEnd + 1)
        text = text.substr(0, kErrorKeptEnd) + kEllipsis + text.substr(text.size() - kErrorKeptEnd);
    std::string shown;
    shown.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x20)
            appendUtf8(shown, 0x2400 + c);  // ␀ ␁ … ␟, the control pictures
        else if (c == 0x7f)
            appendUtf8(shown, 0x2421);  // ␡
        else if ((c >= 0x80 && c < 0xa0) || isBidiControl(c))
            appendUtf8(shown, 0xFFFD);
        else
            appendUtf8(shown, c);
    }
    return shown;
}

std::string ElideMiddle(std::string_view text, int maxWidth, const std::function<int(std::string_view)> &width)
{
    if (width(text) <= maxWidth)
        return std::string(text);
    const std::u32string chars = decodeUtf8(text);
    const auto kept = [&chars](std::size_t count) {
        const std::size_t head = (count + 1) / 2;
        const std::size_t tail = count / 2;
        return encodeUtf8(chars.substr(0, head) + kEllipsis + chars.substr(chars.size() - tail));
    };
    // The most characters that fit, by bisection: width grows with them.
    std::size_t fits = 0;
    std::size_t tooMany = chars.size();
    while (tooMany - fits > 1) {
        const std::size_t mid = fits + (tooMany - fits) / 2;
        if (width(kept(mid)) <= maxWidth)
            fits = mid;
        else
            tooMany = mid;
    }
    if (fits < 2)
        return encodeUtf8(std::u32string(1, kEllipsis));
    return kept(fits);
}

}  // namespace calc
