// The program's start: create the windows, then run the event loop.
#pragma once

#include <functional>

class QApplication;

// Runs createWindows and then the event loop, returning the loop's exit
// code. An error while the windows are created comes before any window can
// report it: it is shown in the core's start-up failure box
// (calc::StartupFailureText), and the result is 1.
int startApplication(QApplication &app, const std::function<void()> &createWindows);
