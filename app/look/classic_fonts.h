// The windows are laid out in pixels at 96 dpi, with fonts given as character
// heights in pixels. Qt scales whole windows on high-density screens, so the
// fonts must be pixel-sized too, or a screen reporting another logical dpi
// would grow the text out of its fixed boxes.
#pragma once

class QWidget;

// For every widget under `root` (itself included) whose font is set in its
// layout description: the point size at 96 dpi becomes a pixel size, and the
// classic family names fall back to the nearest installed sans-serif face.
void useClassicFonts(QWidget *root);

// The application's default font, which every text that the program does not
// give a font of its own takes (the menu bar, the context menus, the error
// box), is kept unless it comes out monospaced: then its family becomes the
// controls' face. On a machine with only the Liberation fonts, which the
// package depends on, fontconfig answers the desktop's "Sans Serif" with
// Liberation Mono. Call it before the first widget is made.
void useProportionalDefaultFont();
