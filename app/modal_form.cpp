#include "app/modal_form.h"

#include "calc/colours.h"
#include "calc/window_layout.h"

#include <QApplication>
#include <QBasicTimer>
#include <QDialog>
#include <QEvent>
#include <QTimerEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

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

bool isEnterKey(const QKeyEvent &key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

QPoint centredPlace(const QRect &screen, const QSize &outer)
{
    const calc::ui::Point place
        = calc::ui::CentredPlace({screen.x(), screen.y(), screen.width(), screen.height()}, outer.width(), outer.height());
    return {place.x, place.y};
}

QMargins frameBeforeShowing(QWidget *window)
{
    window->winId();
    return window->windowHandle()->frameMargins();
}

namespace {

// Waits on a window for the first news of its frame, centres it once by it,
// and goes. The news has no event of its own: a window manager reparents the
// window and sets its frame extents in steps that may come before or after
// the window is shown and activated, so the frame is looked at on each of
// the window's moves, showings and activations, and every few milliseconds
// for a while after the first showing. A window with no frame by then has
// none (no window manager, or one that draws no frames).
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
        switch (event->type()) {
        case QEvent::Show:
            if (!poll_.isActive()) {
                polls_ = 0;
                poll_.start(kPollMs, this);
            }
            look();
            break;
        case QEvent::Move:
        case QEvent::WindowActivate:
            look();
            break;
        default:
            break;
        }
        return false;
    }

    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != poll_.timerId())
            return;
        if (++polls_ * kPollMs >= kWaitMs) {
            done();
            return;
        }
        look();
    }

private:
    static constexpr int kPollMs = 20;
    static constexpr int kWaitMs = 3000;

    void look()
    {
        const QMargins frame = window_->windowHandle()->frameMargins();
        if (frame.isNull())
            return;
        // From the frame's widths alone: the window's own idea of where it
        // stands may still be the one from before the window manager took it.
        const QPoint place = centredPlace(screen_, window_->size().grownBy(frame));
        // Placed by its inner area: window managers take a move of a window
        // on screen as a move of its inner area, whatever gravity Qt says it
        // is meant for.
        window_->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window_->size()));
        done();
    }

    void done()
    {
        poll_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget *window_;
    QRect screen_;
    QBasicTimer poll_;
    int polls_ = 0;
};

}  // namespace

void centreByFrame(QWidget *window, const QRect &screen)
{
    window->move(centredPlace(screen, window->size().grownBy(frameBeforeShowing(window))));
    if (!window->isVisible() && window->size() == window->frameGeometry().size())
        new FrameCentring(window, screen);
}

namespace {

calc::ui::Rgb rgbOf(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

template <typename TextColour>
void paintMemo(QPlainTextEdit *memo, QPalette::ColorRole background, TextColour text)
{
    QPalette palette = memo->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor page = palette.color(group, background);
        palette.setBrush(group, QPalette::Base, palette.brush(group, background));
        palette.setColor(group, QPalette::Text, readableOn(page, text(palette, group)));
    }
    memo->setPalette(palette);
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b) { return calc::ui::ContrastRatio(rgbOf(a), rgbOf(b)); }

QColor readableOn(const QColor &background, const QColor &wanted)
{
    if (calc::ui::ContrastRatio(rgbOf(background), rgbOf(wanted)) >= calc::ui::kReadableContrast)
        return wanted;
    const calc::ui::Rgb c = calc::ui::ReadableOn(rgbOf(background), rgbOf(wanted));
    return QColor(c.r, c.g, c.b);
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, QPalette::ColorRole text)
{
    paintMemo(memo, background,
              [text](const QPalette &palette, QPalette::ColorGroup group) { return palette.color(group, text); });
}

void paintMemoIn(QPlainTextEdit *memo, QPalette::ColorRole background, const QColor &text)
{
    paintMemo(memo, background, [text](const QPalette &, QPalette::ColorGroup) { return text; });
}
