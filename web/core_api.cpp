#include "web/core_api.h"

#include "calc/errors.h"
#include "calc/field_keys.h"
#include "calc/panel.h"
#include "calc/report_text.h"
#include "calc/window_layout.h"
#include "web/json.h"

namespace web {

namespace {

std::string_view KeyName(calc::KeyPress::Key key)
{
    using Key = calc::KeyPress::Key;
    switch (key) {
    case Key::Other:
        return "Other";
    case Key::Letter:
        return "Letter";
    case Key::Backspace:
        return "Backspace";
    case Key::Escape:
        return "Escape";
    case Key::Enter:
        return "Enter";
    case Key::Tab:
        return "Tab";
    }
    return "";
}

std::string_view ActionName(calc::FieldAction action)
{
    using A = calc::FieldAction;
    switch (action) {
    case A::Own:
        return "Own";
    case A::Take:
        return "Take";
    case A::TakeAs:
        return "TakeAs";
    case A::Swallow:
        return "Swallow";
    case A::MoveFocus:
        return "MoveFocus";
    }
    return "";
}

// The browser's input types for the core's edits; any other is a deletion
// or a formatting the field does by itself.
constexpr struct {
    std::string_view inputType;
    calc::FieldEdit edit;
} kInputTypes[] = {
    {"insertText", calc::FieldEdit::InsertText},
    {"insertReplacementText", calc::FieldEdit::InsertText},
    {"insertFromPaste", calc::FieldEdit::Paste},
    {"insertFromDrop", calc::FieldEdit::Drop},
    {"deleteContentBackward", calc::FieldEdit::Delete},
    {"historyUndo", calc::FieldEdit::Undo},
    {"historyRedo", calc::FieldEdit::Redo},
};

std::string_view EditActionName(calc::EditAction action)
{
    return action == calc::EditAction::JudgeEach ? "JudgeEach" : "Own";
}

}  // namespace

std::string CommandJson(calc::VatCommand command, std::string_view amount, std::string_view rate, char separator,
                        const std::function<int(std::string_view)> &width)
{
    Json j;
    calc::VatPanel p;
    try {
        p = calc::RunVatCommand(command, amount, rate, separator);
    } catch (const calc::Exception &error) {
        const calc::ErrorBox box = calc::ErrorBoxFor(error.message(), kModuleFile, calc::kErrorMessageWidth, width);
        j.open('{').key("ok").boolean(false);
        j.key("title").string(box.title).key("message").string(box.text).key("button").string(box.button);
        return j.close('}').text();
    }
    Json texts, names, descriptions;
    texts.open('{');
    names.open('{');
    descriptions.open('{');
    std::string phrase, phraseUnavailable;
    for (const calc::ControlUpdate &update : calc::PanelUpdates(p)) {
        switch (update.what) {
        case calc::Change::Text:
            texts.key(update.control).string(update.text);
            break;
        case calc::Change::Name:
            names.key(update.control).string(update.text);
            // The copy button under a box is named by what it copies.
            names.key("copy-" + std::string(update.control)).string(CopyButtonName(update.text));
            break;
        case calc::Change::Description:
            descriptions.key(update.control).string(update.text);
            break;
        case calc::Change::Copied:
            phrase = update.text;
            break;
        case calc::Change::WhyDisabled:
            phraseUnavailable = update.text;
            break;
        }
    }
    j.open('{').key("ok").boolean(true);
    j.key("texts").object(texts.close('}'));
    j.key("names").object(names.close('}'));
    j.key("descriptions").object(descriptions.close('}'));
    j.key("announce").string(p.announcement);
    j.key("phrase").string(phrase);
    j.key("phraseUnavailable").string(phraseUnavailable);
    return j.close('}').text();
}

int JudgeKey(int kind, char32_t letter, bool ctrl, bool alt, char32_t text, std::string_view fieldText,
             char separator)
{
    calc::KeyPress press;
    press.key = static_cast<calc::KeyPress::Key>(kind);
    press.letter = letter;
    press.ctrl = ctrl;
    press.alt = alt;
    press.text = text;
    const calc::FieldVerdict v = calc::JudgeFieldKey(press, fieldText, separator);
    return static_cast<int>(v.action) * kActionUnit + static_cast<int>(v.character);
}

std::string_view EnterTargetOf(std::string_view fieldId)
{
    if (fieldId == "edtSumma")
        return calc::EnterTarget(calc::Field::Summa);
    if (fieldId == "edtStavka")
        return calc::EnterTarget(calc::Field::Stavka);
    return {};
}

std::string UiJson()
{
    using Key = calc::KeyPress::Key;
    using A = calc::FieldAction;
    Json j;
    j.open('{').key("keys").open('{');
    for (const Key k : {Key::Other, Key::Letter, Key::Backspace, Key::Escape, Key::Enter, Key::Tab})
        j.key(KeyName(k)).number(static_cast<int>(k));
    j.close('}').key("actions").open('{');
    for (const A a : {A::Own, A::Take, A::TakeAs, A::Swallow, A::MoveFocus})
        j.key(ActionName(a)).number(static_cast<int>(a));
    j.close('}').key("actionUnit").number(kActionUnit);
    j.key("commands").open('{');
    j.key("btnVydelit").number(static_cast<int>(calc::VatCommand::Extract));
    j.key("btnNachislit").number(static_cast<int>(calc::VatCommand::Add));
    j.close('}');
    j.key("inputs").open('{');
    for (const auto &[inputType, edit] : kInputTypes)
        j.key(inputType).string(EditActionName(calc::JudgeFieldEdit(edit)));
    j.close('}');
    j.key("version").string(calc::ui::kVersion);
    j.key("errorTitle").string(calc::ApplicationTitle(kModuleFile));
    j.key("copiedPrefix").string(kCopiedPrefix);
    return j.close('}').text();
}

}  // namespace web
