// The About and Help windows themselves: what they say, where their
// controls sit, how each way of closing them ends, where they appear and
// what they keep between showings.
#include <QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/modal_form.h"
#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "calc/window_layout.h"
#include "tests/gui_fixture.h"

using guitest::ModalRun;
using guitest::Window;

namespace {

// Where a click on `control` lands: a memo takes the mouse in its viewport.
QWidget *surface(QWidget *control)
{
    // The viewport is a child widget covering the inside of a scroll area. Keys are a different
    // matter: they go to the control itself, so closing() passes its target to simulate() as it
    // is.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        return area->viewport();
    return control;
}

}  // namespace

// Tests that need a dialog on screen hand showModal() a callback that runs while the dialog is up.
// The callback mostly stores what it sees in locals, and the checks follow once showModal() is
// back: a failing QCOMPARE or QVERIFY returns from the function it stands in, so inside the lambda
// it would end the lambda and let the test run on. Tests of fixed properties read the dialogs
// without showing them.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frames_data();
    void frames();
    void texts_data();
    void texts();
    void memoLines_data();
    void memoLines();
    void memosShowTheirWholeText_data();
    void memosShowTheirWholeText();
    void controlPlaces_data();
    void controlPlaces();
    void aboutShowsItsPicture();
    void aboutCaptionsFitBesideTheirValues_data();
    void aboutCaptionsFitBesideTheirValues();
    void closing_data();
    void closing();
    void tabStops_data();
    void tabStops();
    void focusKeptBetweenShowings_data();
    void focusKeptBetweenShowings();
    void aboutCentredOnceThenKept();
    void helpOpensAtItsPlace();
    void helpKeepsItsSizeAndState_data();
    void helpKeepsItsSizeAndState();

private:
    QWidget *windowOrControl(Window which, const QString &control) const;

    // Empty between tests: init() fills it and cleanup() destroys the windows again. QtTest calls
    // both around each data row too, so no focus, place or size carries over from row to row.
    std::optional<guitest::Windows> windows;
};

// New windows for each test, so that every test sees a first showing; the
// dialogs made as the menu commands make them.
void TestDialogs::init()
{
    windows.emplace();
    // The main window has to be up before the dialogs are made. If it fails to show, init()
    // returns here and QtTest skips the test function, which would otherwise find no dialogs.
    QVERIFY(windows->show());
    windows->makeDialogs();
}

void TestDialogs::cleanup() { windows.reset(); }

// The window `which` for no name, else its control of that name.
QWidget *TestDialogs::windowOrControl(Window which, const QString &control) const
{
    QWidget *window = windows->window(which);
    // findChild() searches the whole subtree, so controls nested in a panel are found too. A name
    // that does not exist gives null, which the callers must check.
    return control.isEmpty() ? window : window->findChild<QWidget *>(control);
}

void TestDialogs::frames_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("minMaxButtons");

    QTest::newRow("About: fixed dialog frame")   << Window::About << false << false;
    QTest::newRow("Help: sizeable with min/max") << Window::Help  << true  << true;
    // clang-format on
}

void TestDialogs::frames()
{
    QFETCH(Window, window);
    QFETCH(bool, resizable);
    QFETCH(bool, minMaxButtons);

    const QDialog *shown = windows->dialog(window);
    // Making a dialog must not show it; the frame is judged from its properties alone.
    QVERIFY(!shown->isVisible());
    // A fixed window has its minimum size equal to its maximum, so any difference between the two
    // means that the user can resize it.
    QCOMPARE(shown->minimumSize() != shown->maximumSize(), resizable);
    const Qt::WindowFlags flags = shown->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minMaxButtons);
    QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), minMaxButtons);
}

void TestDialogs::texts_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");  // empty: the window's caption
    QTest::addColumn<QString>("text");

    QTest::newRow("About caption")       << Window::About << ""            << "О калькуляторе НДС";
    QTest::newRow("Product Name")        << Window::About << "ProductName" << "Product Name";
    QTest::newRow("Version")             << Window::About << "Version"     << "Version";
    QTest::newRow("Copyright")           << Window::About << "Copyright"   << "Copyright";
    QTest::newRow("Comments")            << Window::About << "Comments"    << "Comments";
    QTest::newRow("product name")        << Window::About << "Label1"      << "Tavrelo";
    QTest::newRow("version number")      << Window::About << "Label2"      << "1.0.0";
    QTest::newRow("author and year")     << Window::About << "Label3"      << "© 2026 Tavrelo";
    QTest::newRow("About OK")            << Window::About << "OKButton"    << "OK";
    QTest::newRow("Help caption")        << Window::Help  << ""            << "О работе с калькулятором";
    QTest::newRow("Help OK")             << Window::Help  << "Button1"     << "OK";
    // clang-format on
}

