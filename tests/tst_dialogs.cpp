// The About and Help windows: how they open from the main window, how each
// way of closing them ends, where they appear, what they say, and the two
// pictures the program carries.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>

#include <functional>

#include "app/dialogs/modal_form.h"
#include "app/dialogs/program_icon.h"
#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/uTavrelo.h"

namespace {

// What a modal showing of a window looked like from inside and how it ended.
struct ModalRun {
    bool cameUp = false;  // the window was shown modally at all
    int result = -1;      // its modal result once hidden
};

// Runs `open`, which is to show `dialog` modally, and as soon as the dialog is
// the active modal window with the focus inside it runs `whileUp`, which only
// acts and records: a failed check there could not stop the test. A dialog
// that `whileUp` leaves up is ended with mrNone, so mrNone as the result
// means "still up after that".
// A dialog still up seconds later is ended with -1: a key that failed to close
// it fails the test instead of hanging it.
ModalRun runModal(QDialog *dialog, const std::function<void()> &open,
                  const std::function<void()> &whileUp = {})
{
    ModalRun run;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, dialog, [&] {
        if (QApplication::activeModalWidget() != dialog)
            return;
        run.cameUp = true;
        // Not qWaitForWindowActive: a window counts as active already while
        // its parent still has the focus.
        const bool active = QTest::qWaitFor([dialog] {
            return QApplication::activeWindow() == dialog && QApplication::focusWidget()
                && QApplication::focusWidget()->window() == dialog;
        });
        if (active && whileUp)
            whileUp();
        if (dialog->isVisible())
            dialog->done(mrNone);
    });
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, dialog, [dialog] {
        if (dialog->isVisible())
            dialog->done(-1);
    });
    start.start(0);
    rescue.start(5000);
    open();
    run.result = dialog->result();
    return run;
}

// The markers of a JPEG stream up to its first scan, in order, each with its
// payload (length bytes excluded). Empty if the stream is cut short.
QList<QPair<quint8, QByteArray>> jpegHeaderMarkers(const QByteArray &jpeg)
{
    QList<QPair<quint8, QByteArray>> markers;
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg[at + 1]);
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        markers.append({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA)  // start of scan: entropy-coded data follows
            break;
        at += 2 + length;
    }
    return markers;
}

// Where a click on `control` lands: a memo takes the mouse in its viewport.
QWidget *surface(QWidget *control)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        return area->viewport();
    return control;
}

// The three amounts, two captions and three words boxes of the main window.
QStringList panel(const TfrmGlav *window)
{
    QStringList shown;
    for (const char *name : {"lblSumNDS", "Label2", "lblbezNDS", "Label4"})
        shown << window->findChild<QLabel *>(name)->text();
    for (const char *name : {"memPropNDS", "memPropUnNDS", "memSumprop"})
        shown << window->findChild<QPlainTextEdit *>(name)->toPlainText();
    return shown;
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The windows themselves.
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
    void aboutCaptionsFitBesideTheirValues_data();
    void aboutCaptionsFitBesideTheirValues();
    void closing_data();
    void closing();
    void tabStops_data();
    void tabStops();
    void focusKeptBetweenShowings_data();
    void focusKeptBetweenShowings();
    void centredPlace_data();
    void centredPlace();
    void aboutCentredOnceThenKept();
    void helpOpensAtItsPlace();
    void helpKeepsItsSizeAndState_data();
    void helpKeepsItsSizeAndState();

    // From the main window.
    void menuItems();
    void functionKeysOpenWindows_data();
    void functionKeysOpenWindows();
    void modifiedFunctionKeysOpenNothing_data();
    void modifiedFunctionKeysOpenNothing();
    void mainWindowDeafWhileUp_data();
    void mainWindowDeafWhileUp();
    void mainWindowUnchangedAfterClose_data();
    void mainWindowUnchangedAfterClose();

    // The pictures.
    void aboutPictureIsProgressiveJpeg();
    void aboutPictureLooksAsDescribed();
    void programIcon();

private:
    QDialog *dialog(const QString &which) const;
    int showModal(const QString &which) const;

    TfrmGlav *window = nullptr;
};

