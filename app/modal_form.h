// What the About and Help windows have in common: the results their modal
// display hands back, the keys they treat alike, and the arithmetic that
// places a window on a screen.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QKeyEvent;
class QPlainTextEdit;
class QWidget;

// The result of a modal display. mrNone never comes back from showModal():
// it only means "still up" while the window is shown.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Shows `form` modally and returns its modal result once it is hidden again.
// Meanwhile every other window of the program takes no input. Should the
// application quit while the form is up, the form is hidden with mrCancel.
// Afterwards the window that was active before is activated again and the
// control that had the focus has it again; not every window system does this
// by itself when a dialog goes.
int execModal(QDialog *form);

// Enter on the main block or on the keypad. Modifiers are not looked at: a
// memo takes Shift+Enter just as well as Enter.
bool isEnterKey(const QKeyEvent &key);

// Top-left corner of a window whose outer size (frame included) is `outer`,
// centred on `screen`, by the core's calc::ui::CentredPlace.
//   centredPlace({0, 0, 1920, 1080}, {471, 307}) -> (724, 386)
//   centredPlace({1920, 0, 1280, 1024}, {471, 307}) -> (2324, 358)
//   centredPlace({0, 0, 400, 300}, {471, 307}) -> (0, 0)
QPoint centredPlace(const QRect &screen, const QSize &outer);

// The frame that the window system puts around the top-level `window`, as
// far as it is known before the window is first shown. Creates the native
// window to ask. Null where the frame only becomes known once the window is
// on screen, as under most X11 window managers.
QMargins frameBeforeShowing(QWidget *window);

// Places the top-level `window` so that its outer frame is centred on
// `screen` (by centredPlace), before it is shown. Under most X11 window
// managers the frame is only known once the window is on screen: until then
// the window is placed by the frame known so far, and placed again, once,
// when the window system first reports the frame, at the latest when the
// window is first activated. A window system that places windows itself
// (Wayland) ignores both.
void centreByFrame(QWidget *window, const QRect &screen);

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
