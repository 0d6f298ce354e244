#include "calc/panel.h"

#include "calc/amount_words.h"
#include "calc/document_phrase.h"
#include "calc/number_text.h"
#include "calc/window_layout.h"

namespace calc {

namespace {

// The caption the eye reads beside the VAT. A table without it stops the
// build here: reading through a null pointer is no constant expression.
constexpr const ui::Control *kVatCaption = ui::FindControl(ui::kMainControls, "Label1");
static_assert(!kVatCaption->text.empty());

}  // namespace

VatPanel PanelFor(VatCommand command, const VatResult &result, char separator)
{
    const char *caption = command == VatCommand::Extract ? "Сумма без НДС" : "Сумма с НДС";
    VatPanel panel;
    panel.result = result;
    if (result.exact) {
        // The same texts as from the doubles, written from the kopecks the
        // doubles were made of, without reading them back.
        panel.sumNds = FormatKopecks(result.vatKopecks, separator);
        panel.secondSum = FormatKopecks(result.secondKopecks, separator);
        panel.vatWords = SumPropOfKopecks(result.vatKopecks);
        panel.secondWords = SumPropOfKopecks(result.secondKopecks);
        panel.amountWords = SumPropOfKopecks(result.amountKopecks);
    } else {
        panel.sumNds = FormatFixed(result.sumNds, kDisplayPrecision, kDisplayDecimals, separator);
        panel.secondSum = FormatFixed(result.secondSum, kDisplayPrecision, kDisplayDecimals, separator);
        panel.vatWords = SumProp(result.sumNds);
        panel.secondWords = SumProp(result.secondSum);
        panel.amountWords = SumProp(result.summa);
    }
    panel.label2 = caption;
    panel.label4 = caption;
    panel.secondSumDescription = panel.label2 + ", руб.";
    panel.secondWordsName = panel.label2 + " прописью";
    panel.announcement = std::string(kVatCaption->text) + " " + panel.sumNds + ". " + panel.label2 + " "
                         + panel.secondSum + ".";
    panel.documentPhrase = DocumentPhrase(command, result, separator);
    if (panel.documentPhrase.empty())
        panel.documentPhraseUnavailable = kPhraseOutOfRange;
    return panel;
}

std::vector<ControlUpdate> PanelUpdates(const VatPanel &panel)
{
    // In the order the page's JSON lists them (web/core_api.h).
    return {
        {"lblSumNDS", Change::Text, panel.sumNds},
        {"Label2", Change::Text, panel.label2},
        {"Label4", Change::Text, panel.label4},
        {"lblbezNDS", Change::Text, panel.secondSum},
        {"lblbezNDS", Change::Description, panel.secondSumDescription},
        {"memSumprop", Change::Text, panel.amountWords},
        {"memPropUnNDS", Change::Text, panel.secondWords},
        {"memPropUnNDS", Change::Name, panel.secondWordsName},
        {"memPropNDS", Change::Text, panel.vatWords},
        {kPhraseControl, Change::Copied, panel.documentPhrase},
        {kPhraseControl, Change::WhyDisabled, panel.documentPhraseUnavailable},
    };
}

VatPanel RunVatCommand(VatCommand command, std::string_view amountText, std::string_view rateText, char separator)
{
    return PanelFor(command, ComputeVat(command, amountText, rateText, separator), separator);
}

}  // namespace calc