QDialog *TestDialogs::dialog(const QString &which) const
{
    return which == "About" ? static_cast<QDialog *>(AboutCalc) : frmHelp;
}

int TestDialogs::showModal(const QString &which) const
{
    return which == "About" ? AboutCalc->showModal() : frmHelp->showModal();
}

// Each test gets new windows, made as main() makes them, so that every test
// sees a first showing.
void TestDialogs::init()
{
    window = new TfrmGlav;
    frmGlav = window;
    AboutCalc = new TAboutCalc(window);
    frmHelp = new TfrmHelp(window);
    window->placeAtDesktopCentre();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit *amount = window->findChild<QLineEdit *>("edtSumma");
    amount->setFocus(Qt::ActiveWindowFocusReason);
    QTRY_VERIFY(amount->hasFocus());
}

void TestDialogs::cleanup()
{
    delete window;
    window = nullptr;
    frmGlav = nullptr;
    AboutCalc = nullptr;
    frmHelp = nullptr;
}

void TestDialogs::frames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("minMaxButtons");

    QTest::newRow("About: fixed dialog frame")   << "About" << false << false;
    QTest::newRow("Help: sizeable with min/max") << "Help"  << true  << true;
}

void TestDialogs::frames()
{
    QFETCH(QString, window);
    QFETCH(bool, resizable);
    QFETCH(bool, minMaxButtons);

    const QDialog *shown = dialog(window);
    QVERIFY(!shown->isVisible());
    QCOMPARE(shown->minimumSize() != shown->maximumSize(), resizable);
    const Qt::WindowFlags flags = shown->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minMaxButtons);
    QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), minMaxButtons);
}

void TestDialogs::texts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");  // empty: the window's caption
    QTest::addColumn<QString>("text");

    QTest::newRow("About caption")       << "About" << ""            << "О калькуляторе НДС";
    QTest::newRow("Product Name")        << "About" << "ProductName" << "Product Name";
    QTest::newRow("Version")             << "About" << "Version"     << "Version";
    QTest::newRow("Copyright")           << "About" << "Copyright"   << "Copyright";
    QTest::newRow("Comments")            << "About" << "Comments"    << "Comments";
    QTest::newRow("product name")        << "About" << "Label1"      << "Tavrelo";
    QTest::newRow("version number")      << "About" << "Label2"      << "1.0.0";
    QTest::newRow("author and year")     << "About" << "Label3"      << "© 2026 Tavrelo";
    QTest::newRow("About OK")            << "About" << "OKButton"    << "OK";
    QTest::newRow("Help caption")        << "Help"  << ""            << "О работе с калькулятором";
    QTest::newRow("Help OK")             << "Help"  << "Button1"     << "OK";
}

void TestDialogs::texts()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);

    const QDialog *shown = dialog(window);
    if (control.isEmpty())
        QCOMPARE(shown->windowTitle(), text);
    else if (auto *label = shown->findChild<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(shown->findChild<QPushButton *>(control)->text(), text);
}

void TestDialogs::memoLines_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("lines");

    // The trailing blanks and the quote marks belong to the texts.
    QTest::newRow("About: Memcomment") << "About" << "Memcomment" << QStringList{
        "Калькулятор НДС.",
        "Программа расчета НДС.",
        "Программа рассчитывает по введенной ",
        "сумме размер НДС и сумму с НДС и без НДС.",
        "Тоесть можно начислить НДС на введенную ",
        "сумму или из этой суммы выделить ",
        "значение НДС.",
    };
    QTest::newRow("Help: Memo1") << "Help" << "Memo1" << QStringList{
        "Этот калькулятор позволяет по введеной сумме вычислить НДС, ",
        "причем ставка НДС может быть любой (на случай изменения закона).",
        "Чтобы выделить НДС из введенной суммы нажимаем кнопку ",
        "\"ВЫДЕЛИТЬ НДС\" и читаем результат.",
        "Чтобы начислить НДС на введенную сумму, нажимаем кнопку ",
        "\"НАЧИСЛИТЬ НДС\".",
        "Программа выдает результат как в цифровом виде, так и прописью.",
        "Значение прописью можно скопировать в буфер и вставить в другой документ.",
    };
}

