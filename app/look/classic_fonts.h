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
