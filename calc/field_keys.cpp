#include "calc/field_keys.h"

#include "calc/key_filter.h"
#include "calc/window_layout.h"

namespace calc {

// A target the shells could not find stops the build here.
static_assert(ui::FindControl(ui::kMainControls, EnterTarget(Field::Summa))->kind == ui::Kind::Edit);
static_assert(ui::FindControl(ui::kMainControls, EnterTarget(Field::Stavka))->kind == ui::Kind::Button);

char32_t TypedCharacter(const KeyPress &press)
{
    using Key = KeyPress::Key;
    if (press.key == Key::Backspace)
        return kBackspace;
    if (press.key == Key::Escape)
        return 27;
    if (press.key == Key::Letter && press.ctrl && !press.alt && press.letter >= U'A' && press.letter <= U'Z')
        return press.letter - U'A' + 1;
    const char32_t typed = press.text;
    // C0 controls, DEL and the C1 controls print nothing.
    if (typed < 0x20 || (typed >= 0x7f && typed < 0xa0))
        return 0;
    return typed;
}

FieldVerdict JudgeFieldKey(const KeyPress &press, std::string_view text, char separator)
{
    using Key = KeyPress::Key;
    if (press.key == Key::Enter)
        return {FieldAction::MoveFocus};
    if (press.key == Key::Tab)
        return {FieldAction::Own};
    const char32_t typed = TypedCharacter(press);
    if (typed == 0)
        return {FieldAction::Own};
    if (press.alt)
        return {FieldAction::Swallow};
    const char32_t admitted = DopChar(typed, text, separator);
    if (admitted == 0)
        return {FieldAction::Swallow};
    const bool wordDeletion = press.key == Key::Backspace && press.ctrl;
    return {admitted == typed && !wordDeletion ? FieldAction::Take : FieldAction::TakeAs, admitted};
}

}  // namespace calc
