// The main window driven through real key and mouse events.
#include <QtTest>

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

#include <functional>
#include <optional>
#include <string_view>

#include "app/desktop/qt_translations.h"
#include "app/report_error.h"
#include "app/desktop/startup.h"
#include "app/uTavrelo.h"
#include "calc/document_phrase.h"
#include "calc/errors.h"
#include "tests/gui_fixture.h"

namespace {

// What an error box showed, read while it was up.
struct BoxSeen {
    // Stays false when the action raised no message box; the other members then keep their
    // defaults and say nothing about a box.
    bool shown = false;
    QString title;
    QString text;
    // Expected to be empty: a long text is shortened in the message itself, not moved to a details
    // pane.
    QString detailedText;
    // Kept as a string so that it outlives the box. longPastedTextIsElidedInTheBox turns it back
    // into a QFont to measure the message.
    QString labelFont;  // the font the box's message is drawn in
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    // Starts as AutoText, so a box that was not read cannot pass the tests that demand PlainText.
    Qt::TextFormat format = Qt::AutoText;
    // A default QSize is invalid, which hostilePastedText uses to tell a measured box from none.
    QSize sizeHint;
};

// Runs `act`, answering with OK the error box it raises.
BoxSeen answerBox(const std::function<void()> &act)
{
    BoxSeen seen;
    // A modal box holds up the call that raised it, so the box has to be read from this callback
    // while `act` is still running. `seen` is captured by reference and filled before runModal
    // returns.
    guitest::runModal(act, [&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.detailedText = box->detailedText();
        // This is the object name Qt itself gives the message label. The label's font is read
        // rather than the box's, because the two can differ.
        if (const auto *label = box->findChild<QLabel *>("qt_msgbox_label"))
            seen.labelFont = label->font().toString();
        seen.icon = box->icon();
        seen.buttonCount = box->buttons().size();
        seen.format = box->textFormat();
        seen.sizeHint = box->sizeHint();
        // The click comes last: it closes the box and lets the blocked action go on, after which
        // there is nothing left to read.
        box->button(QMessageBox::Ok)->click();
    });
    return seen;
}

// The size is passed along because a string_view need not end in a NUL.
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The phrases of the commands that documents quote most, as the core writes
// them: U+00A0 inside the figures, before "руб." and around "%".
const QString kExtract1200At20 = QString::fromUtf8(
    "1\u00A0200,00\u00A0руб. (Одна тысяча двести рублей 00 копеек), в том числе НДС 20\u00A0%\u00A0— "
    "200,00\u00A0руб. (Двести рублей 00 копеек)");
// Adding 22 % to 1000 gives VAT of 220 and a total of 1220. The phrase leads with the total
// including VAT, which for this command is not the amount typed; for extraction it is.
const QString kAdd1000At22 = QString::fromUtf8(
    "1\u00A0220,00\u00A0руб. (Одна тысяча двести двадцать рублей 00 копеек), в том числе НДС 22\u00A0%\u00A0— "
    "220,00\u00A0руб. (Двести двадцать рублей 00 копеек)");
// Zero VAT is still written out here as "Ноль рублей 00 копеек", while the words box in the window
// shows only "00 копеек" for it.
const QString kExtract1000At0
    = QString::fromUtf8("1\u00A0000,00\u00A0руб. (Одна тысяча рублей 00 копеек), в том числе НДС 0\u00A0%\u00A0— "
                        "0,00\u00A0руб. (Ноль рублей 00 копеек)");

// What a words box's context menu held, read while it was up.
struct WordsMenuSeen {
    // False if no menu was read, in which case the remaining members are only defaults.
    bool shown = false;
    QStringList texts;  // the items in order, "-" for a separator
    QKeySequence firstShortcut;
    // Kept apart from the shortcut itself, since an action can have a working shortcut that its
    // context menu does not display.
    bool firstShortcutShown = false;
    bool firstEnabled = false;
    QString firstToolTip;  // as the menu shows it when the pointer rests on the item
    QString firstName;     // what a screen reader says of it
    // Read from the accessibility interface, not from the action, so the tests can check that a
    // screen reader is told the same as firstEnabled says.
    bool firstUnavailableToReader = false;
};

}  // namespace

// Every test function, and every row of a data-driven one, gets new windows from init() and loses
// them in cleanup(), so field texts, results and the phrase to copy do not carry over. The
// clipboard and the environment belong to the whole process and do carry over: tests that depend
// on the clipboard fill it first, and the regional format test sets LC_ALL back. Actions that may
// raise a box go through answerBox, and command() and openWordsMenu() build on the same modal
// runner for the phrase tests.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmpty();
    void enterEnterEnterRunsExtraction();
    void commands_data();
    void commands();
    void extractThenAddSwitchesCaptions();
    void failuresLeaveTheScreenAsItWas_data();
    void failuresLeaveTheScreenAsItWas();
    void errorBoxShowsMarkupLiterally();
    void longPastedTextIsElidedInTheBox();
    void hostilePastedText_data();
    void hostilePastedText();
    void focusReturnsAfterTheErrorBox_data();
    void focusReturnsAfterTheErrorBox();
    void keystrokes_data();
    void keystrokes();
    void clipboardKeys();
    void platformKeyEvents_data();
    void platformKeyEvents();
    void fieldContextMenuNamesWorkingKeys_data();
    void fieldContextMenuNamesWorkingKeys();
    void composedTextIsJudgedToo();
    void fieldMenuUndoesAndRedoes_data();
    void fieldMenuUndoesAndRedoes();
    void tabOrder();
    void separatorFollowsTheRegionalFormat();
    void altCRunsExit();
    void applicationErrorAtStartUp();

    void phraseItemHeadsWordsMenus_data();
    void phraseItemHeadsWordsMenus();
    void phraseShortcutCopies_data();
    void phraseShortcutCopies();
    void phraseFollowsTheLastGoodCommand_data();
    void phraseFollowsTheLastGoodCommand();
    void fieldClipboardLettersAfterACommand_data();
    void fieldClipboardLettersAfterACommand();

private:
    // Runs a command on these texts; false if it raised the error box,
    // which is closed with OK.
    bool command(bool extract, const QString &amount, const QString &rate);
    // Opens the words box's context menu as the mouse (or the Menu key)
    // does, reads it, and picks its first item by Down and Return.
    WordsMenuSeen openWordsMenu(QPlainTextEdit *memo, bool byKeyboard);

    // Optional, so that init() can build the windows afresh and cleanup() can destroy them at a
    // set moment.
    std::optional<guitest::Windows> windows;
    // Points into `windows`, so it is valid only between init() and cleanup().
    const guitest::MainControls *ui = nullptr;
};

void TestMainWindow::initTestCase()
{
    // The expected context menu texts are Russian and come from this catalogue. When initTestCase
    // fails, Qt Test runs none of the test functions, so a missing package is reported once and
    // not as a string of odd mismatches.
    QVERIFY2(installQtTranslations(), "Qt's Russian catalogue (qt6-translations-l10n) is not installed");
}

void TestMainWindow::init()
{
    // The windows must exist before `ui` can point into them, and the controls are checked for
    // completeness before any test uses them.
    windows.emplace();
    ui = &windows->ui;
    QVERIFY(ui->complete());
    QVERIFY(windows->show());
}

void TestMainWindow::cleanup()
{
    // Cleared before the windows go, so that it does not dangle. Qt Test calls cleanup() after a
    // failed test too.
    ui = nullptr;
    windows.reset();
}

