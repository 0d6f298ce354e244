// The page's questions to the core, answered as the page reads them (run
// under node by ctest in the web build): the JSON of a command and of an
// error, the packed key verdicts, the Enter chain and the names the page
// looks numbers up by. Prints each row that differs; exits non-zero if any
// did.
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/document_phrase.h"
#include "calc/field_keys.h"
#include "tests/core/core_cases.h"
#include "web/core_api.h"
#include "web/json.h"

namespace {

int failures = 0;
int rows = 0;

void check(const char *name, const std::string &got, const std::string &want)
{
    ++rows;
    if (got == want)
        return;
    ++failures;
    std::printf("FAIL %s:\n  got  %s\n  want %s\n", name, got.c_str(), want.c_str());
}

void contains(const char *name, const std::string &text, const std::string &part)
{
    ++rows;
    if (text.find(part) != std::string::npos)
        return;
    ++failures;
    std::printf("FAIL %s: %s\n  lacks %s\n", name, text.c_str(), part.c_str());
}

int pixelsPerByte(std::string_view text) { return static_cast<int>(text.size()); }

using calc::VatCommand;
using Key = calc::KeyPress::Key;
using calc::FieldAction;

int packed(FieldAction action, char32_t character)
{
    return static_cast<int>(action) * web::kActionUnit + static_cast<int>(character);
}

}  // namespace

