// The About and Help windows are made when first asked for, not at start-up:
// the keys and menu items that open them work on a main window that made
// neither, make each once, and from then on show the same window.
#include <QtTest>

#include <QAction>

#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/uTavrelo.h"

namespace {

// Runs `open` and, once a modal window is up, records it and closes it with
// Esc. Returns the window that came up, or null.
QWidget *modalOpenedBy(const std::function<void()> &open)
{
    QPointer<QWidget> seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        seen = modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    probe.start(10);
    // A window that never closes fails the test rather than hang it.
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    open();
    return seen;
}

}  // namespace

class TestDialogsOnDemand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void madeOnFirstUse_data();
    void madeOnFirstUse();

private:
    TfrmGlav *window = nullptr;
};

// A main window as main() makes it: no About or Help window yet.
void TestDialogsOnDemand::init()
{
    window = new TfrmGlav;
    frmGlav = window;
    QCOMPARE(AboutCalc, nullptr);
    QCOMPARE(frmHelp, nullptr);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestDialogsOnDemand::cleanup()
{
    delete window;
    window = nullptr;
    frmGlav = nullptr;
    AboutCalc = nullptr;
    frmHelp = nullptr;
}

void TestDialogsOnDemand::madeOnFirstUse_data()
{
    QTest::addColumn<QString>("asked");   // "Help" or "About"
    QTest::addColumn<bool>("byKey");      // the function key, else the menu item
    QTest::addColumn<QString>("title");

    QTest::newRow("F1")          << "Help"  << true  << "О работе с калькулятором";
    QTest::newRow("Помощь")      << "Help"  << false << "О работе с калькулятором";
    QTest::newRow("F10")         << "About" << true  << "О калькуляторе НДС";
    QTest::newRow("О программе") << "About" << false << "О калькуляторе НДС";
}

void TestDialogsOnDemand::madeOnFirstUse()
{
    QFETCH(QString, asked);
    QFETCH(bool, byKey);
    QFETCH(QString, title);

    const bool help = asked == "Help";
    const auto ask = [&] {
        // A shortcut needs its window active, which it is again only some
        // time after a modal window closed.
        QTRY_VERIFY(window->isActiveWindow());
        if (byKey)
            QTest::keyClick(window, help ? Qt::Key_F1 : Qt::Key_F10);
        else
            (help ? window->ui.mnuHelp : window->ui.mnuAbout)->trigger();
    };

    QWidget *first = modalOpenedBy(ask);
    QVERIFY2(first, "no window came up");
    QCOMPARE(first->windowTitle(), title);
    QCOMPARE(first, help ? static_cast<QWidget *>(frmHelp) : static_cast<QWidget *>(AboutCalc));
    QCOMPARE(first->parentWidget(), window);
    QVERIFY(!first->isVisible());

    // Asked again, the same window comes up: it keeps its place and focus.
    QWidget *second = modalOpenedBy(ask);
    QCOMPARE(second, first);

    // Both windows exist now; each is made once.
    QVERIFY(AboutCalc && frmHelp);
    QCOMPARE(window->findChildren<TAboutCalc *>().size(), 1);
    QCOMPARE(window->findChildren<TfrmHelp *>().size(), 1);
}

QTEST_MAIN(TestDialogsOnDemand)
#include "tst_dialogs_on_demand.moc"
