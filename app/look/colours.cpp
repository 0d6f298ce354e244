/*
 * Carries Qt colours to the core's contrast arithmetic and back, and paints memos by the result.
 * Both paintMemoIn overloads give paintMemo a way to find the wanted text colour, which goes
 * through readableOn against the page before it enters the palette.
 */
#include "app/look/colours.h"

#include "calc/colours.h"

#include <QPlainTextEdit>

#include <cstdint>

namespace {

// Alpha is dropped, so contrast is reckoned as if both colours were opaque.
calc::ui::Rgb rgbOf(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

template <typename TextColour>
void paintMemo(QPlainTextEdit *memo, QPalette::ColorRole background, TextColour text)
{
    QPalette palette = memo->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor page = palette.color(group, background);
        // Copies the whole brush, so a texture or gradient survives; contrast is judged by its
        // plain colour alone.
        palette.setBrush(group, QPalette::Base, palette.brush(group, background));
        palette.setColor(group, QPalette::Text, readableOn(page, text(palette, group)));
    }
    memo->setPalette(palette);
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b) { return calc::ui::ContrastRatio(rgbOf(a), rgbOf(b)); }

QColor readableOn(const QColor &background, const QColor &wanted)
{
    // A colour that already reads goes back untouched, keeping the alpha that the trip through Rgb
    // would lose.
    if (calc::ui::ContrastRatio(rgbOf(background), rgbOf(wanted)) >= calc::ui::kReadableContrast)
        return wanted;
    const calc::ui::Rgb c = calc::ui::ReadableOn(rgbOf(background), rgbOf(wanted));
    return QColor(c.r, c.g, c.b);
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, QPalette::ColorRole text)
{
    paintMemo(memo, background,
              [text](const QPalette &palette, QPalette::ColorGroup group) { return palette.color(group, text); });
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, const QColor &text)
{
    paintMemo(memo, background, [text](const QPalette &, QPalette::ColorGroup) { return text; });
}