void TestDialogs::texts()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(QString, text);

    const QWidget *shown = windowOrControl(window, control);
    QVERIFY(shown);
    // The control's type decides where its text is read. A row may name a window, a label or a
    // push button; another kind of control needs a branch of its own before the last one.
    if (shown->isWindow())
        QCOMPARE(shown->windowTitle(), text);
    else if (auto *label = qobject_cast<const QLabel *>(shown))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<const QPushButton *>(shown)->text(), text);
}

void TestDialogs::memoLines_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("lines");

    // The trailing blanks and the quote marks belong to the texts.
    QTest::newRow("About: Memcomment") << Window::About << "Memcomment" << QStringList{
        "Калькулятор НДС.",
        "Программа расчета НДС.",
        "Программа рассчитывает по введенной ",
        "сумме размер НДС и сумму с НДС и без НДС.",
        "Тоесть можно начислить НДС на введенную ",
        "сумму или из этой суммы выделить ",
        "значение НДС.",
    };
    // One string for each line of the memo, without the line break. A blank lost at the end of a
    // line makes the comparison in memoLines() fail.
    QTest::newRow("Help: Memo1") << Window::Help << "Memo1" << QStringList{
        "Этот калькулятор позволяет по введеной сумме вычислить НДС, ",
        "причем ставка НДС может быть любой (на случай изменения закона).",
        "Чтобы выделить НДС из введенной суммы нажимаем кнопку ",
        "\"ВЫДЕЛИТЬ НДС\" и читаем результат.",
        "Чтобы начислить НДС на введенную сумму, нажимаем кнопку ",
        "\"НАЧИСЛИТЬ НДС\".",
        "Программа выдает результат как в цифровом виде, так и прописью.",
        "Значение прописью можно скопировать в буфер и вставить в другой документ.",
    };
    // clang-format on
}

void TestDialogs::memoLines()
{
    QFETCH(Window, window);
    QFETCH(QString, memo);
    QFETCH(QStringList, lines);

    const auto *shown = windows->dialog(window)->findChild<QPlainTextEdit *>(memo);
    QVERIFY(shown->isReadOnly());
    // split() keeps empty parts, so a line break too many at the end of the text would add an
    // empty string to the list and fail here.
    QCOMPARE(shown->toPlainText().split('\n'), lines);
    // Read-only, yet the text is the user's to select and copy.
    QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestDialogs::memosShowTheirWholeText_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("memo");

    QTest::newRow("About: Memcomment") << Window::About << "Memcomment";
    QTest::newRow("Help: Memo1")       << Window::Help  << "Memo1";
    // clang-format on
}

// The memos have no scroll bars: each line must fit the memo's width without
// wrapping, and all of them its height, in the fonts the program uses.
void TestDialogs::memosShowTheirWholeText()
{
    QFETCH(Window, window);
    QFETCH(QString, memo);

    const auto *shown = windows->dialog(window)->findChild<QPlainTextEdit *>(memo);
    QStringList wrapped;
    qreal textHeight = 0;
    int room = 0;
    // Measured while the dialog is up, since wrapping depends on the width the viewport has on
    // screen.
    windows->showModal(window, [&](QWidget *) {
        const QTextDocument *text = shown->document();
        // Starts with the margin above the text and the one below it; the loop adds the lines
        // between them.
        textHeight = 2 * text->documentMargin();
        for (QTextBlock line = text->begin(); line.isValid(); line = line.next()) {
            // The heights are summed block by block because the layout of a plain text edit
            // reports its document's height in lines, not pixels. Asking for the rectangle also
            // lays out a block that has no layout yet, so it must come before lineCount() is read.
            textHeight += text->documentLayout()->blockBoundingRect(line).height();
            if (line.layout()->lineCount() > 1)
                wrapped << line.text();
        }
        room = shown->viewport()->height();
    });
    // Compared with an empty list rather than counted, so that a failure prints a line that
    // wrapped.
    QCOMPARE(wrapped, QStringList());
    QVERIFY2(textHeight <= room, qPrintable(QString("%1 px of text in %2 px").arg(textHeight).arg(room)));
}

