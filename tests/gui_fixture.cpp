#include "tests/gui_fixture.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/uTavrelo.h"

namespace guitest {

namespace {

template <typename T>
T *named(const TfrmGlav *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

// The main window as main() makes it.
std::unique_ptr<TfrmGlav> makeMainWindow()
{
    qputenv("LC_ALL", "ru_RU.UTF-8");
    return std::make_unique<TfrmGlav>();
}

// What is up over the windows: a popup menu, else a modal window.
QWidget *upNow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

QString describe(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

}  // namespace

int waitMs()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("TAVRELO_TEST_TIMEOUT_SCALE").toDouble(&ok);
    return static_cast<int>(30000 * (ok && scale > 0 ? scale : 1));
}

QString windowName(Window which)
{
    switch (which) {
    case Window::Main:
        return QStringLiteral("main");
    case Window::About:
        return QStringLiteral("About");
    case Window::Help:
        return QStringLiteral("Help");
    }
    return {};
}

void addRowPerWindow(const char *column)
{
    QTest::addColumn<Window>(column);
    QTest::newRow("main window") << Window::Main;
    QTest::newRow("About") << Window::About;
    QTest::newRow("Help") << Window::Help;
}

MainControls::MainControls(const TfrmGlav *window)
    : centralwidget(named<QWidget>(window, "centralwidget")),
      MainMenu1(named<QMenuBar>(window, "MainMenu1")),
      mnuSpravka(named<QMenu>(window, "mnuSpravka")),
      mnuVyhod(named<QAction>(window, "mnuVyhod")),
      mnuHelp(named<QAction>(window, "mnuHelp")),
      mnuAbout(named<QAction>(window, "mnuAbout")),
      edtSumma(named<QLineEdit>(window, "edtSumma")),
      edtStavka(named<QLineEdit>(window, "edtStavka")),
      btnVydelit(named<QPushButton>(window, "btnVydelit")),
      btnNachislit(named<QPushButton>(window, "btnNachislit")),
      pnlRez(named<QFrame>(window, "pnlRez")),
      lblSumNDS(named<QLabel>(window, "lblSumNDS")),
      Label2(named<QLabel>(window, "Label2")),
      lblbezNDS(named<QLabel>(window, "lblbezNDS")),
      Label4(named<QLabel>(window, "Label4")),
      memSumprop(named<QPlainTextEdit>(window, "memSumprop")),
      memPropUnNDS(named<QPlainTextEdit>(window, "memPropUnNDS")),
      memPropNDS(named<QPlainTextEdit>(window, "memPropNDS"))
{}

bool MainControls::complete() const
{
    const QObject *all[]
        = {centralwidget, MainMenu1, mnuSpravka, mnuVyhod, mnuHelp,   mnuAbout, edtSumma,   edtStavka,    btnVydelit,
           btnNachislit,  pnlRez,    lblSumNDS,  Label2,   lblbezNDS, Label4,   memSumprop, memPropUnNDS, memPropNDS};
    return std::all_of(std::begin(all), std::end(all), [](const QObject *control) { return control; });
}

QStringList MainControls::panel() const
{
    return {lblSumNDS->text(),         Label2->text(),
            lblbezNDS->text(),         Label4->text(),
            memPropNDS->toPlainText(), memPropUnNDS->toPlainText(),
            memSumprop->toPlainText()};
}

ModalRun runModal(const std::function<void()> &open, const std::function<void(QWidget *modal)> &whileUp)
{
    ModalRun run;
    bool handling = false;  // with the window up: waiting for it, or in `whileUp`
    QTimer rescue;
    rescue.setSingleShot(true);
    // How long a window may stay up that nobody handles: one that `whileUp`
    // is done with and that did not close, or a second one.
    rescue.setInterval(waitMs());
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (handling) {
            rescue.start();
            return;
        }
        QWidget *modal = upNow();
        if (!modal)
            return;
        QTest::qVerify(false, "window closed", qPrintable(describe(modal) + " was still up; ended with -1"), __FILE__,
                       __LINE__);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(-1);
        else
            modal->close();
        // A window under it is ended in turn.
        rescue.start();
    });

    // Polled rather than fired once: `open` may wait for its own conditions
    // before it brings the window up.
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget *modal = upNow();
        if (!modal || !modal->isVisible())
            return;
        probe.stop();
        handling = true;
        run.cameUp = true;
        run.window = modal;
        // A popup menu takes the keys by grabbing them, and never becomes
        // the active window. Not qWaitForWindowActive: a window counts as
        // active already while its parent still has the focus.
        const bool popup = modal == QApplication::activePopupWidget();
        const auto holdsTheFocus = [modal] {
            return QApplication::activeWindow() == modal && QApplication::focusWidget()
                && QApplication::focusWidget()->window() == modal;
        };
        const bool active = popup || QTest::qWaitFor(holdsTheFocus, waitMs());
        QTest::qVerify(active, "active", qPrintable(describe(modal) + " came up but never took the focus"), __FILE__,
                       __LINE__);
        if (active && whileUp)
            whileUp(modal);
        if (run.window && run.window->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(0);
            else
                modal->close();
        }
        handling = false;
        rescue.start();
    });

    probe.start();
    rescue.start();
    open();
    if (auto *dialog = qobject_cast<QDialog *>(run.window.data()))
        run.result = dialog->result();
    return run;
}

Windows::Windows() : main_(makeMainWindow()), ui(main_.get()) {}

Windows::~Windows()
{
    // The dialogs are the main window's children and go with it.
    main_.reset();
}

bool Windows::show()
{
    main_->placeAtDesktopCentre();
    main_->show();
    // What a window manager does for a new window; without one (Xvfb) the
    // window would never be active.
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_.get(), waitMs()))
        return false;
    return QTest::qWaitFor([this] { return ui.edtSumma && ui.edtSumma->hasFocus(); }, waitMs());
}

void Windows::makeDialogs() { main_->makeDialogs(); }

QWidget *Windows::window(Window which) const
{
    if (which == Window::Main)
        return main_.get();
    return dialog(which);
}

QDialog *Windows::dialog(Window which) const
{
    switch (which) {
    case Window::About:
        return main_->aboutCalc();
    case Window::Help:
        return main_->frmHelp();
    case Window::Main:
        break;
    }
    return nullptr;
}

ModalRun Windows::showModal(Window which, const std::function<void(QWidget *modal)> &whileUp)
{
    makeDialogs();
    int returned = -1;
    ModalRun run = runModal(
        [&] {
            if (which == Window::About)
                returned = main_->aboutCalc()->showModal();
            else if (which == Window::Help)
                returned = main_->frmHelp()->showModal();
        },
        whileUp);
    QTest::qVerify(run.window == window(which), "run.window == window(which)", "another window came up", __FILE__,
                   __LINE__);
    run.result = returned;
    return run;
}

}  // namespace guitest
