// What the result panel shows after a command: the texts of its five boxes
// and two captions, made from the command's numbers in one place, so that the
// window only copies them onto its controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/vat.h"

namespace calc {

// The panel after a successful command, in UTF-8. The names say which
// control shows each text; "second" is the amount without VAT after
// "Выделить НДС" and with VAT after "Начислить НДС".
struct VatPanel {
    VatResult result;         // the numbers themselves, as the commands store them
    std::string sumNds;       // lblSumNDS: the VAT, FormatFixed at the display precision
    std::string secondSum;    // lblbezNDS: the second amount, likewise
    std::string label2;       // Label2: "Сумма без НДС" or "Сумма с НДС"
    std::string label4;       // Label4: the same caption over the second amount's words
    std::string vatWords;     // memPropNDS: SumProp of the VAT
    std::string secondWords;  // memPropUnNDS: SumProp of the second amount
    std::string amountWords;  // memSumprop: SumProp of the entered amount

    // What a screen reader hears. The second amount and its words are named
    // by the caption the eye reads beside them, which changes with the command.
    std::string secondSumDescription;  // lblbezNDS: "Сумма без НДС, руб."
    std::string secondWordsName;       // memPropUnNDS: "Сумма без НДС прописью"
    std::string announcement;          // both amounts in one sentence, for a live region:
                                       // "Сумма НДС 166,67. Сумма без НДС 833,33."

    // The amounts as a document writes them (DocumentPhrase), to copy in one
    // step; empty outside the kopecks, and then documentPhraseUnavailable
    // says why.
    std::string documentPhrase;
    std::string documentPhraseUnavailable;
};

// What a shell changes on one control of the main window.
enum class Change {
    Text,         // what the control shows; a label is sized to it
    Name,         // what a screen reader calls it
    Description,  // what a screen reader adds after its name
    Copied,       // the phrase command: what it copies; empty, it is disabled
    WhyDisabled,  // the phrase command: why it is disabled; empty while it is not
};

// The phrase-for-documents command's name among the controls: the Qt
// window's action, the Win32 words menus' item, the page's block.
inline constexpr std::string_view kPhraseControl = "mnuDlyaDokumenta";

struct ControlUpdate {
    std::string_view control;  // a name of ui::kMainControls, or kPhraseControl
    Change what;
    std::string text;  // UTF-8
};

// The panel as the shells apply it, each update once, in one loop: every
// text, name and description the panel has, and the phrase command's state.
//   Extract 1000 at 20 -> {"lblSumNDS", Text, "166,67"}, ...,
//     {"lblbezNDS", Description, "Сумма без НДС, руб."}, ...,
//     {"memPropUnNDS", Name, "Сумма без НДС прописью"}, ...,
//     {kPhraseControl, Copied, "1 000,00 руб. (...)"}, {kPhraseControl, WhyDisabled, ""}
std::vector<ControlUpdate> PanelUpdates(const VatPanel &panel);

// The panel for a computed result. Pure; cannot fail for finite numbers,
// which is all ComputeVat returns.
//   Extract, {1000, 20, 166.666..., 833.333...}, ','
//     -> "166,67", "833,33", "Сумма без НДС", "Сумма без НДС",
//        "сто шестьдесят шесть рублей 67 копеек",
//        "восемьсот тридцать три рубля 33 копейки", "одна тысяча рублей 00 копеек"
//   Add, {100, 18, 18, 118}, '.' -> "18.00", "118.00", "Сумма с НДС", ...
VatPanel PanelFor(VatCommand command, const VatResult &result, char separator);

// A whole command: ComputeVat on the two texts, then PanelFor. Throws what
// ComputeVat throws, before anything of the panel is made, so a failed
// command changes nothing on screen.
VatPanel RunVatCommand(VatCommand command, std::string_view amountText, std::string_view rateText, char separator);

}  // namespace calc
