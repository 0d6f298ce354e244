// The module's exported functions: the C names the page calls (app.js),
// each a thin wrapper of core_api.h. Texts go in through two buffers that the
// page fills (UTF-8, any byte, NUL included, so that a pasted NUL reaches the
// error text as the desktop shows it); texts come out NUL-terminated.
#include <emscripten.h>

#include <string>

#include "calc/decimal_separator.h"
#include "web/core_api.h"

// The width of a text in pixels in the error box's font, measured by the
// page (app.js gives the module textWidth); 8 pixels a character where none is.
EM_JS(int, tavrelo_text_width, (const char *text, int length), {
    const s = UTF8ToString(text, length);
    return Module["textWidth"] ? Module["textWidth"](s) : s.length * 8;
});

namespace {

std::string input[2];
std::string output;

const char *Answer(std::string text)
{
    output = std::move(text);
    return output.c_str();
}

}  // namespace

extern "C" {

// A buffer of `bytes` bytes (and a NUL) for text slot 0 or 1, which the page
// then fills; the slot's text is those bytes.
EMSCRIPTEN_KEEPALIVE char *tavrelo_text(int slot, int bytes)
{
    std::string &s = input[slot == 1 ? 1 : 0];
    s.assign(static_cast<std::size_t>(bytes < 0 ? 0 : bytes), '\0');
    return s.data();
}

// The separator for the decimal point in slot 0, as a character code.
EMSCRIPTEN_KEEPALIVE int tavrelo_separator() { return calc::SeparatorFromDecimalPoint(input[0]); }

// A command (UiJson's "commands") on the amount in slot 0 and the rate in slot 1.
EMSCRIPTEN_KEEPALIVE const char *tavrelo_run(int command, int separator)
{
    return Answer(web::CommandJson(static_cast<calc::VatCommand>(command), input[0], input[1],
                                   static_cast<char>(separator), [](std::string_view text) {
                                       return tavrelo_text_width(text.data(), static_cast<int>(text.size()));
                                   }));
}

// A key press in a field whose text is in slot 0 (core_api.h JudgeKey).
EMSCRIPTEN_KEEPALIVE int tavrelo_judge_key(int kind, int letter, int ctrl, int alt, int text, int separator)
{
    return web::JudgeKey(kind, static_cast<char32_t>(letter), ctrl != 0, alt != 0, static_cast<char32_t>(text),
                         input[0], static_cast<char>(separator));
}

// Where Enter in the field whose id is in slot 0 sends the focus.
EMSCRIPTEN_KEEPALIVE const char *tavrelo_enter_target() { return Answer(std::string(web::EnterTargetOf(input[0]))); }

EMSCRIPTEN_KEEPALIVE const char *tavrelo_ui() { return Answer(web::UiJson()); }

}  // extern "C"
