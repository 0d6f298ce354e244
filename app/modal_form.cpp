#include "app/modal_form.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

int execModal(QDialog *form)
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    form->exec();
    // Quitting the application ends the modal loop without closing the form.
    if (form->isVisible())
        form->done(mrCancel);
    if (before && before != form && before->isVisible()) {
        // Without a window manager nobody gives the focus back to the window
        // under a closed dialog: it goes to no window at all, and the next
        // keys are lost.
        before->activateWindow();
        // The window's remembered focus is what activation restores; say it
        // again in case the dialog's own nested windows moved it.
        if (focus && focus->window() == before)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return form->result();
}