void TestDialogs::memoLines()
{
    QFETCH(QString, window);
    QFETCH(QString, memo);
    QFETCH(QStringList, lines);

    const auto *shown = dialog(window)->findChild<QPlainTextEdit *>(memo);
    QVERIFY(shown->isReadOnly());
    QCOMPARE(shown->toPlainText().split('\n'), lines);
    // Read-only, yet the text is the user's to select and copy.
    QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestDialogs::memosShowTheirWholeText_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("memo");

    QTest::newRow("About: Memcomment") << "About" << "Memcomment";
    QTest::newRow("Help: Memo1")       << "Help"  << "Memo1";
}

// The memos have no scroll bars: each line must fit the memo's width without
// wrapping, and all of them its height, in the fonts the program uses.
void TestDialogs::memosShowTheirWholeText()
{
    QFETCH(QString, window);
    QFETCH(QString, memo);

    const auto *shown = dialog(window)->findChild<QPlainTextEdit *>(memo);
    QStringList wrapped;
    qreal textHeight = 0;
    int room = 0;
    runModal(dialog(window), [&] { showModal(window); }, [&] {
        const QTextDocument *text = shown->document();
        textHeight = 2 * text->documentMargin();
        for (QTextBlock line = text->begin(); line.isValid(); line = line.next()) {
            textHeight += text->documentLayout()->blockBoundingRect(line).height();
            if (line.layout()->lineCount() > 1)
                wrapped << line.text();
        }
        room = shown->viewport()->height();
    });
    QCOMPARE(wrapped, QStringList());
    QVERIFY2(textHeight <= room, qPrintable(QString("%1 px of text in %2 px").arg(textHeight).arg(room)));
}

void TestDialogs::controlPlaces_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");  // in the parent's client area

    QTest::newRow("About client area") << "About" << ""            << QRect(0, 0, 465, 281);
    QTest::newRow("Panel1")            << "About" << "Panel1"      << QRect(8, 8, 426, 233);
    QTest::newRow("ProgramIcon")       << "About" << "ProgramIcon" << QRect(8, 8, 65, 57);
    QTest::newRow("Memcomment")        << "About" << "Memcomment"  << QRect(87, 104, 330, 121);
    QTest::newRow("OKButton")          << "About" << "OKButton"    << QRect(197, 249, 76, 24);
    QTest::newRow("Memo1")             << "Help"  << "Memo1"       << QRect(9, 9, 642, 176);
    QTest::newRow("Button1")           << "Help"  << "Button1"     << QRect(294, 199, 81, 27);
}

void TestDialogs::controlPlaces()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);

    const QDialog *shown = dialog(window);
    if (control.isEmpty())
        QCOMPARE(shown->rect(), place);
    else
        QCOMPARE(shown->findChild<QWidget *>(control)->geometry(), place);
}

void TestDialogs::aboutCaptionsFitBesideTheirValues_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");

    QTest::newRow("Product Name | Tavrelo") << "ProductName" << "Label1";
    QTest::newRow("Version | 1.0.0")        << "Version"     << "Label2";
    QTest::newRow("Copyright | author")     << "Copyright"   << "Label3";
    QTest::newRow("Comments | memo")        << "Comments"    << "Memcomment";
}

// Labels take their texts' width at the first showing; the caption on the
// left must neither be clipped nor run into the value beside it.
void TestDialogs::aboutCaptionsFitBesideTheirValues()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);

    const auto *left = AboutCalc->findChild<QLabel *>(caption);
    const auto *right = AboutCalc->findChild<QWidget *>(value);
    int textWidth = 0, width = 0, gap = 0, valueTextWidth = 0, valueWidth = 0;
    runModal(AboutCalc, [] { AboutCalc->showModal(); }, [&] {
        textWidth = left->fontMetrics().horizontalAdvance(left->text());
        width = left->width();
        gap = right->x() - left->geometry().right();
        if (auto *label = qobject_cast<const QLabel *>(right)) {
            valueTextWidth = label->fontMetrics().horizontalAdvance(label->text());
            valueWidth = label->width();
        }
    });
    QVERIFY2(width >= textWidth, qPrintable(QString("%1 of %2 px shown").arg(width).arg(textWidth)));
    QVERIFY2(gap > 0, qPrintable(QString("runs %1 px into its value").arg(1 - gap)));
    QVERIFY(valueWidth >= valueTextWidth);
}