void TestDialogs::controlPlaces_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");  // in the parent's client area

    QTest::newRow("About client area") << Window::About << ""            << QRect(0, 0, 465, 281);
    QTest::newRow("Panel1")            << Window::About << "Panel1"      << QRect(8, 8, 426, 233);
    QTest::newRow("ProgramIcon")       << Window::About << "ProgramIcon" << QRect(8, 8, 65, 57);
    QTest::newRow("Memcomment")        << Window::About << "Memcomment"  << QRect(87, 104, 330, 121);
    QTest::newRow("OKButton")          << Window::About << "OKButton"    << QRect(197, 249, 76, 24);
    // The places of Memo1 and Button1 are written out again at the end of
    // helpKeepsItsSizeAndState(); a change of layout has to be made in both.
    QTest::newRow("Memo1")             << Window::Help  << "Memo1"       << QRect(9, 9, 642, 176);
    QTest::newRow("Button1")           << Window::Help  << "Button1"     << QRect(294, 199, 81, 27);
    // clang-format on
}

void TestDialogs::controlPlaces()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);

    // The dialog has not been shown yet, so these are the places the controls are made with,
    // before a first showing can adjust anything.
    const QWidget *shown = windowOrControl(window, control);
    QVERIFY(shown);
    // A window's client area; a control's place in its parent.
    QCOMPARE(shown->isWindow() ? shown->rect() : shown->geometry(), place);
}

// The About picture decoded, stretched into its box.
void TestDialogs::aboutShowsItsPicture()
{
    const auto *shown = windows->dialog(Window::About)->findChild<QLabel *>("ProgramIcon");
    QVERIFY(shown->hasScaledContents());
    // pixmap() gives the picture at its own size, not as drawn: 100 by 100 is squeezed into the 65
    // by 57 box when painted. A picture that failed to decode would be null and measure 0 by 0.
    QCOMPARE(shown->pixmap().size(), QSize(100, 100));
}

void TestDialogs::aboutCaptionsFitBesideTheirValues_data()
{
    // clang-format off
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");

    QTest::newRow("Product Name | Tavrelo") << "ProductName" << "Label1";
    QTest::newRow("Version | 1.0.0")        << "Version"     << "Label2";
    QTest::newRow("Copyright | author")     << "Copyright"   << "Label3";
    QTest::newRow("Comments | memo")        << "Comments"    << "Memcomment";
    // clang-format on
}

// Labels take their texts' width at the first showing; the caption on the
// left must neither be clipped nor run into the value beside it, and the
// value must show its whole width: a label its text, the memo its widest
// line, which shares the memo's width with the page's margins and the
// cursor. A line's trailing blanks may run past the edge without wrapping.
void TestDialogs::aboutCaptionsFitBesideTheirValues()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);

    const auto *left = windows->dialog(Window::About)->findChild<QLabel *>(caption);
    const auto *right = windows->dialog(Window::About)->findChild<QWidget *>(value);
    // Should the callback never run, the zeros left here still fail the test, as gap and
    // valueTextWidth must be above 0.
    int textWidth = 0, width = 0, gap = 0, valueTextWidth = 0, valueWidth = 0;
    windows->showModal(Window::About, [&](QWidget *) {
        textWidth = left->fontMetrics().horizontalAdvance(left->text());
        width = left->width();
        // QRect::right() is the last column inside the rectangle, x + width - 1, so a value that
        // starts right after its caption gives 1. With a caption ending at column 59 and a value
        // starting at 57 the gap is -2, and the message reports 1 - (-2) = 3 px of overlap. Both
        // positions are relative to the parent, so the two controls must share one.
        gap = right->x() - left->geometry().right();
        if (auto *label = qobject_cast<const QLabel *>(right)) {
            valueTextWidth = label->fontMetrics().horizontalAdvance(label->text());
            valueWidth = label->width();
        } else if (auto *memo = qobject_cast<const QPlainTextEdit *>(right)) {
            // The loop variable is a copy, so chopping the blanks off it leaves the memo's text
            // alone.
            for (QString line : memo->toPlainText().split('\n')) {
                while (line.endsWith(' '))
                    line.chop(1);
                valueTextWidth = std::max(valueTextWidth, memo->fontMetrics().horizontalAdvance(line));
            }
            // Rounded up, so that a fractional margin never makes the room look wider than it is.
            // A viewport of 328 px with a margin of 4 and a cursor of 1 leaves 328 - 8 - 1 = 319
            // px for the text.
            const int margin = int(std::ceil(memo->document()->documentMargin()));
            valueWidth = memo->viewport()->width() - 2 * margin - memo->cursorWidth();
        }
    });
    QVERIFY2(width >= textWidth, qPrintable(QString("%1 of %2 px shown").arg(width).arg(textWidth)));
    QVERIFY2(gap > 0, qPrintable(QString("runs %1 px into its value").arg(1 - gap)));
    // Without this an empty value, or a control that is neither label nor memo, would pass the
    // next check with 0 >= 0.
    QVERIFY2(valueTextWidth > 0, "the value has no text to measure");
    QVERIFY2(valueWidth >= valueTextWidth,
             qPrintable(QString("the value shows %1 of %2 px").arg(valueWidth).arg(valueTextWidth)));
}