void TestMainWindow::startsEmpty()
{
    QCOMPARE(windows->main()->windowTitle(), QString("Расчет НДС"));
    QCOMPARE(ui->centralwidget->size(), QSize(828, 503));
    QCOMPARE(ui->edtSumma->text(), QString());
    QCOMPARE(ui->edtStavka->text(), QString());
    // panel() lists seven texts in this order: VAT, its caption, the second amount, its caption,
    // then in words the VAT, the second amount and the amount entered. The second caption starts
    // as "Без НДС прописью", which both commands replace.
    QCOMPARE(ui->panel(), QStringList({"", "Сумма без НДС", "", "Без НДС прописью", "", "", ""}));
    QCOMPARE(ui->MainMenu1->actions().size(), 2);
    // A menu bar does not draw shortcuts, so the caption spells this one out and the next check
    // ties it to the real one. The '&' only marks the Alt key, which altCRunsExit presses.
    QCOMPARE(ui->MainMenu1->actions().at(0)->text().remove('&'), QString("Выход Ctrl+Q"));
    QCOMPARE(ui->MainMenu1->actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(ui->MainMenu1->actions().at(1)->text(), QString("Справка"));
    // The result labels are navy on silver.
    QCOMPARE(ui->lblSumNDS->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(ui->pnlRez->palette().color(QPalette::Window), QColor(192, 192, 192));
}

void TestMainWindow::enterEnterEnterRunsExtraction()
{
    QTest::keyClicks(ui->edtSumma, "1000");
    QTest::keyClick(ui->edtSumma, Qt::Key_Return);
    // The focus is checked before typing goes on, because QTest sends keys to the widget it is
    // given, focused or not. Without this check the test would pass even if Enter moved nothing.
    GUI_TRY_VERIFY(ui->edtStavka->hasFocus());
    QTest::keyClicks(ui->edtStavka, "20");
    QTest::keyClick(ui->edtStavka, Qt::Key_Return);
    GUI_TRY_VERIFY(ui->btnVydelit->hasFocus());
    // Return on the button runs the extraction: 1000 * 20 / 120 is 166,67 of VAT, which leaves
    // 833,33.
    QTest::keyClick(ui->btnVydelit, Qt::Key_Return);
    QCOMPARE(ui->panel(),
             QStringList({"166,67", "Сумма без НДС", "833,33", "Сумма без НДС", "сто шестьдесят шесть рублей 67 копеек",
                          "восемьсот тридцать три рубля 33 копейки", "одна тысяча рублей 00 копеек"}));
    // Entering the rate field by Enter selected its text, so a digit replaces it.
    QTest::keyClick(ui->btnVydelit, Qt::Key_Tab, Qt::ShiftModifier);
    // Two steps back reach the amount field, so that the rate field can be entered once more by
    // Enter, now with "20" in it.
    QTest::keyClick(ui->edtStavka, Qt::Key_Tab, Qt::ShiftModifier);
    GUI_TRY_VERIFY(ui->edtSumma->hasFocus());
    QTest::keyClick(ui->edtSumma, Qt::Key_Return);
    GUI_TRY_VERIFY(ui->edtStavka->hasFocus());
    QCOMPARE(ui->edtStavka->selectedText(), QString("20"));
    QTest::keyClick(ui->edtStavka, Qt::Key_1);
    // Had the text not been selected, the result would be "201".
    QCOMPARE(ui->edtStavka->text(), QString("1"));
}

void TestMainWindow::commands_data()
{
    // clang-format off
    QTest::addColumn<bool>("extract");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    // Holds the seven texts in the order of panel().
    QTest::addColumn<QStringList>("expected");

    // Extraction takes the VAT out of a sum that includes it: 100 * 18 / 118 is 15.254, shown as
    // 15,25, and 84,75 remains.
    QTest::newRow("extract 100 at 18") << true << "100" << "18" << QStringList{
        "15,25", "Сумма без НДС", "84,75", "Сумма без НДС",
        "пятнадцать рублей 25 копеек", "восемьдесят четыре рубля 75 копеек", "сто рублей 00 копеек"};
    // Addition puts the VAT on top: 18 % of 100 is 18, and the second amount is 118. Both captions
    // change to say that VAT is included.
    QTest::newRow("add 100 at 18") << false << "100" << "18" << QStringList{
        "18,00", "Сумма с НДС", "118,00", "Сумма с НДС",
        "восемнадцать рублей 00 копеек", "сто восемнадцать рублей 00 копеек", "сто рублей 00 копеек"};
    // The two amounts shown must add up to the one entered: 166,67 and 833,33 make 1000.
    QTest::newRow("extract 1000 at 20") << true << "1000" << "20" << QStringList{
        "166,67", "Сумма без НДС", "833,33", "Сумма без НДС",
        "сто шестьдесят шесть рублей 67 копеек", "восемьсот тридцать три рубля 33 копейки",
        "одна тысяча рублей 00 копеек"};
    // The panel writes 1200,00 without a space between thousands, unlike the phrase for documents,
    // which has 1 200,00.
    QTest::newRow("add 1000 at 20") << false << "1000" << "20" << QStringList{
        "200,00", "Сумма с НДС", "1200,00", "Сумма с НДС",
        "двести рублей 00 копеек", "одна тысяча двести рублей 00 копеек", "одна тысяча рублей 00 копеек"};
    // Both commands show exact kopecks for millions.
    QTest::newRow("add 1234567,89 at 0") << false << "1234567,89" << "0" << QStringList{
        "0,00", "Сумма с НДС", "1234567,89", "Сумма с НДС", "00 копеек",
        "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек",
        "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"};
    // At a rate of 0 the second amount equals the one entered, so the last two texts are the same.
    // Zero VAT has no rubles part in words, only "00 копеек".
    QTest::newRow("extract 1234567,89 at 0") << true << "1234567,89" << "0" << QStringList{
        "0,00", "Сумма без НДС", "1234567,89", "Сумма без НДС", "00 копеек",
        "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек",
        "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"};
    // clang-format on
}

void TestMainWindow::commands()
{
    QFETCH(bool, extract);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QStringList, expected);
    ui->edtSumma->setText(amount);
    ui->edtStavka->setText(rate);
    QPushButton *button = extract ? ui->btnVydelit : ui->btnNachislit;
    // Success is expected, but the click still goes through answerBox: a box raised by mistake is
    // then closed and reported, where otherwise it would hold up the test.
    const BoxSeen box = answerBox([&] { QTest::mouseClick(button, Qt::LeftButton); });
    QVERIFY(!box.shown);
    QCOMPARE(ui->panel(), expected);
    // Running it again leaves one line in each memo, and the result labels
    // have grown to show their whole text.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(ui->panel(), expected);
    QCOMPARE(ui->memSumprop->blockCount(), 1);
    QVERIFY(ui->lblbezNDS->width() >= ui->lblbezNDS->sizeHint().width());
    // The commands never touch the fields or the focus.
    QCOMPARE(ui->edtSumma->text(), amount);
    QCOMPARE(ui->edtStavka->text(), rate);
}

// commands() gets a new window for each row, so it cannot show one command overwriting the
// captions of the other. Here both run in the same window on the same input, and 84,75 gives way
// to 118,00.
void TestMainWindow::extractThenAddSwitchesCaptions()
{
    ui->edtSumma->setText("100");
    ui->edtStavka->setText("18");
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    QCOMPARE(ui->Label2->text(), QString("Сумма без НДС"));
    QCOMPARE(ui->Label4->text(), QString("Сумма без НДС"));
    QCOMPARE(ui->lblbezNDS->text(), QString("84,75"));
    QTest::mouseClick(ui->btnNachislit, Qt::LeftButton);
    QCOMPARE(ui->Label2->text(), QString("Сумма с НДС"));
    QCOMPARE(ui->Label4->text(), QString("Сумма с НДС"));
    QCOMPARE(ui->lblbezNDS->text(), QString("118,00"));
    QCOMPARE(ui->memPropUnNDS->toPlainText(), QString("сто восемнадцать рублей 00 копеек"));
}

void TestMainWindow::failuresLeaveTheScreenAsItWas_data()
{
    // clang-format off
    QTest::addColumn<bool>("extract");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty amount")        << true  << ""        << "18"   << "'' is not a valid floating point value.";
    // Both texts are bad, and the message names the amount, so the amount has to be converted
    // before the rate.
    QTest::newRow("amount wins")         << false << "1.5"     << "x"    << "'1.5' is not a valid floating point value.";
    // A well-formed number, but past the largest double, about 1.8E308. It is reported as an
    // overflow and not as an invalid text.
    QTest::newRow("amount beyond double") << true << "1E400"   << "18"   << "Floating point overflow.";
    QTest::newRow("empty rate")          << false << "100"     << ""     << "'' is not a valid integer value.";
    QTest::newRow("fractional rate")     << true  << "100"     << "18,5" << "'18,5' is not a valid integer value.";
    // Extraction divides by 100 plus the rate, which is 0 here. A nonzero amount over zero is a
    // division by zero.
    QTest::newRow("extract at -100")     << true  << "100"     << "-100" << "Floating point division by zero.";
    // With an amount of 0 the same division becomes 0 / 0, which has a different message.
    QTest::newRow("extract 0 at -100")   << true  << "0"       << "-100" << "Invalid floating point operation.";
    // 1000 % of 1E308 is 1E309, so the VAT itself is already too large for a double.
    QTest::newRow("VAT overflows")       << false << "1E308"   << "1000" << "Floating point overflow.";
    // The VAT alone would fit: the panel still must not mix two calculations.
    QTest::newRow("second sum overflows, extract") << true  << "1,7E308" << "-50" << "Floating point overflow.";
    // Half of 1.7E308 is 0.85E308 and fits, but the sum of 2.55E308 does not. Both results must
    // therefore be known to be good before the first label is written.
    QTest::newRow("second sum overflows, add")     << false << "1,7E308" << "50"  << "Floating point overflow.";
    // clang-format on
}

void TestMainWindow::failuresLeaveTheScreenAsItWas()
{
    QFETCH(bool, extract);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, message);

    // A good calculation first, by the other command, so the captions would
    // show any partial rewrite.
    ui->edtSumma->setText("1000");
    ui->edtStavka->setText("20");
    QTest::mouseClick(extract ? ui->btnNachislit : ui->btnVydelit, Qt::LeftButton);
    // Compared after the failure: all seven texts must survive, captions included.
    const QStringList before = ui->panel();

    ui->edtSumma->setText(amount);
    ui->edtStavka->setText(rate);
    QPushButton *button = extract ? ui->btnVydelit : ui->btnNachislit;
    const BoxSeen box = answerBox([&] { QTest::mouseClick(button, Qt::LeftButton); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, message);
    // The title is checked against the function and then against a literal, since the first check
    // alone would pass if both were empty.
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.title, QString("Tst_main_window"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(ui->panel(), before);

    // The window stays usable.
    ui->edtSumma->setText("100");
    ui->edtStavka->setText("18");
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    // The earlier failure must not linger: the same controls now give 100 * 18 / 118 again.
    QCOMPARE(ui->lblSumNDS->text(), QString("15,25"));
}

void TestMainWindow::errorBoxShowsMarkupLiterally()
{
    ui->edtSumma->setText("<b>x</b>");
    // The rate field is empty as well, but the amount is reported first, so the message quotes the
    // markup.
    const BoxSeen bold = answerBox([&] { QTest::mouseClick(ui->btnVydelit, Qt::LeftButton); });
    QCOMPARE(bold.text, QString("'<b>x</b>' is not a valid floating point value."));
    // text() returns the string as it was set, however it is drawn. Only the format shows that the
    // tags appear as characters.
    QCOMPARE(bold.format, Qt::PlainText);

    // Under AutoText, Qt would take this for rich text and try to load the picture from disk.
    ui->edtSumma->setText("<img src=\"file:///etc/passwd\">");
    const BoxSeen image = answerBox([&] { QTest::mouseClick(ui->btnNachislit, Qt::LeftButton); });
    QCOMPARE(image.text, QString("'<img src=\"file:///etc/passwd\">' is not a valid floating point value."));
    QCOMPARE(image.format, Qt::PlainText);
}

void TestMainWindow::longPastedTextIsElidedInTheBox()
{
    const QString pasted = QString(5000, 'x');
    ui->edtSumma->setText(pasted);
    const BoxSeen box = answerBox([&] { QTest::mouseClick(ui->btnVydelit, Qt::LeftButton); });
    QVERIFY(box.shown);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.detailedText.isEmpty());
    QVERIFY(box.text.startsWith("'xxx"));
    QVERIFY(box.text.endsWith("xxx' is not a valid floating point value."));
    // Exactly one ellipsis, and it stands inside the quoted text: the checks above found x's at
    // both ends, so the start and the end of the paste stay visible.
    QCOMPARE(box.text.count(QChar(0x2026)), 1);
    QFont font;
    QVERIFY(font.fromString(box.labelFont));
    const int width = QFontMetrics(font).horizontalAdvance(box.text);
    // The upper bound keeps the message on one line of moderate width. The lower bound makes sure
    // the text was not cut down much further than needed.
    QVERIFY2(width > 400 && width <= 640, qPrintable(QString::number(width)));
}

void TestMainWindow::hostilePastedText_data()
{
    // clang-format off
    QTest::addColumn<bool>("rateField");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");  // the quoted text as the box shows it; empty: elided

    // 1 << 20 is 1,048,576 nines. The amount row adds an "x" because nines alone would be a number
    // too large for a double, which has another message. For the rate, nines alone are expected to
    // be no valid integer.
    const QString megabyte(1 << 20, QChar('9'));
    QTest::newRow("megabyte of digits, amount") << false << megabyte + "x" << "";
    QTest::newRow("megabyte of digits, rate")   << true  << megabyte << "";
    // Each control character is shown as the visible symbol at U+2400 plus its code, so 0x1B
    // becomes U+241B. 0x7F has its own symbol, U+2421.
    QTest::newRow("control characters")         << false << QString("1\x01\x02\x1b[31m\x7f") << QString("1\u2401\u2402\u241b[31m\u2421");
    // The length is given because a NUL would end the literal early. An octal escape takes at most
    // three digits, so "\0002" is a NUL followed by the digit 2.
    QTest::newRow("NUL inside")                 << true  << QString::fromLatin1("1\0002", 3) << QString("1\u24002");
    QTest::newRow("NUL at the end")             << false << QString::fromLatin1("5\000", 2) << QString("5\u2400");
    // Each break character gets its own symbol, so "\r\n" turns into two and the message stays on
    // one line.
    QTest::newRow("line breaks")                << true  << QString("1\n2\r\n3") << QString("1\u240a2\u240d\u240a3");
    QTest::newRow("markup")                     << false << QString("<h1>1</h1><a href='x'>2</a>") << QString("<h1>1</h1><a href='x'>2</a>");
    // Characters that steer text direction are each replaced by U+FFFD, since they could reorder
    // the message around them. The row below does the same for isolates and marks.
    QTest::newRow("right-to-left override")     << false << QString("\u202E12,5\u202C") << QString("\uFFFD12,5\uFFFD");
    QTest::newRow("isolates and marks")         << true  << QString("\u20671\u200F8\u2069") << QString("\uFFFD1\uFFFD8\uFFFD");
    // These two are shown unchanged: they take no room, but they do not reorder the text.
    QTest::newRow("zero-width and BOM")         << true  << QString("\uFEFF1\u200B8") << QString("\uFEFF1\u200B8");
    // A lone surrogate is no character: the core reads UTF-8, into which Qt
    // writes it as '?'.
    QTest::newRow("lone surrogate")             << false << QString(QChar(0xD800)) + "1" << QString("?1");
    // The bytes FF and FE cannot occur in UTF-8, so they are U+FFFD before the paste, and the box
    // shows them as they are. The literal is split because "\xfe8" would be read as one longer hex
    // escape.
    QTest::newRow("replacement from bad UTF-8") << true  << QString::fromUtf8("1\xff\xfe" "8") << QString("1\uFFFD\uFFFD8");
    // clang-format on
}

void TestMainWindow::hostilePastedText()
{
    QFETCH(bool, rateField);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);

    ui->edtSumma->setText("100");
    ui->edtStavka->setText("18");
    QTest::mouseClick(ui->btnNachislit, Qt::LeftButton);
    const QStringList before = ui->panel();

    // Pasted as a user would, past the keystroke filter.
    QLineEdit *field = rateField ? ui->edtStavka : ui->edtSumma;
    QApplication::clipboard()->setText(pasted);
    field->setFocus();
    field->selectAll();
    // Shift+Insert, because the fields swallow Ctrl+V.
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    // The field must hold the paste whole. QLineEdit cuts text at 32767 characters by default, so
    // the megabyte rows need a field with a higher limit.
    QCOMPARE(field->text(), pasted);

    const BoxSeen seen = answerBox([&] { QTest::mouseClick(ui->btnVydelit, Qt::LeftButton); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.buttonCount, 1);
    QVERIFY(seen.detailedText.isEmpty());
    // The wording tells which field was at fault: the rate is read as an integer, the amount as a
    // floating point number.
    const QString tail = QString("' is not a valid ") + (rateField ? "integer" : "floating point") + " value.";
    if (shown.isEmpty()) {
        QVERIFY(seen.text.startsWith("'999"));
        QVERIFY(seen.text.endsWith(tail));
        // One ellipsis between nines at the front and the fixed tail, as in
        // longPastedTextIsElidedInTheBox.
        QCOMPARE(seen.text.count(QChar(0x2026)), 1);
    } else {
        QCOMPARE(seen.text, "'" + shown + tail);
    }
    // One line that fits a screen, and a window that still works.
    QVERIFY(seen.sizeHint.isValid());
    QVERIFY2(seen.sizeHint.width() < 1000 && seen.sizeHint.height() < 300,
             qPrintable(QString("%1x%2").arg(seen.sizeHint.width()).arg(seen.sizeHint.height())));
    QCOMPARE(ui->panel(), before);
    // Only the field at fault is refilled, and the other keeps its 100 or 18. The results are
    // therefore 100 * 20 / 120 = 16,67 and 1000 * 18 / 118 = 152,54.
    field->setText(rateField ? "20" : "1000");
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    QCOMPARE(ui->lblSumNDS->text(), rateField ? QString("16,67") : QString("152,54"));
}

void TestMainWindow::focusReturnsAfterTheErrorBox_data()
{
    // clang-format off
    QTest::addColumn<QString>("focused");

    // The values are object names, which the test looks up with findChild.
    QTest::newRow("amount field") << "edtSumma";
    QTest::newRow("rate field")   << "edtStavka";
    QTest::newRow("button")       << "btnVydelit";
    QTest::newRow("words box")    << "memPropNDS";
    // clang-format on
}

void TestMainWindow::focusReturnsAfterTheErrorBox()
{
    QFETCH(QString, focused);
    auto *control = windows->main()->findChild<QWidget *>(focused);
    QVERIFY(control);
    // Makes the command fail whatever the rate is, so the box is certain to come up.
    ui->edtSumma->setText("x");
    control->setFocus(Qt::TabFocusReason);
    GUI_TRY_COMPARE(QApplication::focusWidget(), control);
    // The command runs as Enter on the button or a click would run it, with
    // the focus left where it was.
    const BoxSeen box = answerBox([&] { ui->btnVydelit->click(); });
    QVERIFY(box.shown);
    // The window must be active again before the focus inside it means anything.
    GUI_TRY_COMPARE(QApplication::activeWindow(), windows->main());
    GUI_TRY_COMPARE(QApplication::focusWidget(), control);
    // The next keys go where the user left off.
    if (control == ui->edtSumma) {
        // Sent to whatever has the focus, as a real key would be, and not to the field by name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        // The 7 lands after the x, so the text came back unselected with the caret at its end. Had
        // it been selected, the result would be "7".
        QCOMPARE(ui->edtSumma->text(), QString("x7"));
    }
}

void TestMainWindow::keystrokes_data()
{
    // clang-format off
    QTest::addColumn<bool>("rateField");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");       // -1: the whole text selected
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    // A row stores its key events as a list, which keystrokes() replays on the field once the text
    // and caret are set.
    auto typed = [](const QString &text) {
        QTestEventList list;
        list.addKeyClicks(text);
        return list;
    };
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTestEventList list;
        list.addKeyClick(k, mods);
        return list;
    };

    QTest::newRow("digits")                  << false << ""      << 0  << typed("12")     << "12";
    // Both separators are refused: there is no digit for them to follow.
    QTest::newRow("separator into empty")    << false << ""      << 0  << typed(",.")     << "";
    QTest::newRow("separator after digit")   << false << "12"    << 2  << typed(",5")     << "12,5";
    QTest::newRow("full stop becomes comma") << false << "12"    << 2  << typed(".")      << "12,";
    QTest::newRow("second separator")        << false << "12,"   << 3  << typed(",.")     << "12,";
    // The comma is refused because the text already has one, wherever the caret is. The 7 then
    // goes in at the caret and gives "17,5".
    QTest::newRow("caret inside 1,5")        << false << "1,5"   << 1  << typed(",7")     << "17,5";
    // The filter looks at the end of the whole text, not at what stands before the caret. "150"
    // ends in a digit, so the comma is accepted even in front.
    QTest::newRow("separator at the start")  << false << "150"   << 0  << typed(",")      << ",150";
    // The selected "5" still counts as the digit before the separator, although the comma then
    // replaces it.
    QTest::newRow("selection replaced")      << false << "5"     << -1 << typed(",")      << ",";
    QTest::newRow("letters, blank, signs")   << false << "1"     << 1  << typed("a -+e;") << "1";
    QTest::newRow("Esc")                     << false << "1"     << 1  << key(Qt::Key_Escape) << "1";
    QTest::newRow("backspace")               << false << "12"    << 2  << key(Qt::Key_Backspace) << "1";
    // QLineEdit by itself would delete a whole word here. In these fields the key takes away one
    // character, as plain Backspace does.
    QTest::newRow("Ctrl+Backspace, one digit") << false << "12345" << 5 << key(Qt::Key_Backspace, Qt::ControlModifier) << "1234";
    QTest::newRow("Ctrl+Backspace, selection") << false << "12,5" << -1 << key(Qt::Key_Backspace, Qt::ControlModifier) << "";
    // With the caret at 2, the character before it is the 0, so "205" becomes "25".
    QTest::newRow("Ctrl+Backspace inside") << true   << "205"   << 2  << key(Qt::Key_Backspace, Qt::ControlModifier) << "25";
    // Removing the 1 leaves a leading comma. The filter judges characters being typed, not what a
    // deletion leaves behind.
    QTest::newRow("Delete is not judged")    << false << "1,5"   << 0  << key(Qt::Key_Delete) << ",5";
    QTest::newRow("Ctrl+A types nothing")    << false << "12"    << 2  << key(Qt::Key_A, Qt::ControlModifier) << "12";
    QTest::newRow("rate: separator after digit") << true << "20" << 2  << typed(",")      << "20,";
    QTest::newRow("rate: into empty")        << true  << ""      << 0  << typed(",")      << "";
    // clang-format on
}