void TestDialogs::closing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");  // where the user acts
    QTest::addColumn<QString>("reach");    // how: "focus" it has at the first
                                           // showing, "tab" once, "click" on it,
                                           // "close" by the caption button
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("result");       // mrNone: the window stays up

    QTestEventList none, esc, enter, keypadEnter, space, letter;
    esc.addKeyClick(Qt::Key_Escape);
    enter.addKeyClick(Qt::Key_Return);
    keypadEnter.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
    space.addKeyClick(Qt::Key_Space);
    letter.addKeyClick(Qt::Key_X);

    QTest::newRow("About: OK clicked")            << "About" << "OKButton"   << "click" << none        << int(mrOk);
    QTest::newRow("About: Enter, first showing")  << "About" << "OKButton"   << "focus" << enter       << int(mrOk);
    QTest::newRow("About: keypad Enter on OK")    << "About" << "OKButton"   << "focus" << keypadEnter << int(mrOk);
    QTest::newRow("About: Space on OK")           << "About" << "OKButton"   << "focus" << space       << int(mrOk);
    QTest::newRow("About: Esc on OK")             << "About" << "OKButton"   << "focus" << esc         << int(mrCancel);
    QTest::newRow("About: letter on OK")          << "About" << "OKButton"   << "focus" << letter      << int(mrNone);
    QTest::newRow("About: Esc in clicked memo")   << "About" << "Memcomment" << "click" << esc         << int(mrCancel);
    QTest::newRow("About: Enter in clicked memo") << "About" << "Memcomment" << "click" << enter       << int(mrNone);
    QTest::newRow("About: keypad Enter in memo")  << "About" << "Memcomment" << "click" << keypadEnter << int(mrNone);
    QTest::newRow("About: close button")          << "About" << ""           << "close" << none        << int(mrCancel);
    QTest::newRow("Help: Esc in memo")            << "Help"  << "Memo1"      << "focus" << esc         << int(mrCancel);
    QTest::newRow("Help: Enter in memo")          << "Help"  << "Memo1"      << "focus" << enter       << int(mrNone);
    QTest::newRow("Help: keypad Enter in memo")   << "Help"  << "Memo1"      << "focus" << keypadEnter << int(mrNone);
    QTest::newRow("Help: OK clicked")             << "Help"  << "Button1"    << "click" << none        << int(mrCancel);
    QTest::newRow("Help: Enter on OK")            << "Help"  << "Button1"    << "tab"   << enter       << int(mrCancel);
    QTest::newRow("Help: Space on OK")            << "Help"  << "Button1"    << "tab"   << space       << int(mrCancel);
    QTest::newRow("Help: Esc on OK")              << "Help"  << "Button1"    << "tab"   << esc         << int(mrCancel);
    QTest::newRow("Help: close button")           << "Help"  << ""           << "close" << none        << int(mrCancel);
}

void TestDialogs::closing()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, reach);
    QFETCH(QTestEventList, keys);
    QFETCH(int, result);

    QDialog *shown = dialog(window);
    QWidget *target = control.isEmpty() ? nullptr : shown->findChild<QWidget *>(control);
    bool focused = false;
    int returned = -1;
    const ModalRun run = runModal(shown, [&] { returned = showModal(window); }, [&] {
        if (reach == "tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (reach == "click")
            QTest::mouseClick(surface(target), Qt::LeftButton);
        else if (reach == "close")
            shown->windowHandle()->close();
        if (!shown->isVisible())
            return;
        focused = target && target->hasFocus();
        keys.simulate(target);
    });
    QVERIFY(run.cameUp);
    if (!keys.isEmpty())
        QVERIFY2(focused, "the keys would have gone elsewhere");
    QCOMPARE(returned, result);
    QCOMPARE(run.result, result);
    QVERIFY(!shown->isVisible());
}

