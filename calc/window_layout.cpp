#include "calc/window_layout.h"

#include <algorithm>

namespace calc::ui {

std::string JoinLines(std::span<const std::string_view> lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

Point CentredPlace(Rect area, int outerWidth, int outerHeight)
{
    // Integer halves, so an odd leftover pixel goes to the right and bottom.
    const int left = std::max(0, (area.width - outerWidth) / 2);
    const int top = std::max(0, (area.height - outerHeight) / 2);
    return {area.left + left, area.top + top};
}

}  // namespace calc::ui