void TestDialogs::closing_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");  // where the user acts
    QTest::addColumn<QString>("reach");    // how: "focus" it has at the first
                                           // showing, "tab" once, "click" on it,
                                           // "close" by the caption button
    QTest::addColumn<QTestEventList>("keys");
    // Held as an int, the type that QDialog::result() returns, hence the casts in the rows.
    QTest::addColumn<int>("result");       // mrNone: the window stays up

    QTestEventList none, esc, enter, keypadEnter, space, letter;
    esc.addKeyClick(Qt::Key_Escape);
    enter.addKeyClick(Qt::Key_Return);
    // The keypad's Enter is a key code of its own in Qt, apart from Key_Return, so a dialog that
    // handles one may miss the other.
    keypadEnter.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
    space.addKeyClick(Qt::Key_Space);
    letter.addKeyClick(Qt::Key_X);

    QTest::newRow("About: OK clicked")            << Window::About << "OKButton"   << "click" << none        << int(mrOk);
    QTest::newRow("About: Enter, first showing")  << Window::About << "OKButton"   << "focus" << enter       << int(mrOk);
    QTest::newRow("About: keypad Enter on OK")    << Window::About << "OKButton"   << "focus" << keypadEnter << int(mrOk);
    QTest::newRow("About: Space on OK")           << Window::About << "OKButton"   << "focus" << space       << int(mrOk);
    QTest::newRow("About: Esc on OK")             << Window::About << "OKButton"   << "focus" << esc         << int(mrCancel);
    QTest::newRow("About: letter on OK")          << Window::About << "OKButton"   << "focus" << letter      << int(mrNone);
    QTest::newRow("About: Esc in clicked memo")   << Window::About << "Memcomment" << "click" << esc         << int(mrCancel);
    // Enter closes About from its OK button but not from the memo, although the memo is read-only.
    // Esc closes it from both.
    QTest::newRow("About: Enter in clicked memo") << Window::About << "Memcomment" << "click" << enter       << int(mrNone);
    QTest::newRow("About: keypad Enter in memo")  << Window::About << "Memcomment" << "click" << keypadEnter << int(mrNone);
    QTest::newRow("About: close button")          << Window::About << ""           << "close" << none        << int(mrCancel);
    QTest::newRow("Help: Esc in memo")            << Window::Help  << "Memo1"      << "focus" << esc         << int(mrCancel);
    QTest::newRow("Help: Enter in memo")          << Window::Help  << "Memo1"      << "focus" << enter       << int(mrNone);
    QTest::newRow("Help: keypad Enter in memo")   << Window::Help  << "Memo1"      << "focus" << keypadEnter << int(mrNone);
    // OK in Help ends with mrCancel, unlike OK in About, which ends with mrOk.
    QTest::newRow("Help: OK clicked")             << Window::Help  << "Button1"    << "click" << none        << int(mrCancel);
    // One Tab is enough: Help opens with the focus in Memo1, and Button1 comes next, as tabStops()
    // checks.
    QTest::newRow("Help: Enter on OK")            << Window::Help  << "Button1"    << "tab"   << enter       << int(mrCancel);
    QTest::newRow("Help: Space on OK")            << Window::Help  << "Button1"    << "tab"   << space       << int(mrCancel);
    QTest::newRow("Help: Esc on OK")              << Window::Help  << "Button1"    << "tab"   << esc         << int(mrCancel);
    QTest::newRow("Help: close button")           << Window::Help  << ""           << "close" << none        << int(mrCancel);
    // clang-format on
}

