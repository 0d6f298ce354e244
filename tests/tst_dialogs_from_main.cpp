// The About and Help windows as the main window opens them: its menu items
// and function keys, made on first use and the same window from then on,
// and a main window that takes no input while either is up and is as it
// was once it is gone.
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

#include "app/modal_form.h"
#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/uTavrelo.h"
#include "tests/gui_fixture.h"

using guitest::ModalRun;
using guitest::Window;

class TestDialogsFromMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItems();
    void functionKeysOpenWindows_data();
    void functionKeysOpenWindows();
    void modifiedFunctionKeysOpenNothing_data();
    void modifiedFunctionKeysOpenNothing();
    void madeOnFirstUse_data();
    void madeOnFirstUse();
    void mainWindowDeafWhileUp_data();
    void mainWindowDeafWhileUp();
    void mainWindowUnchangedAfterClose_data();
    void mainWindowUnchangedAfterClose();

private:
    std::optional<guitest::Windows> windows;
    const guitest::MainControls *ui = nullptr;
};

// New windows for each test, as the program starts: no About or Help
// window until one is asked for.
void TestDialogsFromMain::init()
{
    windows.emplace();
    ui = &windows->ui;
    QVERIFY(ui->complete());
    QVERIFY(windows->show());
    QCOMPARE(windows->main()->aboutCalc(), nullptr);
    QCOMPARE(windows->main()->frmHelp(), nullptr);
}

void TestDialogsFromMain::cleanup()
{
    ui = nullptr;
    windows.reset();
}

void TestDialogsFromMain::menuItems()
{
    QCOMPARE(ui->mnuSpravka->title(), QString("Справка"));
    QCOMPARE(ui->mnuSpravka->actions(), (QList<QAction *>{ui->mnuHelp, ui->mnuAbout}));
    QCOMPARE(ui->mnuHelp->text(), QString("Помощь"));
    QCOMPARE(ui->mnuAbout->text(), QString("О программе"));
    // The drop-down writes the shortcut's name in its right-hand column.
    QCOMPARE(ui->mnuHelp->shortcut().toString(QKeySequence::NativeText), QString("F1"));
    QCOMPARE(ui->mnuAbout->shortcut().toString(QKeySequence::NativeText), QString("F10"));
}

void TestDialogsFromMain::functionKeysOpenWindows_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");  // that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<Window>("window");

    QTest::newRow("F1 from the amount field")  << "edtSumma"     << int(Qt::Key_F1)  << Window::Help;
    QTest::newRow("F10 from the amount field") << "edtSumma"     << int(Qt::Key_F10) << Window::About;
    QTest::newRow("F1 from the rate field")    << "edtStavka"    << int(Qt::Key_F1)  << Window::Help;
    QTest::newRow("F10 from a button")         << "btnNachislit" << int(Qt::Key_F10) << Window::About;
    QTest::newRow("F1 from a words box")       << "memSumprop"   << int(Qt::Key_F1)  << Window::Help;
    // clang-format on
}

void TestDialogsFromMain::functionKeysOpenWindows()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(Window, window);

    auto *focused = windows->main()->findChild<QWidget *>(control);
    focused->setFocus(Qt::OtherFocusReason);
    GUI_TRY_VERIFY(focused->hasFocus());

    const ModalRun run
        = guitest::runModal([&] { QTest::keyClick(focused, Qt::Key(key)); },
                            [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    QVERIFY(run.cameUp);
    QCOMPARE(run.window, windows->window(window));
    QCOMPARE(run.result, int(mrCancel));
    GUI_TRY_VERIFY(focused->hasFocus());
}

void TestDialogsFromMain::modifiedFunctionKeysOpenNothing_data()
{
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const auto &[key, name] : {std::pair{Qt::Key_F1, "F1"}, std::pair{Qt::Key_F10, "F10"}}) {
        QTest::addRow("Shift+%s", name) << int(key) << int(Qt::ShiftModifier);
        QTest::addRow("Ctrl+%s", name)  << int(key) << int(Qt::ControlModifier);
        QTest::addRow("Alt+%s", name)   << int(key) << int(Qt::AltModifier);
    }
    // clang-format on
}

void TestDialogsFromMain::modifiedFunctionKeysOpenNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    const ModalRun run
        = guitest::runModal([&] { QTest::keyClick(ui->edtSumma, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); });
    QVERIFY(!run.cameUp);
    // Nor is either window made.
    QCOMPARE(windows->main()->aboutCalc(), nullptr);
    QCOMPARE(windows->main()->frmHelp(), nullptr);
}

void TestDialogsFromMain::madeOnFirstUse_data()
{
    // clang-format off
    QTest::addColumn<Window>("asked");
    QTest::addColumn<bool>("byKey");  // the function key, else the menu item
    QTest::addColumn<QString>("title");

    QTest::newRow("F1")          << Window::Help  << true  << "О работе с калькулятором";
    QTest::newRow("Помощь")      << Window::Help  << false << "О работе с калькулятором";
    QTest::newRow("F10")         << Window::About << true  << "О калькуляторе НДС";
    QTest::newRow("О программе") << Window::About << false << "О калькуляторе НДС";
    // clang-format on
}