void TestMainWindow::keystrokes()
{
    QFETCH(bool, rateField);
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    // The other field holds a separator, so a field judged on anything but
    // its own text would refuse one.
    QLineEdit *field = rateField ? ui->edtStavka : ui->edtSumma;
    QLineEdit *other = rateField ? ui->edtSumma : ui->edtStavka;
    other->setText("1,5");
    field->setFocus();
    GUI_TRY_VERIFY(field->hasFocus());
    // The text comes before the caret because setText moves the caret to the end, and after the
    // focus because gaining the focus can select the text.
    field->setText(initial);
    if (cursor < 0)
        field->selectAll();
    else
        field->setCursorPosition(cursor);
    keys.simulate(field);
    QCOMPARE(field->text(), expected);
    QCOMPARE(other->text(), QString("1,5"));
}

void TestMainWindow::clipboardKeys()
{
    // Letters that the filter would refuse one by one, so it is plain whether a paste happened and
    // whether it went past the filter.
    QApplication::clipboard()->setText("abc");
    ui->edtSumma->setText("12");
    ui->edtSumma->setCursorPosition(2);
    QTest::keyClick(ui->edtSumma, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui->edtSumma->text(), QString("12"));
    // Shift+Insert pastes, unfiltered.
    QTest::keyClick(ui->edtSumma, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(ui->edtSumma->text(), QString("12abc"));
    // Ctrl+X and Ctrl+Z do nothing; Shift+Delete cuts.
    ui->edtSumma->selectAll();
    QTest::keyClick(ui->edtSumma, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(ui->edtSumma->text(), QString("12abc"));
    // There is something to undo here, the paste above. If the key worked, the field would go back
    // to "12".
    QTest::keyClick(ui->edtSumma, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui->edtSumma->text(), QString("12abc"));
    // Only the "12" is selected, while the clipboard still holds "abc". Ctrl+C must leave it that
    // way, and Ctrl+Insert must then replace it.
    ui->edtSumma->setSelection(0, 2);
    QTest::keyClick(ui->edtSumma, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("abc"));
    QTest::keyClick(ui->edtSumma, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("12"));
    // Cuts the same selection, so "abc" is left in the field.
    QTest::keyClick(ui->edtSumma, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(ui->edtSumma->text(), QString("abc"));
}

void TestMainWindow::platformKeyEvents_data()
{
    // clang-format off
    // Key presses as a window system delivers them, with the text it sends:
    // an X server sends Delete as "\x7f", keypad keys carry the keypad
    // modifier, and NumLock decides whether a keypad key types or edits.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");       // -1: the whole text selected
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboard");  // after the key; the test sets "-"

    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const int keypad = Qt::KeypadModifier;
    // The key comes with a text, though it types nothing. It has to be recognised by its key code,
    // or the filter would refuse it as a character.
    QTest::newRow("Delete at the start")        << int(Qt::Key_Delete) << none   << "\x7f" << "789"  << 0  << "89"   << "-";
    QTest::newRow("Delete leaves a separator")  << int(Qt::Key_Delete) << none   << "\x7f" << "1,5"  << 0  << ",5"   << "-";
    QTest::newRow("Delete a selection")         << int(Qt::Key_Delete) << none   << "\x7f" << "789"  << -1 << ""     << "-";
    // The clipboard column tells a cut from a plain deletion: here it ends up as "789", in the row
    // above it stays "-".
    QTest::newRow("Shift+Delete cuts")          << int(Qt::Key_Delete) << shift  << "\x7f" << "789"  << -1 << ""     << "789";
    // Ctrl+Delete keeps Qt's meaning and removes the word, unlike Ctrl+Backspace, which takes one
    // character in these fields.
    QTest::newRow("Ctrl+Delete deletes a word") << int(Qt::Key_Delete) << ctrl   << "\x7f" << "789"  << 0  << ""     << "-";
    QTest::newRow("keypad Delete, NumLock off") << int(Qt::Key_Delete) << keypad << "\x7f" << "789"  << 0  << "89"   << "-";
    QTest::newRow("keypad Home, NumLock off")   << int(Qt::Key_Home)   << keypad << ""      << "789"  << 3  << "789"  << "-";
    QTest::newRow("keypad digit")               << int(Qt::Key_5)      << keypad << "5"     << "1"    << 1  << "15"   << "-";
    // The keypad's full stop becomes the separator in force, just as one from the main keys does.
    QTest::newRow("keypad full stop")           << int(Qt::Key_Period) << keypad << "."     << "1"    << 1  << "1,"   << "-";
    QTest::newRow("keypad comma, Russian keys") << int(Qt::Key_Comma)  << keypad << ","     << "1"    << 1  << "1,"   << "-";
    QTest::newRow("keypad separator refused")   << int(Qt::Key_Period) << keypad << "."     << "1,5"  << 3  << "1,5"  << "-";
    QTest::newRow("keypad minus refused")       << int(Qt::Key_Minus)  << keypad << "-"     << "1"    << 1  << "1"    << "-";
    // 0x1A is 26, the code for Ctrl+Z. Shift does not turn the press into a redo that gets
    // through.
    QTest::newRow("Ctrl+Shift+Z swallowed")     << int(Qt::Key_Z)      << (ctrl | shift) << "\x1a" << "12" << 2 << "12" << "-";
    QTest::newRow("Ctrl+V swallowed")           << int(Qt::Key_V)      << ctrl   << "\x16" << "12"   << 2  << "12"   << "-";
    QTest::newRow("Ctrl+Insert copies")         << int(Qt::Key_Insert) << ctrl   << ""      << "12"   << -1 << "12"   << "12";
    // clang-format on
}

void TestMainWindow::platformKeyEvents()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, expected);
    QFETCH(QString, clipboard);

    // A known marker, so that a row can state that the key left the clipboard alone.
    QApplication::clipboard()->setText("-");
    QLineEdit *field = ui->edtSumma;
    field->setFocus();
    GUI_TRY_VERIFY(field->hasFocus());
    field->setText(initial);
    if (cursor < 0)
        field->selectAll();
    else
        field->setCursorPosition(cursor);
    // sendKeyEvent takes the text as given, while keyClick would work one out from the key, and
    // the mismatch between key and text is what is tested.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->text(), expected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void TestMainWindow::fieldContextMenuNamesWorkingKeys_data()
{
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::newRow("amount") << "edtSumma";
    QTest::newRow("rate")   << "edtStavka";
    // clang-format on
}

void TestMainWindow::fieldContextMenuNamesWorkingKeys()
{
    QFETCH(QString, field);
    auto *edit = windows->main()->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText("12");
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText("3");

    QStringList texts;
    const auto readMenu = [&texts](QWidget *popup) {
        QVERIFY(qobject_cast<QMenu *>(popup));
        for (const QAction *action : popup->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
    };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    // The items are read while the menu is up. cameUp, checked next, tells a menu that did not
    // open from one with the wrong items.
    const guitest::ModalRun run = guitest::runModal([&] { QApplication::sendEvent(edit, &event); }, readMenu);
    QVERIFY(run.cameUp);

    // Qt's own commands, in Russian, and beside them only keys that work in
    // the field.
    const QString shiftDel = QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText);
    // Built with NativeText because the menu labels contain the key names in that form, which can
    // depend on the platform and the translation.
    const QString ctrlIns = QKeySequence(Qt::CTRL | Qt::Key_Insert).toString(QKeySequence::NativeText);
    const QString shiftIns = QKeySequence(Qt::SHIFT | Qt::Key_Insert).toString(QKeySequence::NativeText);
    QCOMPARE(texts.size(), 7);
    QCOMPARE(texts,
             QStringList({"&Отменить действие", "&Повторить действие", "&Вырезать\t" + shiftDel,
                          "&Копировать\t" + ctrlIns, "В&ставить\t" + shiftIns, "Удалить", "Выделить всё"}));
    // The fields swallow Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z, so an item naming one of them would
    // promise a key that does nothing. Ctrl+Insert is the only Ctrl key allowed here.
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains("Ctrl+") || text.contains(ctrlIns), qPrintable(text));
}

void TestMainWindow::fieldMenuUndoesAndRedoes_data()
{
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("item");      // the menu item's object name
    QTest::addColumn<QString>("expected");  // after "." typed into "12", and the item
    QTest::newRow("undo, amount") << "edtSumma"  << "edit-undo" << "12";
    QTest::newRow("undo, rate")   << "edtStavka" << "edit-undo" << "12";
    QTest::newRow("redo, amount") << "edtSumma"  << "edit-redo" << "12,";
    // clang-format on
}

// The menu's Undo and Redo are the field's own (calc::JudgeFieldEdit), and
// what was typed is undone as typed, a converted separator included; the
// page does the same (tests/web/suite.py check_menu_undo).
void TestMainWindow::fieldMenuUndoesAndRedoes()
{
    QFETCH(QString, field);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    // Ties the rule to the behaviour: the core must say the field handles this edit itself, and
    // the rest of the test then shows that it does.
    QCOMPARE(calc::JudgeFieldEdit(item == "edit-undo" ? calc::FieldEdit::Undo : calc::FieldEdit::Redo),
             calc::EditAction::Own);
    auto *edit = windows->main()->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText("12");
    edit->setFocus();
    GUI_TRY_VERIFY(edit->hasFocus());
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, ".");
    QCOMPARE(edit->text(), QString("12,"));

    // Opens a new menu on each call, because whether Redo is available depends on the edits made
    // so far. Items are found by object name, since their texts are translated.
    const auto pick = [edit](const QString &name) {
        QAction *picked = nullptr;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        const guitest::ModalRun run = guitest::runModal([&] { QApplication::sendEvent(edit, &event); },
                                                        [&](QWidget *popup) {
                                                            for (QAction *action : popup->actions()) {
                                                                if (action->objectName() == name)
                                                                    picked = action;
                                                            }
                                                            // Guards the next line against a null pointer and
                                                            // requires the item to be enabled, as trigger() does
                                                            // nothing on a disabled action.
                                                            QVERIFY(picked && picked->isEnabled());
                                                            picked->trigger();
                                                            // Triggering an action from code does not close its
                                                            // menu, so that is done here.
                                                            popup->close();
                                                        });
        // By now the menu may be gone, and its actions with it. The pointer is only tested for
        // null, not followed.
        return run.cameUp && picked;
    };
    QVERIFY(pick("edit-undo"));
    // Redo has something to restore only after an undo, so its row runs both.
    if (item == "edit-redo")
        QVERIFY(pick("edit-redo"));
    // The full stop had gone in as a comma. One undo takes it back to "12", with no step through
    // "12.", and redo brings back the comma.
    QCOMPARE(edit->text(), expected);
}

