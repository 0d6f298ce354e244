#include "app/dialogs/modal_form.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

int execModal(QDialog *form)
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    form->exec();
    // Quitting the application ends the modal loop without closing the form.
    if (form->isVisible())
        form->done(mrCancel);
    if (before && before != form && before->isVisible())
        before->activateWindow();
    return form->result();
}

bool isEnterKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

QPoint centredPlace(const QRect &screen, const QSize &outer)
{
    // Integer halves, so an odd leftover pixel goes to the right and bottom.
    const int left = std::max(0, (screen.width() - outer.width()) / 2);
    const int top = std::max(0, (screen.height() - outer.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

QMargins frameBeforeShowing(QWidget *window)
{
    window->winId();
    return window->windowHandle()->frameMargins();
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole role)
{
    QPalette palette = memo->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, palette.brush(group, role));
    memo->setPalette(palette);
}
