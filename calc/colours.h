// Colours the windows fix, and the rule that pairs a text colour with a
// background, for both programs: wherever a window fixes or borrows a
// background, its text must still read there under any desktop palette.
#pragma once

#include <cstdint>

namespace calc::ui {

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kSilver = {192, 192, 192};
inline constexpr Rgb kNavy = {0, 0, 128};
// The classic window-text colour: text on a fixed silver background must be
// dark whatever the desktop's palette says its text colour is, or a dark
// theme puts light text on silver.
inline constexpr Rgb kClassicWindowText = {0, 0, 0};

// WCAG AA for normal text.
inline constexpr double kReadableContrast = 4.5;

// The contrast of two colours by WCAG 2.1 (sRGB, relative luminance), from
// 1 (the same luminance) to 21 (black and white).
//   ContrastRatio({0, 0, 0}, {255, 255, 255})     -> 21
//   ContrastRatio({0, 0, 128}, {192, 192, 192})   -> 8.80
double ContrastRatio(Rgb a, Rgb b);

// The colour to write text in on `background`: `wanted` where it reads there
// at kReadableContrast at least, else black or white, whichever reads
// better; one of the two always reaches 4.58:1. A desktop pairs its own
// roles (a page with its text, a button face with its label), but a role
// borrowed for a background, such as the tooltip's or the active border's,
// can come with no text colour of its own that reads on it.
//   ReadableOn({0x32, 0x32, 0x32}, {0xf0, 0xf0, 0xf0}) -> {0xf0, 0xf0, 0xf0}
//   ReadableOn({0xff, 0xff, 0xdc}, {0xf0, 0xf0, 0xf0}) -> black
//   ReadableOn({0x80, 0x80, 0x80}, {0xff, 0xff, 0xff}) -> black
Rgb ReadableOn(Rgb background, Rgb wanted);

}  // namespace calc::ui
