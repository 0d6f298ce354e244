#include "calc/colours.h"

#include <algorithm>
#include <cmath>

namespace calc::ui {

namespace {

double relativeLuminance(Rgb colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableOn(Rgb background, Rgb wanted)
{
    if (ContrastRatio(background, wanted) >= kReadableContrast)
        return wanted;
    constexpr Rgb black = {0, 0, 0};
    constexpr Rgb white = {255, 255, 255};
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

}  // namespace calc::ui
