// The two pictures drawn by resources/make_images.sh and compiled into the
// program as Qt resources.
#pragma once

#include <QIcon>

// The program icon, 32 x 32 in four colours of the standard 16-colour
// palette. The application sets it once and every window shows it.
inline constexpr char programIconPath[] = ":/tavrelo/icon.png";

// The About picture, 100 x 100, a progressive JPEG that Qt's JPEG reader
// decodes when the About window is built.
inline constexpr char aboutPicturePath[] = ":/tavrelo/about.jpg";

// The program icon, for QApplication::setWindowIcon(): the picture of
// programIconPath, compiled into the program in a form that Qt reads without
// its image format plugins.
QIcon tavreloIcon();