void TestDialogs::closing()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(QString, reach);
    QFETCH(QTestEventList, keys);
    QFETCH(int, result);

    QDialog *shown = windows->dialog(window);
    // Null for the rows that use the caption button. They have no keys, so nothing is sent to it.
    QWidget *target = control.isEmpty() ? nullptr : shown->findChild<QWidget *>(control);
    bool focused = false;
    // The callback first reaches the target, then notes whether it has the focus, then sends the
    // keys. For "focus" there is nothing to do, as the control should have it from the first
    // showing.
    const ModalRun run = windows->showModal(window, [&](QWidget *) {
        if (reach == "tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (reach == "click")
            QTest::mouseClick(surface(target), Qt::LeftButton);
        else if (reach == "close")
            shown->windowHandle()->close();
        // A click on OK or the caption button has closed the dialog by now, so there is no focus
        // to read and no key to send.
        if (!shown->isVisible())
            return;
        // Read before the keys go out, because they may close the dialog and take the focus away.
        // simulate() sends the keys straight to the target whether it has the focus or not, so
        // without this a wrong focus would go unnoticed.
        focused = target && target->hasFocus();
        keys.simulate(target);
    });
    QVERIFY(run.cameUp);
    // Rows without keys are exempt: their callback may have returned before focused was set.
    if (!keys.isEmpty())
        QVERIFY2(focused, "the keys would have gone elsewhere");
    // What showModal() returned, and the dialog's own modal result.
    QCOMPARE(run.result, result);
    QCOMPARE(shown->result(), result);
    // Holds for the mrNone rows as well, where the keys left the dialog up: it must be gone once
    // showModal() has returned.
    QVERIFY(!shown->isVisible());
}

void TestDialogs::tabStops_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("focusOrder");  // from the first showing on

    // The panel and the memo are no tab stops: OK keeps the focus.
    QTest::newRow("About") << Window::About << QStringList{"OKButton", "OKButton"};
    // The list is one longer than the number of Tabs, since the first name is read before any key.
    // Help's three names take two Tabs, and ending on Memo1 shows that the order wraps round.
    QTest::newRow("Help")  << Window::Help  << QStringList{"Memo1", "Button1", "Memo1"};
    // clang-format on
}

