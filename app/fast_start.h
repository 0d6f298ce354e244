// What the program's start does besides building its window, so that the
// window is on the screen sooner. A plain Qt start does everything on one
// core, one step after another: it loads the platform plugin, reads the font
// configuration, builds and paints the window. Two of those steps need
// nothing from the others and can run on a second core.
#pragma once

#include <thread>

// Starts, on threads of their own, the two steps of a Qt start that need
// neither the application object nor each other:
//  - loading the X11 platform plugin and the twenty libraries it needs
//    (2 to 6 ms), when the session is one that Qt will open on X11; Qt's own
//    load of the plugin, a few milliseconds later, then finds it in memory;
//  - reading the font configuration (fontconfig's XML files and caches, 4 ms
//    and more with many fonts installed), which Qt does at the first widget.
// Make one first thing in main(), before the QApplication. A wrong guess of
// the platform costs a plugin that stays unused, never a behaviour.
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
    std::thread platform_;
    std::thread fonts_;
    void *plugin_ = nullptr;
};
