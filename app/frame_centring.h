// Centring a window by its outer frame, which the window system may tell only
// once the window is on screen: the main window and the About window open so.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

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
