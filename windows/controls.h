// A window's controls as the core's tables give them: made once in tab order,
// then placed and given their fonts for a DPI, as often as the DPI changes.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/window_layout.h"

namespace win {

// A length at 96 dots per inch on a screen of `dpi`.
inline int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// The fonts a window uses, by face, height and weight, made for one DPI at a
// time and freed with the set.
class Fonts {
public:
    Fonts() = default;
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;
    ~Fonts() { Clear(); }

    // The face by name at the character height (a negative lfHeight), so that
    // Windows resolves "MS Sans Serif" and "Tahoma" to what it has.
    HFONT Get(calc::ui::Face face, int pixelHeight, bool bold, UINT dpi);
    void Clear();
    void Swap(Fonts &other) noexcept { entries_.swap(other.entries_); }

private:
    struct Entry {
        calc::ui::Face face;
        int pixelHeight;
        bool bold;
        UINT dpi;
        HFONT font;
    };
    std::vector<Entry> entries_;
};

// How a panel draws its edge and background.
struct PanelLook {
    UINT edge;         // for DrawEdge: BDR_RAISEDINNER, EDGE_ETCHED
    HBRUSH background;
};

// The panel class: a control parent (Tab and the dialog keys walk into it)
// that hands its children's notifications and colour questions to its own
// parent, so the window handles them as if the children were its own.
void RegisterPanelClass(HINSTANCE instance);

struct Placed {
    const calc::ui::Control *row;
    HWND hwnd;
};

class Form {
public:
    // Makes the controls named in `order`, in that order, which is their
    // z-order and so their tab order. An edit or memo with an accessible name
    // gets a hidden label right before it: Windows names such a control by
    // the static text that precedes it, and the visible labels' texts are
    // shorter than the names ("Сумма" for "Сумма, руб.").
    void Create(HWND window, std::span<const calc::ui::Control> table, std::span<const std::string_view> order,
                int firstId);

    // Places every control for the DPI, with fonts made for it when the DPI
    // is new; the window's own children shifted by `scroll` (the Help
    // window's scrolled contents).
    void Layout(UINT dpi, POINT scroll = {0, 0});

    // The bottom-right corner of what the window's own controls cover, at the
    // current DPI.
    SIZE Extent() const;

    // A label sized to its text in its font, as the result labels must be
    // when a number is written into them.
    void SizeToText(HWND label);

    HWND Find(std::string_view name) const;
    const Placed *Of(HWND control) const;
    int IdOf(std::string_view name) const;

    // The hidden label that names `name` for a screen reader.
    HWND AccessibleLabel(std::string_view name) const;

    HWND window() const { return window_; }
    UINT dpi() const { return dpi_; }

private:
    // A label's size for its text in its font, measured on `dc`.
    SIZE TextSize(HDC dc, const Placed &label) const;

    HWND window_ = nullptr;
    UINT dpi_ = 96;
    UINT fontsDpi_ = 0;
    Fonts fonts_;
    std::vector<Placed> controls_;
    std::vector<std::pair<std::string_view, HWND>> accessibleLabels_;
    std::vector<int> ids_;
};

}  // namespace win
