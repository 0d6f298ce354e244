// A JSON writer just big enough for what the page is told: objects, arrays,
// strings, numbers and booleans, written in the order they are added.
#pragma once

#include <string>
#include <string_view>

namespace web {

class Json {
public:
    Json &open(char bracket);  // '{' or '['
    Json &close(char bracket);
    Json &key(std::string_view name);
    Json &string(std::string_view value);
    Json &number(long long value);
    Json &boolean(bool value);
    // An object or array written by another Json, as it is.
    Json &object(const Json &written);
    const std::string &text() const { return out_; }

private:
    void separate();
    std::string out_;
    bool first_ = true;  // nothing yet in the open object or array
    bool afterKey_ = false;
};

// Any UTF-8 text as a JSON string, quotes included: the quote, the backslash
// and the controls escaped, everything else as it is.
std::string JsonString(std::string_view value);

}  // namespace web