void TestDialogs::tabStops_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("focusOrder");  // from the first showing on

    // The panel and the memo are no tab stops: OK keeps the focus.
    QTest::newRow("About") << "About" << QStringList{"OKButton", "OKButton"};
    QTest::newRow("Help")  << "Help"  << QStringList{"Memo1", "Button1", "Memo1"};
}

void TestDialogs::tabStops()
{
    QFETCH(QString, window);
    QFETCH(QStringList, focusOrder);

    QStringList seen;
    runModal(dialog(window), [&] { showModal(window); }, [&] {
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
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byClick");  // otherwise by Tab

    QTest::newRow("About: memo clicked") << "About" << "Memcomment" << true;
    QTest::newRow("Help: OK tabbed to")  << "Help"  << "Button1"    << false;
}

void TestDialogs::focusKeptBetweenShowings()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(bool, byClick);

    QDialog *shown = dialog(window);
    auto *target = shown->findChild<QWidget *>(control);
    bool movedThere = false;
    runModal(shown, [&] { showModal(window); }, [&] {
        if (byClick)
            QTest::mouseClick(surface(target), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        movedThere = target->hasFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    });
    QVERIFY(movedThere);

    QString focusAtSecondShowing;
    runModal(shown, [&] { showModal(window); },
             [&] { focusAtSecondShowing = QApplication::focusWidget()->objectName(); });
    QCOMPARE(focusAtSecondShowing, control);
}

void TestDialogs::centredPlace_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    QTest::newRow("full HD")                 << QRect(0, 0, 1920, 1080)    << QSize(471, 307) << QPoint(724, 386);
    QTest::newRow("odd pixel rounds down")   << QRect(0, 0, 1024, 768)     << QSize(465, 281) << QPoint(279, 243);
    QTest::newRow("second monitor")          << QRect(1920, 0, 1280, 1024) << QSize(471, 307) << QPoint(2324, 358);
    QTest::newRow("monitor above")           << QRect(0, -900, 1600, 900)  << QSize(400, 300) << QPoint(600, -600);
    QTest::newRow("exactly the screen")      << QRect(0, 0, 471, 307)      << QSize(471, 307) << QPoint(0, 0);
    QTest::newRow("wider than the screen")   << QRect(0, 0, 400, 600)      << QSize(471, 307) << QPoint(0, 146);
    QTest::newRow("taller than the screen")  << QRect(0, 0, 800, 200)      << QSize(471, 307) << QPoint(164, 0);
    QTest::newRow("larger, second monitor")  << QRect(1920, 0, 320, 240)   << QSize(471, 307) << QPoint(1920, 0);
}

void TestDialogs::centredPlace()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    QCOMPARE(::centredPlace(screen, outer), place);
}

void TestDialogs::aboutCentredOnceThenKept()
{
    QRect first, second;
    QRect screen;
    runModal(AboutCalc, [] { AboutCalc->showModal(); }, [&] {
        first = AboutCalc->frameGeometry();
        screen = AboutCalc->screen()->geometry();
        AboutCalc->move(first.topLeft() + QPoint(-37, 52));
    });
    // The outer frame, not the client area, is what sits in the middle.
    const QPoint middle((screen.width() - first.width()) / 2, (screen.height() - first.height()) / 2);
    QCOMPARE(first.topLeft(), screen.topLeft() + middle);

    runModal(AboutCalc, [] { AboutCalc->showModal(); }, [&] { second = AboutCalc->frameGeometry(); });
    QCOMPARE(second, first.translated(-37, 52));
}

void TestDialogs::helpOpensAtItsPlace()
{
    QRect outer;
    QRect memo;
    runModal(frmHelp, [] { frmHelp->showModal(); }, [&] {
        outer = frmHelp->frameGeometry();
        memo = frmHelp->findChild<QWidget *>("Memo1")->geometry();
    });
    // Never centred, neither on the screen nor over the main window.
    QCOMPARE(outer, QRect(322, 280, 677, 274));
    QCOMPARE(memo, QRect(9, 9, 642, 176));
}

void TestDialogs::helpKeepsItsSizeAndState_data()
{
    QTest::addColumn<QSize>("size");  // made so by the user; invalid: maximised
    QTest::addColumn<bool>("scrollBars");

    QTest::newRow("smaller than its contents") << QSize(300, 150) << true;
    QTest::newRow("narrower only")             << QSize(500, 400) << true;
    QTest::newRow("larger")                    << QSize(760, 420) << false;
    QTest::newRow("maximised")                 << QSize()         << false;
}