void TestMainWindow::composedTextIsJudgedToo()
{
    // Keys whose text QTest cannot type: a Cyrillic letter, and a digit from
    // another script that is no ASCII digit.
    ui->edtSumma->setText("1");
    ui->edtSumma->setCursorPosition(1);
    // The first two are refused and the "1" is accepted, which proves that events sent this way do
    // reach the field.
    for (const QString &text : {QString("ж"), QString("\u0663"), QString("1")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(ui->edtSumma, &press);
    }
    QCOMPARE(ui->edtSumma->text(), QString("11"));
    // QLineEdit accepts input methods by default, and their text does not come as key presses.
    // With the attribute off it cannot get around the keystroke filter.
    QVERIFY(!ui->edtSumma->testAttribute(Qt::WA_InputMethodEnabled));
}

void TestMainWindow::tabOrder()
{
    // The first field is repeated at the end, so the loop also checks that Tab wraps round from
    // the last words box. It counts on the amount field having the focus in a new window.
    const QList<QWidget *> order = {ui->edtSumma,   ui->edtStavka,    ui->btnVydelit, ui->btnNachislit,
                                    ui->memSumprop, ui->memPropUnNDS, ui->memPropNDS, ui->edtSumma};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        GUI_TRY_COMPARE(QApplication::focusWidget(), order[i]);
    }
    // The focus is now on the last entry, index 7, so the way back starts at 6. The index is
    // signed, which lets the loop end once it drops below 0.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        GUI_TRY_COMPARE(QApplication::focusWidget(), order[i]);
    }
    // Tab into a field selects its text.
    ui->edtStavka->setText("18");
    QTest::keyClick(ui->edtSumma, Qt::Key_Tab);
    GUI_TRY_VERIFY(ui->edtStavka->hasFocus());
    QCOMPARE(ui->edtStavka->selectedText(), QString("18"));
}

