// What a screen reader finds in the windows: Qt's accessibility tree, the
// one the AT-SPI bridge hands to Orca, walked from each window down, and the
// focus and name-change events the bridge would pass on.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

#include "app/uTavrelo.h"
#include "tests/gui_fixture.h"

using guitest::Window;

namespace {

// The events the accessibility layer sent since the last clear(), in order.
QList<QPair<QAccessible::Event, QPointer<QObject>>> sent;

void recordEvent(QAccessibleEvent *event) { sent.append({event->type(), event->object()}); }

// Every interface under `node`, `node` itself first, depth first, as the
// bridge walks the tree.
void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &into)
{
    into.append(node);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i))
            collect(child, into);
    }
}

QAccessibleInterface *accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

QString nameOf(QObject *object) { return accessible(object)->text(QAccessible::Name); }

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyFocusableControlIsNamed_data();
    void everyFocusableControlIsNamed();
    void controls_data();
    void controls();
    void tabOrderAsAnnounced_data();
    void tabOrderAsAnnounced();
    void resultsAnnouncedAsText_data();
    void resultsAnnouncedAsText();

private:
    QWidget *shownWindow(Window which);

    std::optional<guitest::Windows> windows;
};

void TestAccessibility::initTestCase()
{
    // The widgets send focus events only while the bridge is up.
    GUI_TRY_VERIFY(QAccessible::isActive());
    // Takes the events where the AT-SPI bridge would take them.
    QAccessible::installUpdateHandler(recordEvent);
}

void TestAccessibility::init()
{
    windows.emplace();
    QVERIFY(windows->ui.complete());
    sent.clear();
}

void TestAccessibility::cleanup() { windows.reset(); }

// The window on screen and active, as a screen reader meets it; null if it
// never got there. The main window is shown as the program shows it, a
// dialog made as its menu command makes it and shown without a modal loop:
// its tree and focus chain are the same either way.
QWidget *TestAccessibility::shownWindow(Window which)
{
    if (!windows->show())
        return nullptr;
    if (which == Window::Main)
        return windows->main();
    windows->makeDialogs();
    QWidget *shown = windows->window(which);
    shown->show();
    shown->activateWindow();
    return QTest::qWaitForWindowActive(shown, guitest::waitMs()) ? shown : nullptr;
}

void TestAccessibility::everyFocusableControlIsNamed_data()
{
    // clang-format off
    guitest::addRowPerWindow("which");
    // clang-format on
}

// Each control that takes the focus is in the tree, is focusable there and
// has a name to be read out; and the tree holds no focusable thing that the
// window does not.
void TestAccessibility::everyFocusableControlIsNamed()
{
    QFETCH(Window, which);
    QWidget *shown = shownWindow(which);
    QVERIFY(shown);

    QList<QAccessibleInterface *> nodes;
    collect(accessible(shown), nodes);
    QSet<QObject *> focusableInTree;
    QStringList unnamed;
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        if (!node->state().focusable || node->state().invisible || node->object() == shown)
            continue;
        focusableInTree.insert(node->object());
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << node->object()->objectName();
    }
    QCOMPARE(unnamed, QStringList());

    QSet<QObject *> focusableWidgets;
    for (QWidget *child : shown->findChildren<QWidget *>()) {
        if (child->isVisibleTo(shown) && child->focusPolicy() != Qt::NoFocus && child->isEnabled()
            && !child->focusProxy())
            focusableWidgets.insert(child);
    }
    QVERIFY(!focusableWidgets.isEmpty());
    QCOMPARE(focusableInTree, focusableWidgets);
}

void TestAccessibility::controls_data()
{
    // clang-format off
    QTest::addColumn<Window>("which");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");  // a description tells what it is for

    QTest::newRow("amount field")       << Window::Main  << "edtSumma"     << QAccessible::EditableText << "Сумма, руб."            << true;
    QTest::newRow("rate field")         << Window::Main  << "edtStavka"    << QAccessible::EditableText << "Ставка НДС, %"          << true;
    QTest::newRow("Выделить НДС")       << Window::Main  << "btnVydelit"   << QAccessible::Button       << "Выделить НДС"           << true;
    QTest::newRow("Начислить НДС")      << Window::Main  << "btnNachislit" << QAccessible::Button       << "Начислить НДС"          << true;
    QTest::newRow("amount in words")    << Window::Main  << "memSumprop"   << QAccessible::EditableText << "Сумма прописью"         << true;
    QTest::newRow("second in words")    << Window::Main  << "memPropUnNDS" << QAccessible::EditableText << "Сумма без НДС прописью" << true;
    QTest::newRow("VAT in words")       << Window::Main  << "memPropNDS"   << QAccessible::EditableText << "Сумма НДС прописью"     << true;
    QTest::newRow("result panel")       << Window::Main  << "pnlRez"       << QAccessible::Border       << "Результат"              << false;
    QTest::newRow("About: description") << Window::About << "Memcomment"   << QAccessible::EditableText << "О программе"            << true;
    QTest::newRow("About: picture")     << Window::About << "ProgramIcon"  << QAccessible::Graphic      << "Эмблема калькулятора НДС" << false;
    QTest::newRow("About: OK")          << Window::About << "OKButton"     << QAccessible::Button       << "OK"                     << true;
    QTest::newRow("Help: text")         << Window::Help  << "Memo1"        << QAccessible::EditableText << "Справка"                << true;
    QTest::newRow("Help: OK")           << Window::Help  << "Button1"      << QAccessible::Button       << "OK"                     << true;
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(Window, which);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, described);

    QWidget *shown = shownWindow(which);
    QVERIFY(shown);
    auto *widget = shown->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *node = accessible(widget);
    QCOMPARE(node->role(), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(!node->text(QAccessible::Description).isEmpty(), described);
    // Reached from the window through its parents, as the bridge reaches it.
    QAccessibleInterface *up = node;
    while (up && up->object() != shown)
        up = up->parent();
    QVERIFY(up);
}

