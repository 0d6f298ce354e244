// The error box's text and the application title.
#include <QtTest>

#include "calc/report_text.h"

using namespace calc;

class TestReportText : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
};

void TestReportText::errorBoxText_data()
{
    // clang-format off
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
    // clang-format on
}

void TestReportText::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ErrorBoxText(message.toStdString())), expected);
}

void TestReportText::applicationTitle_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed program")  << "/usr/bin/tavrelo"      << "Tavrelo";
    QTest::newRow("Windows style")      << "C:\\x\\Abc_DEF.exe"    << "Abc_def";
    QTest::newRow("cut at first dot")   << "/opt/a.b.c"            << "A";
    QTest::newRow("upper case rest")    << "TAVRELO"               << "Tavrelo";
    QTest::newRow("no folder")          << "calc.bin"              << "Calc";
    QTest::newRow("dotted folder")      << "/home/a.b/prog"        << "Prog";
    // clang-format on
}

void TestReportText::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), expected);
}

QTEST_APPLESS_MAIN(TestReportText)
#include "tst_report_text.moc"
