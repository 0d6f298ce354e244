// What the tests that drive the program's windows share: the windows made,
// shown and torn down as the program does it, the main window's controls
// looked up by their object names, and one way to act while a modal window
// is up.
#pragma once

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TfrmGlav;

namespace guitest {

// How long a test waits for an event of its windows (a window active, the
// focus moved, a window up), which normally takes a fraction of a second. A
// wait ends once its event is seen, so the deadline costs time only when
// something is already wrong: it is set for a slow machine whose cores other
// builds keep busy (30 s), and TAVRELO_TEST_TIMEOUT_SCALE stretches it.
int waitMs();

// QTRY_VERIFY and QTRY_COMPARE with that deadline instead of Qt's 5 s.
#define GUI_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, guitest::waitMs())
#define GUI_TRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, guitest::waitMs())

// The window a test looks at.
enum class Window { Main, About, Help };

// "main", "About" or "Help", for messages and file names.
QString windowName(Window which);

// A test's data: a column `column` of Window and one row a window, named
// "main window", "About" and "Help".
void addRowPerWindow(const char *column);

// The main window's controls, each found by its object name, so that the
// tests name a control as the window's layout names it and follow it when
// it moves.
struct MainControls {
    explicit MainControls(const TfrmGlav *window);

    // Every control below was found, each of its class.
    bool complete() const;

    // The panel as the user reads it: the VAT, the caption and the second
    // amount, the caption of the second amount's words, then the words boxes
    // of the VAT, the second amount and the entered amount.
    QStringList panel() const;

    QWidget *centralwidget;
    QMenuBar *MainMenu1;
    QMenu *mnuSpravka;
    QAction *mnuVyhod;
    QAction *mnuHelp;
    QAction *mnuAbout;
    QLineEdit *edtSumma;
    QLineEdit *edtStavka;
    QPushButton *btnVydelit;
    QPushButton *btnNachislit;
    QFrame *pnlRez;
    QLabel *lblSumNDS;
    QLabel *Label2;
    QLabel *lblbezNDS;
    QLabel *Label4;
    QPlainTextEdit *memSumprop;
    QPlainTextEdit *memPropUnNDS;
    QPlainTextEdit *memPropNDS;
};

// What came up while `open` ran in runModal(), and how it ended.
struct ModalRun {
    bool cameUp = false;       // a modal window or popup came up at all
    QPointer<QWidget> window;  // that window, for as long as it lives
    int result = -1;           // a dialog's result once it was gone:
                               // 0 (mrNone) if `whileUp` left it up
};

// Runs `open`, which is to bring up a modal window or a popup menu and
// return once it is gone. As soon as the window is up, active and has the
// focus inside it (a menu: once it is up), runs `whileUp` with it, and ends
// it if `whileUp` left it up (a dialog by done(0), a menu by close()). `whileUp` only acts and records: a failed check inside it fails
// the test but does not stop it. A window that never becomes active fails
// the test, and so does one still up seconds after `whileUp` (a key that
// failed to close it, a second window): it is ended with -1 rather than
// left to hang the test.
ModalRun runModal(const std::function<void()> &open, const std::function<void(QWidget *modal)> &whileUp = {});

// The program's windows for one test, made as main() makes them: the main
// window; the About and Help windows only once asked for, by makeDialogs()
// as the menu commands make them. Destroying it destroys every window, so
// that the next test starts as the program does.
class Windows {
public:
    // Makes the main window in the Russian regional format, whose decimal
    // comma the window reads when it is made: the numbers the tests type
    // and read are written with it.
    Windows();
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // Places the main window at the desktop's centre and shows it as main()
    // does, activates it as a window manager would, then waits until it is
    // active with the focus in the amount field, where the program puts it.
    // False if it never gets there.
    [[nodiscard]] bool show();

    // TfrmGlav::makeDialogs(): the About and Help windows, made once.
    void makeDialogs();

    TfrmGlav *main() const { return main_.get(); }

    // The main window, or its About or Help window (null before they are made).
    QWidget *window(Window which) const;
    // The About or Help window; null for the main window or before they are made.
    QDialog *dialog(Window which) const;

    // The About or Help window shown as its menu command shows it (made
    // first if need be), through runModal(); the run's result is what its
    // showModal() returned. Another window coming up fails the test.
    ModalRun showModal(Window which, const std::function<void(QWidget *modal)> &whileUp = {});

private:
    std::unique_ptr<TfrmGlav> main_;

public:
    // The main window's controls; made after the window, hence here.
    const MainControls ui;
};

}  // namespace guitest

Q_DECLARE_METATYPE(guitest::Window)
