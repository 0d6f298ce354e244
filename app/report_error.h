// The error box and the guard every event handler runs through.
#pragma once

#include <exception>
#include <utility>

#include <QString>

class QWidget;

// Shows the error box: the error icon, and the title, message and one button
// as the core makes them (calc::ErrorBoxFor), the message always as plain
// text since it quotes whatever was pasted into a field, and measured in the
// box's own font. Returns
// when the user has closed it, with the keyboard focus back on the control
// that had it.
void ReportError(const std::exception &error);

// The title that captions the error box, from the program file's name.
QString applicationTitle();

// Qt lets no exception cross its event dispatch, so a handler's body runs
// through this: an error it raises is shown, and the window carries on.
template <typename Handler>
void guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ReportError(error);
    }
}