void TestMainWindow::separatorFollowsTheRegionalFormat()
{
    ui->edtSumma->setText("100");
    ui->edtStavka->setText("18");
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    QCOMPARE(ui->lblSumNDS->text(), QString("15,25"));

    // The regional format changes and the toolkit says so.
    qputenv("LC_ALL", "en_US.UTF-8");
    // Changing the environment does not make Qt send anything, so the event is delivered by hand.
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(windows->main(), &change);

    // The input is unchanged, so only the separator in the results may differ: 15,25 becomes
    // 15.25.
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    QCOMPARE(ui->lblSumNDS->text(), QString("15.25"));
    QCOMPARE(ui->lblbezNDS->text(), QString("84.75"));
    ui->edtSumma->setText("7");
    ui->edtSumma->setCursorPosition(1);
    QTest::keyClicks(ui->edtSumma, ",");
    // The typed comma is now the foreign separator, and it is turned into a full stop.
    QCOMPARE(ui->edtSumma->text(), QString("7."));
    // A text typed under the old separator is no longer a number.
    ui->edtSumma->setText("15,25");
    const BoxSeen box = answerBox([&] { QTest::mouseClick(ui->btnVydelit, Qt::LeftButton); });
    QCOMPARE(box.text, QString("'15,25' is not a valid floating point value."));

    // The environment is shared by the whole process, and the later tests expect a comma again.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication::sendEvent(windows->main(), &change);
    QTest::mouseClick(ui->btnVydelit, Qt::LeftButton);
    // With the comma back, "15,25" is a number once more, and 15.25 * 18 / 118 is 2.326, shown as
    // 2,33.
    QCOMPARE(ui->lblSumNDS->text(), QString("2,33"));
}

