// The error box's text and the application title.
#include <QtTest>

#include "calc/report_text.h"
#include "tests/core/window_rules_cases.h"

using namespace calc;

class TestReportText : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxMessage_data();
    void errorBoxMessage();
    void errorBoxMessageKeepsTheEndsOfALongText();
    void startupFailureText_data();
    void startupFailureText();
    void elideMiddle_data();
    void elideMiddle();
    void elideMiddleMeasuresPixels();
    void errorBox_data();
    void errorBox();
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

void TestReportText::errorBoxMessage_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(window_rules_cases::kErrorTexts); ++i)
        QTest::newRow(window_rules_cases::kErrorTexts[i].name) << int(i);
}

void TestReportText::errorBoxMessage()
{
    QFETCH(int, row);
    const auto &c = window_rules_cases::kErrorTexts[row];
    QCOMPARE(QString::fromStdString(ErrorBoxMessage(c.message)), QString::fromUtf8(c.shown.data(), c.shown.size()));
}

void TestReportText::errorBoxMessageKeepsTheEndsOfALongText()
{
    // Cyrillic, so that the cut counts characters and not bytes.
    const QString message = QStringLiteral("'") + QString(600, QChar(0x0436)) + QStringLiteral("' x");
    const QString shown = QString::fromStdString(ErrorBoxMessage(message.toStdString()));
    const QString full = message + QLatin1Char('.');
    QCOMPARE(shown, full.left(kErrorKeptEnd) + QChar(0x2026) + full.right(kErrorKeptEnd));
    // At the limit, full stop included, nothing is cut.
    const QString limit(int(2 * kErrorKeptEnd), QLatin1Char('7'));
    QCOMPARE(QString::fromStdString(ErrorBoxMessage(limit.toStdString())), limit + QLatin1Char('.'));
}

void TestReportText::startupFailureText_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(window_rules_cases::kStartupFailures); ++i)
        QTest::newRow(window_rules_cases::kStartupFailures[i].name) << int(i);
}

void TestReportText::startupFailureText()
{
    QFETCH(int, row);
    const auto &c = window_rules_cases::kStartupFailures[row];
    try {
        window_rules_cases::ThrowStartupError(c.error, c.message);
        QFAIL("nothing thrown");
    } catch (const std::exception &error) {
        QCOMPARE(QString::fromStdString(StartupFailureText(error, c.programPath)),
                 QString::fromUtf8(c.text.data(), c.text.size()));
    }
}

void TestReportText::elideMiddle_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fits unchanged")          << "abcdefghij" << 10 << "abcdefghij";
    QTest::newRow("odd: one more in front")  << "abcdefghij" << 6  << "abc…ij";
    QTest::newRow("even: halves")            << "abcdefghij" << 5  << "ab…ij";
    QTest::newRow("Cyrillic by characters")  << "абвгдежзик" << 5  << "аб…ик";
    QTest::newRow("one from each end")       << "abcdefghij" << 3  << "a…j";
    QTest::newRow("too narrow for that")     << "abcdefghij" << 2  << "…";
    QTest::newRow("empty")                   << ""           << 0  << "";
    // clang-format on
}

void TestReportText::elideMiddle()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const auto perCharacter = [](std::string_view t) { return int(QString::fromUtf8(t.data(), t.size()).size()); };
    QCOMPARE(QString::fromStdString(ElideMiddle(text.toStdString(), width, perCharacter)), expected);
}

void TestReportText::elideMiddleMeasuresPixels()
{
    const auto wide = [](std::string_view t) {
        int n = 0;
        // 'w' takes three pixels, the rest one: the result must fit the width
        // by the measure, not by counting characters.
        for (const QChar c : QString::fromUtf8(t.data(), t.size()))
            n += c == QLatin1Char('w') ? 3 : 1;
        return n;
    };
    QCOMPARE(QString::fromStdString(ElideMiddle("wwwwabcdef", 7, wide)), QStringLiteral("w…f"));
    QCOMPARE(QString::fromStdString(ElideMiddle("abcdefwwww", 7, wide)), QStringLiteral("ab…w"));
}

void TestReportText::errorBox_data()
{
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("desktop, fits")       << "'' is not a valid floating point value" << "/usr/bin/tavrelo"
                                         << 640 << "Tavrelo" << "'' is not a valid floating point value.";
    QTest::newRow("Windows, elided")     << "'123456789' is not a valid integer value" << "C:\\T\\TAVRELO.EXE"
                                         << 9   << "Tavrelo" << "'123…lue.";
    QTest::newRow("page, controls seen") << QString("'1\n2' is not a valid integer value") << "tavrelo.wasm"
                                         << 640 << "Tavrelo" << "'1␊2' is not a valid integer value.";
    // clang-format on
}

// What the three programs show, made in one call: each shell only measures
// and draws.
void TestReportText::errorBox()
{
    QFETCH(QString, message);
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const auto perCharacter = [](std::string_view t) { return int(QString::fromUtf8(t.data(), t.size()).size()); };
    const ErrorBox box = ErrorBoxFor(message.toStdString(), path.toStdString(), width, perCharacter);
    QCOMPARE(QString::fromStdString(box.title), title);
    QCOMPARE(QString::fromStdString(box.text), text);
    QCOMPARE(box.button, std::string_view{"OK"});
}

QTEST_APPLESS_MAIN(TestReportText)
#include "tst_report_text.moc"
