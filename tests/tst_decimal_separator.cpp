// The decimal separator: which character a regional format's decimal point
// gives, and which format the environment selects.
#include <QtTest>

#include <cstdlib>

#include "app/desktop/regional_format.h"
#include "calc/decimal_separator.h"

// Checks two functions by table: one turns the bytes of a decimal point into a single separator
// character, the other picks that character from the process environment. Each slot ending in
// _data fills the rows for the slot of the same name, which Qt Test then runs once per row. In the
// rows here a single ASCII byte comes back as itself, and whatever else is given falls back to the
// full stop. The regional rows share one environment, so each run sets or removes all three
// variables before it reads.
class TestDecimalSeparator : public QObject {
    Q_OBJECT

private slots:
    void fromDecimalPoint_data();
    void fromDecimalPoint();
    void regional_data();
    void regional();
};

void TestDecimalSeparator::fromDecimalPoint_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("comma")                    << QByteArray(",")       << QChar(',');
    QTest::newRow("full stop")                << QByteArray(".")       << QChar('.');
    QTest::newRow("other ASCII")              << QByteArray("'")       << QChar('\'');
    // It is the length that counts here: the first byte alone would give a comma.
    QTest::newRow("two characters")           << QByteArray(",,")      << QChar('.');
    QTest::newRow("empty")                    << QByteArray()          << QChar('.');
    // One byte, so only the ASCII check refuses it.
    QTest::newRow("one byte, not ASCII")      << QByteArray("\xAB")    << QChar('.');
    // Two bytes in UTF-8, so the length alone is enough to refuse it.
    QTest::newRow("Arabic decimal separator") << QByteArray("\xD9\xAB") << QChar('.');
    // clang-format on
}

void TestDecimalSeparator::fromDecimalPoint()
{
    QFETCH(QByteArray, point);
    QFETCH(QChar, expected);
    QCOMPARE(QChar(calc::SeparatorFromDecimalPoint(point.toStdString())), expected);
}

void TestDecimalSeparator::regional_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("LANG Russian")           << QByteArray()              << QByteArray()              << QByteArray("ru_RU.UTF-8") << QChar(',');
    QTest::newRow("LANG English")           << QByteArray()              << QByteArray()              << QByteArray("en_US.UTF-8") << QChar('.');
    QTest::newRow("C")                      << QByteArray("C")           << QByteArray()              << QByteArray()              << QChar('.');
    QTest::newRow("LC_NUMERIC over LANG")   << QByteArray()              << QByteArray("ru_RU.UTF-8") << QByteArray("en_US.UTF-8") << QChar(',');
    // The comma that LC_NUMERIC gives in the row above must lose to LC_ALL.
    QTest::newRow("LC_ALL over LC_NUMERIC") << QByteArray("en_US.UTF-8") << QByteArray("ru_RU.UTF-8") << QByteArray()              << QChar('.');
    QTest::newRow("unknown locale")         << QByteArray("xx_YY.UTF-8") << QByteArray()              << QByteArray()              << QChar('.');
    // clang-format on
}

void TestDecimalSeparator::regional()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(QChar, expected);
    const auto set = [](const char *name, const QByteArray &value) {
        // An empty cell stands for an unset variable. Removing it keeps out a value left by the
        // previous row or inherited from the shell.
        if (value.isEmpty())
            unsetenv(name);
        else
            setenv(name, value.constData(), 1);
    };
    set("LC_ALL", lcAll);
    set("LC_NUMERIC", lcNumeric);
    set("LANG", lang);
    QCOMPARE(QChar(ReadRegionalDecimalSeparator()), expected);
}

QTEST_APPLESS_MAIN(TestDecimalSeparator)
#include "tst_decimal_separator.moc"