void TestMainWindow::altCRunsExit()
{
    // Exit itself ends the process (checked end to end); here only that
    // Ctrl+Q and Alt+C reach it from an input field.
    disconnect(ui->mnuVyhod, &QAction::triggered, windows->main(), nullptr);
    // Created after the disconnect, which removed only the connections to the main window. The spy
    // is a receiver of its own and counts the triggers without the process ending.
    QSignalSpy exits(ui->mnuVyhod, &QAction::triggered);
    QTest::keyClick(ui->edtSumma, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(exits.size(), 1);
    QTest::keyClick(ui->edtSumma, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(exits.size(), 2);
    // Neither key press may leave a character behind in the field.
    QCOMPARE(ui->edtSumma->text(), QString());
}

void TestMainWindow::applicationErrorAtStartUp()
{
    int code = 0;
    const BoxSeen box = answerBox([&code] {
        // The cast holds because QTEST_MAIN has created a QApplication. The callback stands in for
        // the start-up work and throws, and the error must end as a box and exit code 1, not
        // escape from startApplication.
        code = startApplication(static_cast<QApplication &>(*QCoreApplication::instance()),
                                [] { throw calc::EOverflow(); });
    });
    QCOMPARE(code, 1);
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Application Error"));
    // The module name is the file name of the running program, worked out here so that the check
    // does not depend on what the test binary is called.
    QCOMPARE(box.text, QString("Exception EOverflow in module %1.\nFloating point overflow.")
                           .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

bool TestMainWindow::command(bool extract, const QString &amount, const QString &rate)
{
    ui->edtSumma->setText(amount);
    ui->edtStavka->setText(rate);
    // Any box is answered on the way, so a failing command leaves no modal window behind, and its
    // effects can be checked as soon as this returns.
    const BoxSeen box
        = answerBox([&] { QTest::mouseClick(extract ? ui->btnVydelit : ui->btnNachislit, Qt::LeftButton); });
    return !box.shown;
}

WordsMenuSeen TestMainWindow::openWordsMenu(QPlainTextEdit *memo, bool byKeyboard)
{
    WordsMenuSeen seen;
    const auto readMenu = [&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        seen.shown = true;
        for (const QAction *action : menu->actions())
            seen.texts << (action->isSeparator() ? QString("-") : action->text());
        // value(0) gives null for an empty menu, where at(0) would abort, so the next check can
        // report it.
        QAction *first = menu->actions().value(0);
        QVERIFY(first);
        seen.firstShortcut = first->shortcut();
        seen.firstShortcutShown = first->isShortcutVisibleInContextMenu();
        seen.firstEnabled = first->isEnabled();
        // The menu's accessible children are its items, so child 0 is the first one. A null here
        // leaves the defaults, and the name check in phraseItemHeadsWordsMenus would then fail.
        if (QAccessibleInterface *item = QAccessible::queryAccessibleInterface(menu)->child(0)) {
            seen.firstName = item->text(QAccessible::Name);
            seen.firstUnavailableToReader = item->state().disabled;
        }
        // The tooltip request goes to the menu at the centre of the item, as if the pointer rested
        // there. Reading the action's toolTip() would not show whether the menu displays it.
        const QPoint at = menu->actionGeometry(first).center();
        QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &help);
        // Visibility is asked first, so that a text from an earlier tooltip is not taken for this
        // one. It is hidden afterwards so that it cannot show up in the next reading.
        seen.firstToolTip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        // Down passes over a disabled item, and Return then picks whatever
        // it landed on.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction() == first, first->isEnabled());
        QTest::keyClick(menu, Qt::Key_Return);
    };
    const QPoint at(5, 5);
    // In a scroll area the mouse acts on the viewport, while keys go to the widget itself. The
    // event is sent to whichever would receive the real one.
    QWidget *target = byKeyboard ? static_cast<QWidget *>(memo) : memo->viewport();
    QContextMenuEvent event(byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, at,
                            target->mapToGlobal(at));
    guitest::runModal([&] { QApplication::sendEvent(target, &event); }, readMenu);
    return seen;
}

void TestMainWindow::phraseItemHeadsWordsMenus_data()
{
    // clang-format off
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("amount in words, mouse")         << "memSumprop"   << false;
    QTest::newRow("VAT in words, mouse")            << "memPropNDS"   << false;
    QTest::newRow("second amount in words, mouse")  << "memPropUnNDS" << false;
    QTest::newRow("VAT in words, Menu key")         << "memPropNDS"   << true;
    // clang-format on
}

// Above the items the boxes had, with a separator after it; disabled with
// the reason until a command succeeds, and then it copies that command's
// phrase.
void TestMainWindow::phraseItemHeadsWordsMenus()
{
    QFETCH(QString, memo);
    QFETCH(bool, byKeyboard);
    auto *box = windows->main()->findChild<QPlainTextEdit *>(memo);
    QVERIFY(box);
    QStringList standard;
    {
        // The caller owns the menu that createStandardContextMenu returns. It is listed and
        // destroyed within this scope, before the real one opens, and gives the expected items
        // without spelling out Qt's texts here.
        const std::unique_ptr<QMenu> plain(box->createStandardContextMenu());
        for (const QAction *action : plain->actions())
            standard << (action->isSeparator() ? QString("-") : action->text());
    }
    QVERIFY(!standard.isEmpty());
    const QKeySequence ctrlShiftC(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    QApplication::clipboard()->setText("kept");

    const WordsMenuSeen before = openWordsMenu(box, byKeyboard);
    QVERIFY(before.shown);
    // The expected list is the command, a separator and then the standard items, untouched and in
    // order. The next line pins the wording that the constant stands for.
    QCOMPARE(before.texts, QStringList({fromUtf8(calc::kPhraseCommand), "-"}) + standard);
    QCOMPARE(before.texts.first(), QString("Копировать для документа"));
    QCOMPARE(before.firstShortcut, ctrlShiftC);
    // The core states the shortcut as plain text, so the comparison uses the portable form, which
    // does not change with the language.
    QCOMPARE(before.firstShortcut.toString(QKeySequence::PortableText), fromUtf8(calc::kPhraseShortcut));
    QVERIFY(before.firstShortcutShown);
    QVERIFY(!before.firstEnabled);
    QCOMPARE(before.firstName, QString("Копировать для документа"));
    QVERIFY(before.firstUnavailableToReader);
    QCOMPARE(before.firstToolTip, fromUtf8(calc::kPhraseBeforeCommand));
    // openWordsMenu pressed Down and Return in the menu, and the disabled item must not have
    // copied anything.
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    QVERIFY(command(true, "1200", "20"));
    const WordsMenuSeen after = openWordsMenu(box, byKeyboard);
    QCOMPARE(after.texts, before.texts);
    QVERIFY(after.firstEnabled);
    QCOMPARE(after.firstName, QString("Копировать для документа"));
    QVERIFY(!after.firstUnavailableToReader);
    // Once the item works there is no reason to give, so the menu shows no tooltip.
    QCOMPARE(after.firstToolTip, QString());
    // The copying was done by the Return inside openWordsMenu. For extraction the phrase leads
    // with the 1200 entered, of which 200 is VAT.
    QCOMPARE(QApplication::clipboard()->text(), kExtract1200At20);
}

void TestMainWindow::phraseShortcutCopies_data()
{
    // clang-format off
    QTest::addColumn<bool>("extract");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("phrase");

    // The phrases do not depend on where the focus is, so each appears with two controls. One case
    // has the focus on the button for adding after an extraction was run.
    QTest::newRow("extract 1200 at 20, amount field") << true  << "1200" << "20" << "edtSumma"     << kExtract1200At20;
    QTest::newRow("extract 1200 at 20, words box")    << true  << "1200" << "20" << "memSumprop"   << kExtract1200At20;
    QTest::newRow("add 1000 at 22, rate field")       << false << "1000" << "22" << "edtStavka"    << kAdd1000At22;
    QTest::newRow("add 1000 at 22, words box")        << false << "1000" << "22" << "memPropUnNDS" << kAdd1000At22;
    QTest::newRow("extract 1000 at 0, button")        << true  << "1000" << "0"  << "btnNachislit" << kExtract1000At0;
    QTest::newRow("extract 1000 at 0, words box")     << true  << "1000" << "0"  << "memPropNDS"   << kExtract1000At0;
    // clang-format on
}

// Ctrl+Shift+C anywhere in the window, the fields included, puts the phrase
// on the clipboard and leaves the control as it was; before any command it
// does nothing.
void TestMainWindow::phraseShortcutCopies()
{
    QFETCH(bool, extract);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, control);
    QFETCH(QString, phrase);
    auto *target = windows->main()->findChild<QWidget *>(control);
    QVERIFY(target);
    auto *field = qobject_cast<QLineEdit *>(target);

    QApplication::clipboard()->setText("kept");
    target->setFocus(Qt::TabFocusReason);
    GUI_TRY_COMPARE(QApplication::focusWidget(), target);
    // No command has run in this window yet, so the clipboard must keep its text, and a field must
    // not take the C as typing.
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    if (field)
        QCOMPARE(field->text(), QString());

    QVERIFY(command(extract, amount, rate));
    // Set again because the click that ran the command may have moved the focus.
    target->setFocus(Qt::TabFocusReason);
    GUI_TRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), phrase);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), phrase.toUtf8());
    // Only plain text may be offered. With an HTML version on the clipboard, a word processor
    // could bring in foreign formatting.
    QCOMPARE(QApplication::clipboard()->mimeData()->formats().contains("text/html"), false);
    if (field)
        QCOMPARE(field->text(), control == "edtSumma" ? amount : rate);
}

