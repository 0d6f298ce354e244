#include "web/json.h"

namespace web {

std::string JsonString(std::string_view value)
{
    std::string out = "\"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // By hand: printf would bring its whole formatter into the module.
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

void Json::separate()
{
    if (afterKey_)
        afterKey_ = false;
    else if (!first_)
        out_ += ',';
    first_ = false;
}

Json &Json::open(char bracket)
{
    separate();
    out_ += bracket;
    first_ = true;
    return *this;
}

Json &Json::close(char bracket)
{
    out_ += bracket;
    first_ = false;
    return *this;
}

Json &Json::key(std::string_view name)
{
    separate();
    out_ += JsonString(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

Json &Json::string(std::string_view value)
{
    separate();
    out_ += JsonString(value);
    return *this;
}

Json &Json::number(long long value)
{
    separate();
    out_ += std::to_string(value);
    return *this;
}

Json &Json::object(const Json &written)
{
    separate();
    out_ += written.out_;
    return *this;
}

Json &Json::boolean(bool value)
{
    separate();
    out_ += value ? "true" : "false";
    return *this;
}

}  // namespace web