// Whatever the user made of the window comes back at the next showing, and
// the controls keep their places and sizes: only scroll bars come and go.
void TestDialogs::helpKeepsItsSizeAndState()
{
    QFETCH(QSize, size);
    QFETCH(bool, scrollBars);

    QSize left;
    bool changed = false;
    runModal(frmHelp, [] { frmHelp->showModal(); }, [&] {
        const QSize designed = frmHelp->size();
        if (size.isValid())
            frmHelp->resize(size);
        else
            frmHelp->showMaximized();
        changed = QTest::qWaitFor([designed] { return frmHelp->size() != designed; });
        left = frmHelp->size();
    });
    QVERIFY(changed);

    const auto *scroll = frmHelp->findChild<QScrollArea *>();
    QSize again;
    bool maximised = false, horizontal = false, vertical = false;
    QRect memo, button;
    runModal(frmHelp, [] { frmHelp->showModal(); }, [&] {
        again = frmHelp->size();
        maximised = frmHelp->isMaximized();
        horizontal = scroll->horizontalScrollBar()->isVisible();
        vertical = scroll->verticalScrollBar()->isVisible();
        memo = frmHelp->findChild<QWidget *>("Memo1")->geometry();
        button = frmHelp->findChild<QWidget *>("Button1")->geometry();
    });
    QCOMPARE(again, left);
    QCOMPARE(maximised, !size.isValid());
    QCOMPARE(horizontal || vertical, scrollBars);
    if (size.isValid()) {
        QCOMPARE(horizontal, size.width() < 651);
        QCOMPARE(vertical, size.height() < 226);
    }
    QCOMPARE(memo, QRect(9, 9, 642, 176));
    QCOMPARE(button, QRect(294, 199, 81, 27));
}

void TestDialogs::menuItems()
{
    auto *menu = window->findChild<QMenu *>("mnuSpravka");
    auto *help = window->findChild<QAction *>("mnuHelp");
    auto *about = window->findChild<QAction *>("mnuAbout");
    QCOMPARE(menu->title(), QString("Справка"));
    QCOMPARE(menu->actions(), (QList<QAction *>{help, about}));
    QCOMPARE(help->text(), QString("Помощь"));
    QCOMPARE(about->text(), QString("О программе"));
    // The drop-down writes the shortcut's name in its right-hand column.
    QCOMPARE(help->shortcut().toString(QKeySequence::NativeText), QString("F1"));
    QCOMPARE(about->shortcut().toString(QKeySequence::NativeText), QString("F10"));
}

void TestDialogs::functionKeysOpenWindows_data()
{
    QTest::addColumn<QString>("control");  // that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");

    QTest::newRow("F1 from the amount field")  << "edtSumma"     << int(Qt::Key_F1)  << "Help";
    QTest::newRow("F10 from the amount field") << "edtSumma"     << int(Qt::Key_F10) << "About";
    QTest::newRow("F1 from the rate field")    << "edtStavka"    << int(Qt::Key_F1)  << "Help";
    QTest::newRow("F10 from a button")         << "btnNachislit" << int(Qt::Key_F10) << "About";
    QTest::newRow("F1 from a words box")       << "memSumprop"   << int(Qt::Key_F1)  << "Help";
}

void TestDialogs::functionKeysOpenWindows()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, window);

    auto *focused = this->window->findChild<QWidget *>(control);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focused->hasFocus());

    QDialog *opened = dialog(window);
    bool activeMeanwhile = false;
    const ModalRun run = runModal(opened, [&] { QTest::keyClick(focused, Qt::Key(key)); }, [&] {
        activeMeanwhile = QApplication::activeWindow() == opened;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(run.cameUp);
    QVERIFY(activeMeanwhile);
    QCOMPARE(run.result, int(mrCancel));
    QTRY_VERIFY(focused->hasFocus());
}

void TestDialogs::modifiedFunctionKeysOpenNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const auto &[key, name] : {std::pair{Qt::Key_F1, "F1"}, std::pair{Qt::Key_F10, "F10"}}) {
        QTest::addRow("Shift+%s", name) << int(key) << int(Qt::ShiftModifier);
        QTest::addRow("Ctrl+%s", name)  << int(key) << int(Qt::ControlModifier);
        QTest::addRow("Alt+%s", name)   << int(key) << int(Qt::AltModifier);
    }
}