void TestMainWindow::phraseFollowsTheLastGoodCommand_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("commands");  // "x" or "+", amount, rate; the last one's effect is checked
    QTest::addColumn<QString>("phrase");        // copied after them; empty: nothing copied
    QTest::addColumn<QString>("unavailable");   // the disabled item's tooltip

    const QString before = fromUtf8(calc::kPhraseBeforeCommand), outOfRange = fromUtf8(calc::kPhraseOutOfRange);
    QTest::newRow("empty amount before any command")  << QStringList{"x", "", "20"} << "" << before;
    // The failed extraction changes nothing, so the phrase of the earlier addition can still be
    // copied.
    QTest::newRow("empty amount keeps the phrase")    << QStringList{"+", "1000", "22", "x", "", "20"} << kAdd1000At22 << "";
    QTest::newRow("fractional rate keeps the phrase") << QStringList{"x", "1200", "20", "+", "100", "18,5"} << kExtract1200At20 << "";
    // The calculation itself succeeds with 10^13, but there is no phrase for it. The older phrase
    // has to go, because it would no longer match the amounts on the screen.
    QTest::newRow("10^13 rubles: none")               << QStringList{"x", "1200", "20", "x", "10000000000000", "20"} << "" << outOfRange;
    // A failure also keeps the state of having no phrase: the tooltip still gives the range as the
    // reason, and the first command's result is still the one that counts.
    QTest::newRow("a failure after 10^13 keeps none") << QStringList{"x", "10000000000000", "20", "x", "", "20"} << "" << outOfRange;
    QTest::newRow("back in range after 10^13")        << QStringList{"x", "10000000000000", "20", "x", "1000", "0"} << kExtract1000At0 << "";
    // clang-format on
}