void TestDialogsFromMain::madeOnFirstUse()
{
    QFETCH(Window, asked);
    QFETCH(bool, byKey);
    QFETCH(QString, title);

    TfrmGlav *window = windows->main();
    const bool help = asked == Window::Help;
    const auto ask = [&] {
        // A shortcut needs its window active, which it is again only some
        // time after a modal window closed.
        GUI_TRY_VERIFY(window->isActiveWindow());
        if (byKey)
            QTest::keyClick(window, help ? Qt::Key_F1 : Qt::Key_F10);
        else
            (help ? ui->mnuHelp : ui->mnuAbout)->trigger();
    };
    const auto escape = [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };

    const ModalRun first = guitest::runModal(ask, escape);
    QVERIFY2(first.window, "no window came up");
    QCOMPARE(first.window->windowTitle(), title);
    QCOMPARE(first.window, windows->window(asked));
    QCOMPARE(first.window->parentWidget(), window);
    QVERIFY(!first.window->isVisible());

    // Asked again, the same window comes up: it keeps its place and focus.
    const ModalRun second = guitest::runModal(ask, escape);
    QCOMPARE(second.window, first.window);

    // Both windows exist now; each is made once.
    QVERIFY(window->aboutCalc() && window->frmHelp());
    QCOMPARE(window->findChildren<TAboutCalc *>().size(), 1);
    QCOMPARE(window->findChildren<TfrmHelp *>().size(), 1);
}

void TestDialogsFromMain::mainWindowDeafWhileUp_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const auto &[shown, name] : {std::pair{Window::About, "About"}, std::pair{Window::Help, "Help"}}) {
        QTest::addRow("%s up: F1", name)     << shown << int(Qt::Key_F1)  << int(Qt::NoModifier);
        QTest::addRow("%s up: F10", name)    << shown << int(Qt::Key_F10) << int(Qt::NoModifier);
        QTest::addRow("%s up: Ctrl+Q", name) << shown << int(Qt::Key_Q)   << int(Qt::ControlModifier);
        QTest::addRow("%s up: Alt+C", name)  << shown << int(Qt::Key_C)   << int(Qt::AltModifier);
    }
    // clang-format on
}

// While a window is up, neither the keys typed into it nor those that the
// window system hands to the main window run a menu command, and the main
// window's buttons take no click.
void TestDialogsFromMain::mainWindowDeafWhileUp()
{
    QFETCH(Window, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    TfrmGlav *main = windows->main();
    // The commands only count here; Exit would end the test program.
    QList<QSignalSpy *> commands;
    for (QAction *item : {ui->mnuVyhod, ui->mnuHelp, ui->mnuAbout}) {
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        commands << new QSignalSpy(item, &QAction::triggered);
    }
    auto cleanup = qScopeGuard([&] { qDeleteAll(commands); });
    ui->edtSumma->setText("1000");
    ui->edtStavka->setText("20");
    const QStringList before = ui->panel();
    // A click as the window system delivers it, where modality applies.
    const auto clickExtract = [this, main] {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          ui->btnVydelit->mapTo(main, ui->btnVydelit->rect().center()));
    };

    bool stayedUp = false;
    const ModalRun run = windows->showModal(window, [&](QWidget *shown) {
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        QTest::keyClick(main->windowHandle(), Qt::Key(key), mods);
        clickExtract();
        stayedUp = QApplication::activeModalWidget() == shown;
    });
    QVERIFY(run.cameUp);
    QVERIFY(stayedUp);
    for (const QSignalSpy *spy : std::as_const(commands))
        QCOMPARE(spy->size(), 0);
    QCOMPARE(ui->panel(), before);

    // The same click reaches the button once the window is gone.
    clickExtract();
    QVERIFY(ui->panel() != before);
}

void TestDialogsFromMain::mainWindowUnchangedAfterClose_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");  // that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("closeKey");

    QTest::newRow("About from the rate field, Esc")  << "edtStavka"    << int(Qt::Key_F10) << int(Qt::Key_Escape);
    QTest::newRow("About from a button, Enter")      << "btnNachislit" << int(Qt::Key_F10) << int(Qt::Key_Return);
    QTest::newRow("Help from the amount field, Esc") << "edtSumma"     << int(Qt::Key_F1)  << int(Qt::Key_Escape);
    QTest::newRow("Help from a words box, Esc")      << "memPropNDS"   << int(Qt::Key_F1)  << int(Qt::Key_Escape);
    // clang-format on
}

void TestDialogsFromMain::mainWindowUnchangedAfterClose()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, closeKey);

    QTest::keyClicks(ui->edtSumma, "1234");
    QTest::keyClicks(ui->edtStavka, "18");
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    const QStringList results = ui->panel();
    QVERIFY(!results.first().isEmpty());

    auto *focused = windows->main()->findChild<QWidget *>(control);
    focused->setFocus(Qt::OtherFocusReason);
    GUI_TRY_VERIFY(focused->hasFocus());
    const ModalRun run
        = guitest::runModal([&] { QTest::keyClick(focused, Qt::Key(key)); },
                            [closeKey](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey)); });
    QVERIFY(run.cameUp);
    QCOMPARE(run.window, windows->window(key == Qt::Key_F1 ? Window::Help : Window::About));
    QVERIFY(run.result != mrNone);
    GUI_TRY_VERIFY(focused->hasFocus());
    QCOMPARE(ui->edtSumma->text(), QString("1234"));
    QCOMPARE(ui->edtStavka->text(), QString("18"));
    QCOMPARE(ui->panel(), results);
}

QTEST_MAIN(TestDialogsFromMain)
#include "tst_dialogs_from_main.moc"
