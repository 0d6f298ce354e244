// The error box and the guard every event handler runs through.
#pragma once

#include <exception>
#include <utility>

#include <QString>

class QWidget;

// Shows the error box: the error icon, one OK button, the application title
// as caption and the message with the full-stop rule, always as plain text
// since it quotes whatever was pasted into a field, on one line that a long
// text shortens in its middle. Returns when the user has closed it, with the
// keyboard focus back on the control that had it.
void ReportError(const std::exception &error);

// A message as the box shows it: every character that would print nothing
// or change how the rest of the line reads is made visible. Controls become
// their pictures (NUL is "␀", a line break "␊", DEL "␡"), so a pasted text
// stays on one line and its NULs show; the C1 controls and the marks that
// reorder or embed right-to-left text become "�".
//   "'1\0002' is not ..." -> "'1␀2' is not ..."
//   "'\u202E12' is ..."    -> "'�12' is ..."
QString shownMessage(const QString &message);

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