void TestDialogs::modifiedFunctionKeysOpenNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    auto *amount = window->findChild<QLineEdit *>("edtSumma");
    bool anyCameUp = false;
    for (QDialog *shown : {static_cast<QDialog *>(AboutCalc), static_cast<QDialog *>(frmHelp)}) {
        const ModalRun run = runModal(shown, [&] {
            QTest::keyClick(amount, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        });
        anyCameUp = anyCameUp || run.cameUp;
    }
    QVERIFY(!anyCameUp);
}

void TestDialogs::mainWindowDeafWhileUp_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const char *shown : {"About", "Help"}) {
        QTest::addRow("%s up: F1", shown)     << shown << int(Qt::Key_F1)  << int(Qt::NoModifier);
        QTest::addRow("%s up: F10", shown)    << shown << int(Qt::Key_F10) << int(Qt::NoModifier);
        QTest::addRow("%s up: Ctrl+Q", shown) << shown << int(Qt::Key_Q)   << int(Qt::ControlModifier);
        QTest::addRow("%s up: Alt+C", shown)  << shown << int(Qt::Key_C)   << int(Qt::AltModifier);
    }
}

// While a window is up, neither the keys typed into it nor those that the
// window system hands to the main window run a menu command, and the main
// window's buttons take no click.
void TestDialogs::mainWindowDeafWhileUp()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    // The commands only count here; Exit would end the test program.
    QList<QSignalSpy *> commands;
    for (const char *name : {"mnuVyhod", "mnuHelp", "mnuAbout"}) {
        auto *item = this->window->findChild<QAction *>(name);
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        commands << new QSignalSpy(item, &QAction::triggered);
    }
    auto cleanup = qScopeGuard([&] { qDeleteAll(commands); });
    this->window->findChild<QLineEdit *>("edtSumma")->setText("1000");
    this->window->findChild<QLineEdit *>("edtStavka")->setText("20");
    const QStringList before = panel(this->window);
    // A click as the window system delivers it, where modality applies.
    const auto clickExtract = [this] {
        const auto *button = this->window->findChild<QPushButton *>("btnVydelit");
        QTest::mouseClick(this->window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(this->window, button->rect().center()));
    };

    QDialog *shown = dialog(window);
    bool stayedUp = false;
    const ModalRun run = runModal(shown, [&] { showModal(window); }, [&] {
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        QTest::keyClick(this->window->windowHandle(), Qt::Key(key), mods);
        clickExtract();
        stayedUp = QApplication::activeModalWidget() == shown;
    });
    QVERIFY(run.cameUp);
    QVERIFY(stayedUp);
    for (const QSignalSpy *spy : std::as_const(commands))
        QCOMPARE(spy->size(), 0);
    QCOMPARE(panel(this->window), before);

    // The same click reaches the button once the window is gone.
    clickExtract();
    QVERIFY(panel(this->window) != before);
}

void TestDialogs::mainWindowUnchangedAfterClose_data()
{
    QTest::addColumn<QString>("control");  // that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("closeKey");

    QTest::newRow("About from the rate field, Esc")  << "edtStavka"    << int(Qt::Key_F10) << int(Qt::Key_Escape);
    QTest::newRow("About from a button, Enter")      << "btnNachislit" << int(Qt::Key_F10) << int(Qt::Key_Return);
    QTest::newRow("Help from the amount field, Esc") << "edtSumma"     << int(Qt::Key_F1)  << int(Qt::Key_Escape);
    QTest::newRow("Help from a words box, Esc")      << "memPropNDS"   << int(Qt::Key_F1)  << int(Qt::Key_Escape);
}

