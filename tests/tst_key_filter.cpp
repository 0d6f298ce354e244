// The keystroke filter's decisions, for both separators.
#include <QtTest>

#include "calc/field_keys.h"
#include "calc/key_filter.h"
#include "tests/core/window_rules_cases.h"

using namespace calc;

// Runs the keystroke filter's functions on tables of input and compares the answers, with no
// window and no application object. Qt Test pairs each slot with the _data slot of the same name
// and runs it once per row. The rows for DopChar are written here, while JudgeFieldKey and
// JudgeFieldEdit are checked against arrays in window_rules_cases.h, so a case added there is run
// without a change here. The tests share no state, and their order does not matter.
class TestKeyFilter : public QObject {
    Q_OBJECT

private slots:
    void dopChar_data();
    void dopChar();
    // What the fields do with a whole key press, Enter and the keys that
    // type nothing included.
    void judgeFieldKey_data();
    void judgeFieldKey();
    void judgeFieldEdit_data();
    void judgeFieldEdit();
    void enterTarget();
};

// The text column is what the field holds before the key. An expected 0 means the key is refused;
// another value is the character to insert, which can differ from the key: '.' after "12" with a
// comma separator gives ','.
void TestKeyFilter::dopChar_data()
{
    // clang-format off
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<uint>("expected");

    const QChar comma(','), stop('.');
    QTest::newRow("digit into empty")              << uint('7')  << ""     << comma << uint('7');
    QTest::newRow("digit after separator")         << uint('5')  << "12,"  << comma << uint('5');
    QTest::newRow("backspace into empty")          << 8u         << ""     << comma << 8u;
    QTest::newRow("Enter passes")                  << 13u        << "12"   << comma << 13u;
    QTest::newRow("comma into empty")              << uint(',')  << ""     << comma << 0u;
    QTest::newRow("full stop into empty")          << uint('.')  << ""     << comma << 0u;
    QTest::newRow("comma after digit")             << uint(',')  << "12"   << comma << uint(',');
    QTest::newRow("full stop becomes comma")       << uint('.')  << "12"   << comma << uint(',');
    QTest::newRow("second comma")                  << uint(',')  << "12,"  << comma << 0u;
    QTest::newRow("separator anywhere")            << uint('.')  << "1,5"  << comma << 0u;
    QTest::newRow("comma becomes full stop")       << uint(',')  << "7"    << stop  << uint('.');
    // Only the separator in force blocks a second one. "1,5" holds a comma but no full stop, and
    // it ends in a digit, so '.' is let in.
    QTest::newRow("other separator is no guard")   << uint('.')  << "1,5"  << stop  << uint('.');
    QTest::newRow("after a non-digit")             << uint(',')  << "-"    << comma << 0u;
    // DopChar is told nothing of a selection. The "5" would be replaced by the comma, yet it still
    // counts as the digit before it.
    QTest::newRow("whole selected text judged")    << uint(',')  << "5"    << comma << uint(',');
    QTest::newRow("letter")                        << uint('a')  << "1"    << comma << 0u;
    QTest::newRow("Cyrillic letter")               << uint(0x0436) << "1"  << comma << 0u;
    QTest::newRow("blank")                         << uint(' ')  << "1"    << comma << 0u;
    QTest::newRow("minus")                         << uint('-')  << ""     << comma << 0u;
    QTest::newRow("plus")                          << uint('+')  << "1"    << comma << 0u;
    QTest::newRow("semicolon")                     << uint(';')  << "1"    << comma << 0u;
    // Ctrl with a letter arrives as that letter's place in the alphabet: C is 3, V is 22, X is 24
    // and Z is 26.
    QTest::newRow("Ctrl+C")                        << 3u         << "1"    << comma << 0u;
    QTest::newRow("Ctrl+V")                        << 22u        << "1"    << comma << 0u;
    QTest::newRow("Ctrl+X")                        << 24u        << "1"    << comma << 0u;
    QTest::newRow("Ctrl+Z")                        << 26u        << "1"    << comma << 0u;
    QTest::newRow("Esc")                           << 27u        << "1"    << comma << 0u;
    QTest::newRow("Tab")                           << 9u         << "1"    << comma << 0u;
    // A separator that is neither ',' nor '.' is only reached through them.
    QTest::newRow("typed odd separator")           << uint('/')  << "1"    << QChar('/') << 0u;
    QTest::newRow("comma gives odd separator")     << uint(',')  << "1"    << QChar('/') << uint('/');
    // The text is passed as UTF-8, where this letter takes two bytes. Neither is an ASCII digit,
    // so the comma is refused.
    QTest::newRow("ends in a Cyrillic letter")     << uint(',')  << "1ж"   << comma << 0u;
    // clang-format on
}

void TestKeyFilter::dopChar()
{
    QFETCH(uint, key);
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(uint, expected);
    // toLatin1 narrows the separator to one char, so a separator in the table has to be a Latin-1
    // character.
    QCOMPARE(uint(DopChar(key, text.toStdString(), separator.toLatin1())), expected);
}

void TestKeyFilter::judgeFieldKey_data()
{
    // The row carries only an index. judgeFieldKey looks the case up again, so both slots must use
    // the same array.
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(window_rules_cases::kFieldKeys); ++i)
        QTest::newRow(window_rules_cases::kFieldKeys[i].name) << int(i);
}

void TestKeyFilter::judgeFieldKey()
{
    QFETCH(int, row);
    const auto &c = window_rules_cases::kFieldKeys[row];
    const FieldVerdict verdict = JudgeFieldKey(c.press, c.text, c.separator);
    QCOMPARE(int(verdict.action), int(c.action));
    QCOMPARE(uint(verdict.character), uint(c.character));
}

void TestKeyFilter::judgeFieldEdit_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(window_rules_cases::kFieldEdits); ++i)
        QTest::newRow(window_rules_cases::kFieldEdits[i].name) << int(i);
}

void TestKeyFilter::judgeFieldEdit()
{
    QFETCH(int, row);
    const auto &c = window_rules_cases::kFieldEdits[row];
    QCOMPARE(int(JudgeFieldEdit(c.edit)), int(c.action));
}

void TestKeyFilter::enterTarget()
{
    // Enter leads from the amount to the rate and from there to the extraction button. The answers
    // are widget object names.
    QCOMPARE(EnterTarget(Field::Summa), std::string_view{"edtStavka"});
    QCOMPARE(EnterTarget(Field::Stavka), std::string_view{"btnVydelit"});
}

QTEST_APPLESS_MAIN(TestKeyFilter)
#include "tst_key_filter.moc"
