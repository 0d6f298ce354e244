// The page's questions to the core, answered in the terms the page uses:
// control ids and JSON for JavaScript to copy onto the page. Every rule stays
// in calc/; this only translates, as windows/ does for Win32. exports.cpp
// makes these the module's exported C functions; core_api_check runs them
// under node.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calc/vat.h"

namespace web {

// The module's file, whose name titles the error box as the program file's
// name titles the desktop programs' (calc::ApplicationTitle).
inline constexpr std::string_view kModuleFile = "tavrelo.wasm";

// The page's own texts, which the desktop programs have no place for: the
// copy button under each words box, and what the live region says after a
// copy, before the box's name.
inline constexpr std::string_view kCopyButton = "Копировать";
inline constexpr std::string_view kCopiedPrefix = "Скопировано: ";

// A copy button's accessible name: what it copies, by the box's name.
inline std::string CopyButtonName(std::string_view boxName)
{
    return std::string(kCopyButton) + ": " + std::string(boxName);
}

// A command on the two fields' texts. Success:
//   {"ok":true,"texts":{control id: text, ...},"names":{control id: accessible name},
//    "descriptions":{control id: accessible description},
//    "announce":"a short summary for the live region",
//    "phrase":"the amounts as a document writes them","phraseUnavailable":"why there is none, or empty"}
// failure, with the error box as the core makes it (calc::ErrorBoxFor, at
// kErrorMessageWidth by `width`, the text's width in pixels in the box's
// font):
//   {"ok":false,"title":"Tavrelo","message":"'' is not a valid floating point value.","button":"OK"}
std::string CommandJson(calc::VatCommand command, std::string_view amount, std::string_view rate, char separator,
                        const std::function<int(std::string_view)> &width);

// JudgeFieldKey's verdict packed into one number: action * kActionUnit +
// character. `kind` is calc::KeyPress::Key as a number (UiJson names them).
inline constexpr int kActionUnit = 0x200000;  // above every code point
int JudgeKey(int kind, char32_t letter, bool ctrl, bool alt, char32_t text, std::string_view fieldText,
             char separator);

// Where Enter in the field of that id sends the focus (an id), "" for a
// control that is no field.
std::string_view EnterTargetOf(std::string_view fieldId);

// The numbers and names the page needs to ask: the key kinds and the field
// actions, each name with its number, the commands, what a field does with
// each input type that reaches it without a key press (calc::JudgeFieldEdit:
// "Own" or "JudgeEach"), the version and the error box's title.
std::string UiJson();

}  // namespace web