void TestDialogs::mainWindowUnchangedAfterClose()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, closeKey);

    auto *amount = window->findChild<QLineEdit *>("edtSumma");
    auto *rate = window->findChild<QLineEdit *>("edtStavka");
    QTest::keyClicks(amount, "1234");
    QTest::keyClicks(rate, "18");
    QTest::mouseClick(window->findChild<QPushButton *>("btnVydelit"), Qt::LeftButton);
    const QStringList results = panel(window);
    QVERIFY(!results.first().isEmpty());

    auto *focused = window->findChild<QWidget *>(control);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    QDialog *opened = key == Qt::Key_F1 ? static_cast<QDialog *>(frmHelp) : AboutCalc;
    const ModalRun run = runModal(opened, [&] { QTest::keyClick(focused, Qt::Key(key)); }, [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));
    });
    QVERIFY(run.cameUp);
    QVERIFY(run.result != mrNone);
    QTRY_VERIFY(focused->hasFocus());
    QCOMPARE(amount->text(), QString("1234"));
    QCOMPARE(rate->text(), QString("18"));
    QCOMPARE(panel(window), results);
}

void TestDialogs::aboutPictureIsProgressiveJpeg()
{
    QFile file(QString::fromLatin1(aboutPicturePath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto markers = jpegHeaderMarkers(file.readAll());
    QVERIFY(!markers.isEmpty());

    // JFIF: an APP0 segment first of all, named so.
    QCOMPARE(markers.first().first, quint8(0xE0));
    QVERIFY(markers.first().second.startsWith(QByteArray("JFIF\0", 5)));

    QList<quint8> frames;
    QByteArray frame;
    for (const auto &[marker, payload] : markers) {
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            frames << marker;
            frame = payload;
        }
    }
    // One frame, progressive with Huffman coding.
    QCOMPARE(frames, QList<quint8>{0xC2});
    QCOMPARE(frame.size(), 6 + 3 * 3);
    QCOMPARE(quint8(frame[0]), quint8(8));                            // bits per sample
    QCOMPARE((quint8(frame[1]) << 8) | quint8(frame[2]), 100);        // height
    QCOMPARE((quint8(frame[3]) << 8) | quint8(frame[4]), 100);        // width
    QCOMPARE(quint8(frame[5]), quint8(3));                            // components
    for (int c = 0; c < 3; ++c)
        QCOMPARE(quint8(frame[6 + 3 * c + 1]), quint8(0x11));         // no subsampling

    QImageReader reader(QString::fromLatin1(aboutPicturePath));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(100, 100));

    // The About window shows the decoded picture, stretched into its box.
    const auto *shown = AboutCalc->findChild<QLabel *>("ProgramIcon");
    QVERIFY(shown->hasScaledContents());
    QCOMPARE(shown->pixmap().size(), QSize(100, 100));
}

// Turquoise shading into green behind heavy black letters in the middle.
void TestDialogs::aboutPictureLooksAsDescribed()
{
    const QImage image = QImage(QString::fromLatin1(aboutPicturePath)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(100, 100));

    const QColor start = image.pixelColor(2, 2);
    const QColor end = image.pixelColor(97, 97);
    // Turquoise: green and blue both strong, red weak.
    QVERIFY2(start.blue() > 150 && start.green() > 150 && start.red() < 120, qPrintable(start.name()));
    // Green: green well above both others.
    QVERIFY2(end.green() > end.blue() + 60 && end.green() > end.red() + 60, qPrintable(end.name()));

    int black = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 10; x < 90; ++x)
            black += qGray(image.pixel(x, y)) < 50;
    // Heavy type: a good share of the middle band is ink.
    QVERIFY2(black > 30 * 80 / 5, qPrintable(QString::number(black)));
}

void TestDialogs::programIcon()
{
    QVERIFY(!tavreloIcon().isNull());
    const QImage icon = QImage(QString::fromLatin1(programIconPath)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));

    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0), qRgb(0, 255, 255)};
    QSet<QRgb> used;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(palette.contains(pixel), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            used << pixel;
        }
    }
    QCOMPARE(used.size(), palette.size());
    // The cyan frame all round, dark green just inside it.
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(icon.pixel(corner), qRgb(0, 255, 255));
    QCOMPARE(icon.pixel(3, 3), qRgb(0, 128, 0));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