int main()
{
    using namespace std::string_literals;

    check("extract 1000 at 20",
          web::CommandJson(VatCommand::Extract, "1000", "20", ',', pixelsPerByte),
          R"({"ok":true,"texts":{"lblSumNDS":"166,67","Label2":"Сумма без НДС","Label4":"Сумма без НДС",)"
          R"("lblbezNDS":"833,33","memSumprop":"одна тысяча рублей 00 копеек",)"
          R"("memPropUnNDS":"восемьсот тридцать три рубля 33 копейки",)"
          R"("memPropNDS":"сто шестьдесят шесть рублей 67 копеек"},)"
          R"("names":{"memPropUnNDS":"Сумма без НДС прописью","copy-memPropUnNDS":"Копировать: Сумма без НДС прописью"},)"
          R"("descriptions":{"lblbezNDS":"Сумма без НДС, руб."},)"
          R"("announce":"Сумма НДС 166,67. Сумма без НДС 833,33.",)"
          "\"phrase\":\"1\u00A0000,00\u00A0руб. (Одна тысяча рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— "
          "166,67\u00A0руб. (Сто шестьдесят шесть рублей 67 копеек)\",\"phraseUnavailable\":\"\"}");
    const std::string add = web::CommandJson(VatCommand::Add, "100", "18", '.', pixelsPerByte);
    contains("add 100 at 18: the numbers", add, R"("lblSumNDS":"18.00")");
    contains("add 100 at 18: the second amount", add, R"("lblbezNDS":"118.00")");
    contains("add 100 at 18: the captions", add, R"("Label2":"Сумма с НДС","Label4":"Сумма с НДС")");
    contains("add 100 at 18: the words box's name", add, R"("names":{"memPropUnNDS":"Сумма с НДС прописью","copy-memPropUnNDS":"Копировать: Сумма с НДС прописью"})");
    contains("add 100 at 18: the second amount's description", add,
             R"("descriptions":{"lblbezNDS":"Сумма с НДС, руб."})");

    // The phrase reaches the page byte for byte (no-break spaces, the dash),
    // and outside the kopecks the core's reason comes instead.
    for (const core_cases::PhraseCase &c : core_cases::kDocumentPhrases) {
        const std::string json = web::CommandJson(c.command, c.amount, c.rate, c.separator, pixelsPerByte);
        const std::string_view reason = *c.expected ? std::string_view{} : calc::kPhraseOutOfRange;
        contains(c.name, json,
                 R"("phrase":)" + web::JsonString(c.expected) + R"(,"phraseUnavailable":)" + web::JsonString(reason)
                     + "}");
    }

    check("empty amount", web::CommandJson(VatCommand::Extract, "", "20", ',', pixelsPerByte),
          R"({"ok":false,"title":"Tavrelo","message":"'' is not a valid floating point value.","button":"OK"})");
    check("rate 18,5", web::CommandJson(VatCommand::Extract, "100", "18,5", ',', pixelsPerByte),
          R"({"ok":false,"title":"Tavrelo","message":"'18,5' is not a valid integer value.","button":"OK"})");
    check("a quote and a backslash are escaped",
          web::CommandJson(VatCommand::Extract, "\"\\", "20", ',', pixelsPerByte),
          R"({"ok":false,"title":"Tavrelo","message":"'\"\\' is not a valid floating point value.","button":"OK"})");
    check("a pasted NUL is shown as its picture",
          web::CommandJson(VatCommand::Extract, "1\0002"s, "20", ',', pixelsPerByte),
          R"({"ok":false,"title":"Tavrelo","message":"'1␀2' is not a valid floating point value.","button":"OK"})");
    check("rate -100 divides by zero", web::CommandJson(VatCommand::Extract, "100", "-100", ',', pixelsPerByte),
          R"({"ok":false,"title":"Tavrelo","message":"Floating point division by zero.","button":"OK"})");
    // 301 characters at one pixel a byte fit 640 pixels; at four they do not,
    // and the middle gives way to the ellipsis.
    const std::string long_text = std::string(150, '1') + "x" + std::string(150, '2');
    contains("a long text fits whole",
             web::CommandJson(VatCommand::Extract, long_text, "20", ',', pixelsPerByte), long_text);
    const std::string elided = web::CommandJson(VatCommand::Extract, long_text, "20", ',',
                                                [](std::string_view t) { return static_cast<int>(t.size()) * 4; });
    contains("a long text elided in its middle", elided, "1…2");
    ++rows;
    if (elided.find(long_text) != std::string::npos || elided.size() > 700) {
        ++failures;
        std::printf("FAIL a long text elided: %s\n", elided.c_str());
    }

    check("controls, quotes and backslashes in a JSON string", web::JsonString("a\x01\n\"\\б"),
          R"("a\u0001\u000a\"\\б")");

    struct KeyRow {
        const char *name;
        Key key;
        char32_t letter;
        bool ctrl, alt;
        char32_t text;
        std::string_view field;
        char separator;
        int want;
    };
    const KeyRow keys[] = {
        {"Enter", Key::Enter, 0, false, false, 0, "12", ',', packed(FieldAction::MoveFocus, 0)},
        {"digit", Key::Other, 0, false, false, U'5', "", ',', packed(FieldAction::Take, U'5')},
        {"full stop becomes the comma", Key::Other, 0, false, false, U'.', "12", ',',
         packed(FieldAction::TakeAs, U',')},
        {"comma becomes the full stop", Key::Other, 0, false, false, U',', "7", '.',
         packed(FieldAction::TakeAs, U'.')},
        {"second separator", Key::Other, 0, false, false, U',', "1,5", ',', packed(FieldAction::Swallow, 0)},
        {"Ctrl+V", Key::Letter, U'V', true, false, U'v', "1", ',', packed(FieldAction::Swallow, 0)},
        {"Ctrl+V in the Russian layout", Key::Letter, U'V', true, false, U'м', "1", ',',
         packed(FieldAction::Swallow, 0)},
        {"Backspace", Key::Backspace, 0, false, false, 0, "12", ',', packed(FieldAction::Take, 8)},
        {"Delete types nothing", Key::Other, 0, false, false, 0, "12", ',', packed(FieldAction::Own, 0)},
        {"Cyrillic letter", Key::Letter, U'Q', false, false, U'й', "12", ',', packed(FieldAction::Swallow, 0)},
        {"a character beyond the BMP", Key::Other, 0, false, false, U'😀', "12", ',',
         packed(FieldAction::Swallow, 0)},
    };
    for (const KeyRow &k : keys)
        check(k.name,
              std::to_string(web::JudgeKey(static_cast<int>(k.key), k.letter, k.ctrl, k.alt, k.text, k.field,
                                           k.separator)),
              std::to_string(k.want));

    check("Enter in the amount", std::string(web::EnterTargetOf("edtSumma")), "edtStavka");
    check("Enter in the rate", std::string(web::EnterTargetOf("edtStavka")), "btnVydelit");
    check("no chain from a button", std::string(web::EnterTargetOf("btnVydelit")), "");

    const std::string ui = web::UiJson();
    contains("key kinds by name", ui, R"("Enter":)" + std::to_string(static_cast<int>(Key::Enter)));
    contains("Letter by name", ui, R"("Letter":)" + std::to_string(static_cast<int>(Key::Letter)));
    contains("actions by name", ui, R"("MoveFocus":)" + std::to_string(static_cast<int>(FieldAction::MoveFocus)));
    contains("TakeAs by name", ui, R"("TakeAs":)" + std::to_string(static_cast<int>(FieldAction::TakeAs)));
    contains("the commands by button", ui,
             R"("btnVydelit":)" + std::to_string(static_cast<int>(VatCommand::Extract)) + R"(,"btnNachislit":)"
                 + std::to_string(static_cast<int>(VatCommand::Add)));
    contains("the unit", ui, R"("actionUnit":)" + std::to_string(web::kActionUnit));
    contains("the error box's title", ui, R"("errorTitle":"Tavrelo")");
    contains("what a copy announces", ui, R"("copiedPrefix":"Скопировано: ")");

    std::printf("%d of %d rows of the page's interface as expected\n", rows - failures, rows);
    return failures == 0 ? 0 : 1;
}
