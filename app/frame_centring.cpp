#include "app/frame_centring.h"

#include "calc/window_layout.h"

#include <QBasicTimer>
#include <QEvent>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

QPoint centredPlace(const QRect &screen, const QSize &outer)
{
    const calc::ui::Point place = calc::ui::CentredPlace({screen.x(), screen.y(), screen.width(), screen.height()},
                                                         outer.width(), outer.height());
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
