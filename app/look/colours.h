// The core's colour rules for Qt's colours, and the memos painted by them.
#pragma once

#include <QColor>
#include <QPalette>

class QPlainTextEdit;

// The core's calc::ui::ContrastRatio for Qt's colours: by WCAG 2.1, from 1
// (the same luminance) to 21 (black and white).
//   contrastRatio(Qt::black, Qt::white) -> 21
//   contrastRatio(QColor(0, 0, 128), QColor(192, 192, 192)) -> 8.80
double contrastRatio(const QColor &a, const QColor &b);

// The core's calc::ui::ReadableOn for Qt's colours: `wanted` (its alpha
// kept) where it reads on `background` at 4.5:1 at least, else black or
// white, whichever reads better. Some palettes leave a role the program
// borrows for a background, such as the tooltip's, at Qt's light default
// under light text.
//   readableOn(QColor(0x32, 0x32, 0x32), QColor(0xf0, 0xf0, 0xf0)) -> #f0f0f0
//   readableOn(QColor(0xff, 0xff, 0xdc), QColor(0xf0, 0xf0, 0xf0)) -> black
//   readableOn(QColor(0x80, 0x80, 0x80), Qt::white) -> black
QColor readableOn(const QColor &background, const QColor &wanted);

// Paints a memo's page in the palette's colour for `background` instead of
// the usual text background, and its text in the colour that goes with that
// page: the palette's `text` role, or a fixed colour, made readable on the
// page by readableOn(). Designer can only store fixed colours, and these
// memos follow the user's colour scheme.
void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, QPalette::ColorRole text);
void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, const QColor &text);
