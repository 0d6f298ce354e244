// What the program's start does besides building its window, so that the
// window is on the screen sooner. A plain Qt start does everything on one
// core, one step after another: it loads the platform plugin, reads the font
// configuration, builds and paints the window. Reading the font
// configuration needs nothing from the other steps and runs on a second
// core; and two things that a plain start does and the calculator does not
// need at start-up are left out.
#pragma once

#include <thread>

class QStyle;

// Reads the font configuration (fontconfig's XML files and caches, 4 ms and
// more with many fonts installed) on a thread of its own, which Qt would do
// at the first widget. Make one first thing in main(), before the
// QApplication.
//
// Loading Qt's X11 platform plugin on another thread, ahead of Qt, was tried
// and left out: it saved no measurable time next to this thread alone
// (bench/startup.sh, 101 and 151 paired rounds: 1 to 2 %, within the spread
// of the runs) and cost 2 ms of processor time a start.
class StartHelpers {
public:
    StartHelpers();
    ~StartHelpers();
    StartHelpers(const StartHelpers &) = delete;
    StartHelpers &operator=(const StartHelpers &) = delete;

    // Returns once the font configuration is read. Called between the
    // QApplication and the first widget, so that Qt never reads the
    // configuration a second time while the helper is still at it: fontconfig
    // lets two readers race, and the loser's work is thrown away.
    void waitForFonts();

private:
    std::thread fonts_;
};

// The application's style with one difference: the menu bar's extension
// button (the ">>" that shows only when the bar is too narrow for its items)
// gets its icon when it is first drawn, not when the bar is made. The style
// reads that icon, a PNG, through Qt's image reader, which loads every image
// format plugin installed to ask each whether it reads PNG: a millisecond or
// two at start-up, for an icon that the calculator's fixed-size window never
// shows. For QApplication::setStyle(), before the first widget.
QStyle *styleWithIconsOnDemand();