void TestDialogs::tabStops()
{
    QFETCH(Window, window);
    QFETCH(QStringList, focusOrder);

    QStringList seen;
    windows->showModal(window, [&](QWidget *) {
        for (int i = 0; i < focusOrder.size(); ++i) {
            if (i > 0)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
    });
    QCOMPARE(seen, focusOrder);
}

void TestDialogs::focusKeptBetweenShowings_data()
{
    // clang-format off
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byClick");  // otherwise by Tab

    QTest::newRow("About: memo clicked") << Window::About << "Memcomment" << true;
    QTest::newRow("Help: OK tabbed to")  << Window::Help  << "Button1"    << false;
    // clang-format on
}

void TestDialogs::focusKeptBetweenShowings()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(bool, byClick);

    // Both showings use this one dialog object; the focus is kept in it, and a dialog made anew
    // would start with its first control.
    QDialog *shown = windows->dialog(window);
    auto *target = shown->findChild<QWidget *>(control);
    bool movedThere = false;
    windows->showModal(window, [&](QWidget *) {
        if (byClick)
            QTest::mouseClick(surface(target), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Must be read before Esc, which closes the dialog from either target.
        movedThere = target->hasFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    });
    QVERIFY(movedThere);

    QString focusAtSecondShowing;
    // No key or click here: what counts is where the focus is when the dialog comes up again.
    windows->showModal(window, [&](QWidget *) { focusAtSecondShowing = QApplication::focusWidget()->objectName(); });
    QCOMPARE(focusAtSecondShowing, control);
}

void TestDialogs::aboutCentredOnceThenKept()
{
    QRect first, second;
    QRect screen;
    windows->showModal(Window::About, [&](QWidget *about) {
        first = about->frameGeometry();
        // The whole screen, not availableGeometry(), so panels and task bars do not shift the
        // middle.
        screen = about->screen()->geometry();
        // For a window move() places the frame's corner, which matches frameGeometry() above. The
        // offset just has to be one that centring again would undo visibly.
        about->move(first.topLeft() + QPoint(-37, 52));
    });
    // The outer frame, not the client area, is what sits in the middle.
    const QPoint middle((screen.width() - first.width()) / 2, (screen.height() - first.height()) / 2);
    // On a 1024 by 768 screen at the origin, a frame of 465 by 281 would sit at (279, 243). The
    // sum has no lower limit at the screen's edge, so it suits a screen larger than the frame.
    QCOMPARE(first.topLeft(), screen.topLeft() + middle);

    windows->showModal(Window::About, [&](QWidget *about) { second = about->frameGeometry(); });
    // Compares the size along with the place: the dialog must neither centre itself again nor
    // change its frame.
    QCOMPARE(second, first.translated(-37, 52));
}

void TestDialogs::helpOpensAtItsPlace()
{
    QRect outer;
    QRect memo;
    windows->showModal(Window::Help, [&](QWidget *help) {
        outer = help->frameGeometry();
        memo = help->findChild<QWidget *>("Memo1")->geometry();
    });
    // Never centred, neither on the screen nor over the main window.
    const calc::ui::Rect want = calc::ui::kHelpOuter;
    // The layout's rectangle is for the outer frame, so it is compared with frameGeometry(), not
    // with the client area.
    QCOMPARE(outer, QRect(want.left, want.top, want.width, want.height));
    const calc::ui::Rect memoWant = calc::ui::FindControl(calc::ui::kHelpControls, "Memo1")->rect;
    QCOMPARE(memo, QRect(memoWant.left, memoWant.top, memoWant.width, memoWant.height));
}

void TestDialogs::helpKeepsItsSizeAndState_data()
{
    // clang-format off
    QTest::addColumn<QSize>("size");  // made so by the user; invalid: maximised
    QTest::addColumn<bool>("scrollBars");

    QTest::newRow("smaller than its contents") << QSize(300, 150) << true;
    QTest::newRow("narrower only")             << QSize(500, 400) << true;
    QTest::newRow("larger")                    << QSize(760, 420) << false;
    // A default QSize is -1 by -1 and so not valid, which is what the test takes as the sign to
    // maximise.
    QTest::newRow("maximised")                 << QSize()         << false;
    // clang-format on
}

// Whatever the user made of the window comes back at the next showing, and
// the controls keep their places and sizes: only scroll bars come and go.
void TestDialogs::helpKeepsItsSizeAndState()
{
    QFETCH(QSize, size);
    QFETCH(bool, scrollBars);

    QSize left;
    bool changed = false;
    windows->showModal(Window::Help, [&](QWidget *help) {
        const QSize designed = help->size();
        if (size.isValid())
            help->resize(size);
        else
            help->showMaximized();
        // The window system may apply a new size later, so this waits for it. It waits for any
        // change from the designed size, so a row must not ask for that size itself.
        changed = QTest::qWaitFor([help, designed] { return help->size() != designed; }, guitest::waitMs());
        // The size reached, not the one asked for, is what must come back, as a window manager may
        // settle on another.
        left = help->size();
    });
    QVERIFY(changed);

    // Finds the scroll area by type alone. The memo does not match, since QPlainTextEdit derives
    // from QAbstractScrollArea and not from QScrollArea.
    const auto *scroll = windows->dialog(Window::Help)->findChild<QScrollArea *>();
    QSize again;
    bool maximised = false, horizontal = false, vertical = false;
    QRect memo, button;
    windows->showModal(Window::Help, [&](QWidget *help) {
        again = help->size();
        maximised = help->isMaximized();
        horizontal = scroll->horizontalScrollBar()->isVisible();
        vertical = scroll->verticalScrollBar()->isVisible();
        memo = help->findChild<QWidget *>("Memo1")->geometry();
        button = help->findChild<QWidget *>("Button1")->geometry();
    });
    QCOMPARE(again, left);
    QCOMPARE(maximised, !size.isValid());
    QCOMPARE(horizontal || vertical, scrollBars);
    if (size.isValid()) {
        // The limits are where the contents end: Memo1 at 9 + 642 = 651 across, Button1 at 199 +
        // 27 = 226 down. So 300 by 150 needs both bars and 500 by 400 the horizontal one alone.
        // The room a bar itself takes is not counted, so sizes in the rows should keep well clear
        // of both limits.
        QCOMPARE(horizontal, size.width() < 651);
        QCOMPARE(vertical, size.height() < 226);
    }
    // geometry() is relative to the parent, so scrolling the contents does not alter it; a layout
    // that stretched or moved the controls would.
    QCOMPARE(memo, QRect(9, 9, 642, 176));
    QCOMPARE(button, QRect(294, 199, 81, 27));
}

// Makes a QApplication before the tests run, which widgets cannot do without.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