void TestMainWindow::phraseFollowsTheLastGoodCommand()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, phrase);
    QFETCH(QString, unavailable);
    auto *item = windows->main()->findChild<QAction *>("mnuDlyaDokumenta");
    QVERIFY(item);

    // The list is read in threes: the command, the amount and the rate.
    for (qsizetype i = 0; i + 2 < commands.size(); i += 3) {
        const bool good = command(commands[i] == "x", commands[i + 1], commands[i + 2]);
        // An empty amount or a fractional rate fails; every other row runs.
        QCOMPARE(good, !commands[i + 1].isEmpty() && !commands[i + 2].contains(','));
    }
    QCOMPARE(item->isEnabled(), !phrase.isEmpty());
    // A QAction with no tooltip of its own returns its text, so that is what an empty entry in the
    // table is compared with.
    QCOMPARE(item->toolTip(), unavailable.isEmpty() ? item->text() : unavailable);

    QApplication::clipboard()->setText("kept");
    ui->edtSumma->setFocus();
    GUI_TRY_VERIFY(ui->edtSumma->hasFocus());
    QTest::keyClick(ui->edtSumma, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // An untouched "kept" shows that the shortcut did nothing while there was no phrase.
    QCOMPARE(QApplication::clipboard()->text(), phrase.isEmpty() ? QString("kept") : phrase);
}

void TestMainWindow::fieldClipboardLettersAfterACommand_data()
{
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");

    QTest::newRow("Ctrl+C, amount") << "edtSumma"  << int(Qt::Key_C);
    QTest::newRow("Ctrl+V, amount") << "edtSumma"  << int(Qt::Key_V);
    QTest::newRow("Ctrl+X, amount") << "edtSumma"  << int(Qt::Key_X);
    QTest::newRow("Ctrl+Z, amount") << "edtSumma"  << int(Qt::Key_Z);
    QTest::newRow("Ctrl+C, rate")   << "edtStavka" << int(Qt::Key_C);
    QTest::newRow("Ctrl+V, rate")   << "edtStavka" << int(Qt::Key_V);
    QTest::newRow("Ctrl+X, rate")   << "edtStavka" << int(Qt::Key_X);
    QTest::newRow("Ctrl+Z, rate")   << "edtStavka" << int(Qt::Key_Z);
    // clang-format on
}

// With a phrase to copy, the clipboard letters in the fields still do
// nothing: only Ctrl with Shift and C is the phrase's.
void TestMainWindow::fieldClipboardLettersAfterACommand()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    auto *edit = windows->main()->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QVERIFY(command(true, "1200", "20"));
    QApplication::clipboard()->setText("kept");
    edit->setFocus();
    GUI_TRY_VERIFY(edit->hasFocus());
    // Typed into after a command, so that Ctrl+Z has something to undo.
    edit->setCursorPosition(edit->text().size());
    QTest::keyClick(edit, Qt::Key_5);
    const QString typed = edit->text();
    // command() left 1200 in the amount and 20 in the rate, and the 5 goes after them.
    QCOMPARE(typed, field == "edtSumma" ? QString("12005") : QString("205"));
    // With everything selected, each of the four keys would leave a trace if it worked: a changed
    // clipboard, "kept" in the field, an empty field, or the 5 undone.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
}

// Creates the QApplication that the widgets need before the tests run. The moc file is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
