#include "app/dialogs/modal_form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

namespace {

// Waits on a window for the first news of its frame, centres it once by it,
// and goes.
class FrameCentring : public QObject {
public:
    FrameCentring(QWidget *window, const QRect &screen) : QObject(window), window_(window), screen_(screen)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window_)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Show && type != QEvent::WindowActivate)
            return false;
        const QSize outer = window_->frameGeometry().size();
        const bool framed = outer != window_->size();
        // A window first activated without a frame has none: no window
        // manager, or one that draws no frames.
        if (framed || type == QEvent::WindowActivate) {
            window_->removeEventFilter(this);
            deleteLater();
            const QPoint place = centredPlace(screen_, outer);
            const QRect frame = window_->frameGeometry();
            // Placed by its inner area: window managers take a move of a
            // window on screen as a move of its inner area, whatever gravity
            // Qt says it is meant for.
            if (framed && frame.topLeft() != place)
                window_->setGeometry(QRect(window_->geometry().topLeft() - frame.topLeft() + place, window_->size()));
        }
        return false;
    }

private:
    QWidget *window_;
    QRect screen_;
};

}  // namespace

void centreByFrame(QWidget *window, const QRect &screen)
{
    window->move(centredPlace(screen, window->size().grownBy(frameBeforeShowing(window))));
    if (!window->isVisible() && window->size() == window->frameGeometry().size())
        new FrameCentring(window, screen);
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole role)
{
    QPalette palette = memo->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, palette.brush(group, role));
    memo->setPalette(palette);
}
