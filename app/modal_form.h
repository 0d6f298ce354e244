// The modal display the About and Help windows and the error box share: the
// results it hands back and the loop that waits for them.
#pragma once

class QDialog;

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
