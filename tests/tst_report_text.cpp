// The error box's text, the application title and the regional separator.
#include <QtTest>

#include <cstdlib>

#include "calc/decimal_separator.h"
#include "calc/report_text.h"

using namespace calc;

class TestReportText : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
    void separatorFromDecimalPoint_data();
    void separatorFromDecimalPoint();
    void regionalSeparator_data();
    void regionalSeparator();
};

void TestReportText::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letter")      << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("quote")       << "'' is not a valid floating point value" << "'' is not a valid floating point value.";
    QTest::newRow("digit")       << "code 7"  << "code 7.";
    QTest::newRow("slash (47)")  << "a/"      << "a/.";
    QTest::newRow("full stop")   << "Done."   << "Done.";
    QTest::newRow("bang")        << "Done!"   << "Done!";
    QTest::newRow("parenthesis") << "(x)"     << "(x)";
    QTest::newRow("comma")       << "a,"      << "a,";
    QTest::newRow("minus")       << "a-"      << "a-";
    QTest::newRow("blank")       << "a "      << "a ";
    QTest::newRow("empty")       << ""        << "";
    QTest::newRow("Cyrillic")    << "ошибка"  << "ошибка.";
}

void TestReportText::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ErrorBoxText(message.toStdString())), expected);
}

void TestReportText::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed program")  << "/usr/bin/tavrelo"      << "Tavrelo";
    QTest::newRow("Windows style")      << "C:\\x\\Abc_DEF.exe"    << "Abc_def";
    QTest::newRow("cut at first dot")   << "/opt/a.b.c"            << "A";
    QTest::newRow("upper case rest")    << "TAVRELO"               << "Tavrelo";
    QTest::newRow("no folder")          << "calc.bin"              << "Calc";
    QTest::newRow("dotted folder")      << "/home/a.b/prog"        << "Prog";
}

void TestReportText::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), expected);
}

void TestReportText::separatorFromDecimalPoint_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("comma")           << ","   << QChar(',');
    QTest::newRow("full stop")       << "."   << QChar('.');
    QTest::newRow("two characters")  << ",,"  << QChar('.');
    QTest::newRow("empty")           << ""    << QChar('.');
    QTest::newRow("non-ASCII")       << "٫"   << QChar('.');
}

void TestReportText::separatorFromDecimalPoint()
{
    QFETCH(QString, point);
    QFETCH(QChar, expected);
    QCOMPARE(QChar(SeparatorFromDecimalPoint(point.toStdString())), expected);
}

void TestReportText::regionalSeparator_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("LANG Russian")              << QByteArray()        << QByteArray()        << QByteArray("ru_RU.UTF-8") << QChar(',');
    QTest::newRow("LANG English")              << QByteArray()        << QByteArray()        << QByteArray("en_US.UTF-8") << QChar('.');
    QTest::newRow("C")                         << QByteArray("C")     << QByteArray()        << QByteArray()              << QChar('.');
    QTest::newRow("LC_NUMERIC over LANG")      << QByteArray()        << QByteArray("ru_RU.UTF-8") << QByteArray("en_US.UTF-8") << QChar(',');
    QTest::newRow("LC_ALL over LC_NUMERIC")    << QByteArray("en_US.UTF-8") << QByteArray("ru_RU.UTF-8") << QByteArray() << QChar('.');
    QTest::newRow("unknown locale")            << QByteArray("xx_YY.UTF-8") << QByteArray()  << QByteArray()              << QChar('.');
}

void TestReportText::regionalSeparator()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(QChar, expected);
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            unsetenv(name);
        else
            setenv(name, value.constData(), 1);
    };
    set("LC_ALL", lcAll);
    set("LC_NUMERIC", lcNumeric);
    set("LANG", lang);
    ReloadDecimalSeparator();
    QCOMPARE(QChar(DecimalSeparator()), expected);
    QCOMPARE(QChar(ReadRegionalDecimalSeparator()), expected);
}

QTEST_APPLESS_MAIN(TestReportText)
#include "tst_report_text.moc"