void TestAccessibility::tabOrderAsAnnounced_data()
{
    // clang-format off
    QTest::addColumn<Window>("which");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("announced");  // from `first` on, a Tab before each next

    QTest::newRow("main window") << Window::Main << "edtSumma"
        << QStringList{"Сумма, руб.", "Ставка НДС, %", "Выделить НДС", "Начислить НДС", "Сумма прописью",
                       "Сумма без НДС прописью", "Сумма НДС прописью", "Сумма, руб."};
    // The memo takes the focus by mouse only: OK is the one tab stop.
    QTest::newRow("About") << Window::About << "OKButton" << QStringList{"OK", "OK"};
    QTest::newRow("Help")  << Window::Help  << "Memo1"    << QStringList{"Справка", "OK", "Справка"};
    // clang-format on
}

// What the screen reader says while the user tabs through the window: each
// focus change reaches it as a Focus event on the control that took the
// focus, in the order the window defines.
void TestAccessibility::tabOrderAsAnnounced()
{
    QFETCH(Window, which);
    QFETCH(QString, first);
    QFETCH(QStringList, announced);

    QWidget *shown = shownWindow(which);
    QVERIFY(shown);
    auto *start = shown->findChild<QWidget *>(first);
    start->setFocus(Qt::TabFocusReason);
    GUI_TRY_VERIFY(start->hasFocus());

    QStringList heard;
    for (int i = 0; i < announced.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QObject *lastFocus = nullptr;
        for (const auto &[type, object] : std::as_const(sent)) {
            if (type == QAccessible::Focus)
                lastFocus = object;
        }
        QVERIFY2(lastFocus, "no Focus event reached the screen reader");
        QCOMPARE(lastFocus, QApplication::focusWidget());
        heard << nameOf(lastFocus);
    }
    QCOMPARE(heard, announced);
}

void TestAccessibility::resultsAnnouncedAsText_data()
{
    // clang-format off
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");  // of the second amount

    QTest::newRow("Выделить НДС")  << "btnVydelit"   << "Сумма без НДС";
    QTest::newRow("Начислить НДС") << "btnNachislit" << "Сумма с НДС";
    // clang-format on
}

// A command pressed the way a screen reader presses it, through the
// button's accessible action: the result labels change their text, which is
// what is read out for them, and the second amount is described by the
// caption the eye reads beside it.
void TestAccessibility::resultsAnnouncedAsText()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);

    QVERIFY(shownWindow(Window::Main));
    const guitest::MainControls &ui = windows->ui;
    // The other command first, so that the captions must change.
    const bool extract = button == "btnVydelit";
    for (QPushButton *press :
         {extract ? ui.btnNachislit : ui.btnVydelit, windows->main()->findChild<QPushButton *>(button)}) {
        ui.edtSumma->setFocus(Qt::TabFocusReason);
        ui.edtSumma->clear();
        QTest::keyClicks(ui.edtSumma, "1000");
        ui.edtStavka->clear();
        QTest::keyClicks(ui.edtStavka, "20");
        sent.clear();
        QAccessibleActionInterface *actions = accessible(press)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The button shows itself pressed for a moment, then clicks.
        QSignalSpy clicked(press, &QPushButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(clicked.wait());
    }

    for (QLabel *result : {ui.lblSumNDS, ui.lblbezNDS}) {
        QVERIFY(!result->text().isEmpty());
        QAccessibleInterface *node = accessible(result);
        QCOMPARE(node->role(), QAccessible::StaticText);
        QCOMPARE(node->text(QAccessible::Name), result->text());
        const bool announced = std::any_of(sent.cbegin(), sent.cend(), [result](const auto &event) {
            return event.first == QAccessible::NameChanged && event.second == result;
        });
        QVERIFY2(announced, qPrintable(result->objectName() + " changed silently"));
    }
    QCOMPARE(accessible(ui.lblbezNDS)->text(QAccessible::Description), caption + ", руб.");
    QCOMPARE(nameOf(ui.memPropUnNDS), caption + " прописью");

    // The words are there to be read, through the text interface.
    for (QPlainTextEdit *memo : {ui.memSumprop, ui.memPropUnNDS, ui.memPropNDS}) {
        QAccessibleTextInterface *text = accessible(memo)->textInterface();
        QVERIFY(text);
        QVERIFY(!memo->toPlainText().isEmpty());
        QCOMPARE(text->text(0, text->characterCount()), memo->toPlainText());
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
