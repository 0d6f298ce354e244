// What the result panel shows after each command, made without any window.
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "calc/document_phrase.h"
#include "calc/panel.h"
#include "calc/window_layout.h"
#include "tests/core/core_cases.h"

using namespace calc;

Q_DECLARE_METATYPE(calc::VatCommand)

namespace {

QStringList texts(const VatPanel &p)
{
    return {QString::fromStdString(p.sumNds),     QString::fromStdString(p.label2),
            QString::fromStdString(p.secondSum),  QString::fromStdString(p.label4),
            QString::fromStdString(p.vatWords),   QString::fromStdString(p.secondWords),
            QString::fromStdString(p.amountWords)};
}

}  // namespace

class TestPanel : public QObject {
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void spokenTexts_data();
    void spokenTexts();
    void failedCommandMakesNoPanel();
    void updatesCarryThePanel_data();
    void updatesCarryThePanel();
    void panelKeepsTheNumbers();
    void kopecksWriteWhatTheDoublesShow();
    void documentPhrase_data();
    void documentPhrase();
};

void TestPanel::commands_data()
{
    // clang-format off
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<char>("separator");
    // VAT, Label2, second amount, Label4, VAT in words, second in words, amount in words
    QTest::addColumn<QStringList>("expected");

    const auto X = VatCommand::Extract;
    const auto A = VatCommand::Add;
    QTest::newRow("extract 1000 at 20") << X << "1000" << "20" << ',' << QStringList{
        "166,67", "Сумма без НДС", "833,33", "Сумма без НДС",
        "сто шестьдесят шесть рублей 67 копеек", "восемьсот тридцать три рубля 33 копейки",
        "одна тысяча рублей 00 копеек"};
    QTest::newRow("add 100 at 18, full stop") << A << "100" << "18" << '.' << QStringList{
        "18.00", "Сумма с НДС", "118.00", "Сумма с НДС",
        "восемнадцать рублей 00 копеек", "сто восемнадцать рублей 00 копеек", "сто рублей 00 копеек"};
    // The words say the number shown: 5,995 shows as 6,00.
    QTest::newRow("words follow the rounding") << A << "5,995" << "0" << ',' << QStringList{
        "0,00", "Сумма с НДС", "6,00", "Сумма с НДС",
        "00 копеек", "шесть рублей 00 копеек", "шесть рублей 00 копеек"};
    QTest::newRow("negative pasted amount") << X << "-118" << "18" << ',' << QStringList{
        "-18,00", "Сумма без НДС", "-100,00", "Сумма без НДС",
        "минус восемнадцать рублей 00 копеек", "минус сто рублей 00 копеек", "минус сто восемнадцать рублей 00 копеек"};
    QTest::newRow("too large for words") << A << "1E15" << "20" << ',' << QStringList{
        "200000000000000,00", "Сумма с НДС", "1,2E15", "Сумма с НДС",
        "двести триллионов рублей 00 копеек", "сумма слишком велика для записи прописью",
        "сумма слишком велика для записи прописью"};
    // clang-format on
}

void TestPanel::commands()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(char, separator);
    QFETCH(QStringList, expected);
    QCOMPARE(texts(RunVatCommand(command, amount.toStdString(), rate.toStdString(), separator)), expected);
}

void TestPanel::spokenTexts_data()
{
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("secondSumDescription");
    QTest::addColumn<QString>("secondWordsName");
    QTest::addColumn<QString>("announcement");
    // A screen reader names the second amount by the caption beside it, so
    // the names change with the command as the caption does.
    QTest::newRow("extract") << VatCommand::Extract << "1000" << ',' << "Сумма без НДС, руб."
                             << "Сумма без НДС прописью" << "Сумма НДС 166,67. Сумма без НДС 833,33.";
    QTest::newRow("add, full stop") << VatCommand::Add << "100" << '.' << "Сумма с НДС, руб."
                                    << "Сумма с НДС прописью" << "Сумма НДС 20.00. Сумма с НДС 120.00.";
    QTest::newRow("too large for words") << VatCommand::Add << "1E15" << ',' << "Сумма с НДС, руб."
                                         << "Сумма с НДС прописью"
                                         << "Сумма НДС 200000000000000,00. Сумма с НДС 1,2E15.";
}

void TestPanel::spokenTexts()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(char, separator);
    const VatPanel p = RunVatCommand(command, amount.toStdString(), "20", separator);
    QTEST(QString::fromStdString(p.secondSumDescription), "secondSumDescription");
    QTEST(QString::fromStdString(p.secondWordsName), "secondWordsName");
    QTEST(QString::fromStdString(p.announcement), "announcement");
}

void TestPanel::failedCommandMakesNoPanel()
{
    // The amount written with the other separator is no number: the command
    // throws before any text is made.
    QVERIFY_THROWS_EXCEPTION(EConvertError, RunVatCommand(VatCommand::Extract, "12,5", "20", '.'));
    QVERIFY_THROWS_EXCEPTION(EZeroDivide, RunVatCommand(VatCommand::Extract, "100", "-100", ','));
}

void TestPanel::updatesCarryThePanel_data()
{
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("phrase");

    // clang-format off
    QTest::newRow("extract 1000 at 20")            << VatCommand::Extract << "1000" << true;
    QTest::newRow("add 1E15: no phrase, a reason") << VatCommand::Add     << "1E15" << false;
    // clang-format on
}

// Each shell copies the updates and nothing else onto its controls, so one
// text left out is one the shells all miss, as the Win32 program once missed
// the second amount's description.
void TestPanel::updatesCarryThePanel()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(bool, phrase);

    const VatPanel p = RunVatCommand(command, amount.toStdString(), "20", ',');
    // clang-format off
    const struct {
        std::string_view control;
        Change what;
        const std::string &text;
    } expected[] = {
        {"lblSumNDS",    Change::Text,        p.sumNds},
        {"Label2",       Change::Text,        p.label2},
        {"Label4",       Change::Text,        p.label4},
        {"lblbezNDS",    Change::Text,        p.secondSum},
        {"lblbezNDS",    Change::Description, p.secondSumDescription},
        {"memSumprop",   Change::Text,        p.amountWords},
        {"memPropUnNDS", Change::Text,        p.secondWords},
        {"memPropUnNDS", Change::Name,        p.secondWordsName},
        {"memPropNDS",   Change::Text,        p.vatWords},
        {kPhraseControl, Change::Copied,      p.documentPhrase},
        {kPhraseControl, Change::WhyDisabled, p.documentPhraseUnavailable},
    };
    // clang-format on
    const std::vector<ControlUpdate> updates = PanelUpdates(p);
    QCOMPARE(updates.size(), std::size(expected));
    for (const auto &e : expected) {
        const auto same = [&e](const ControlUpdate &u) { return u.control == e.control && u.what == e.what; };
        QCOMPARE(std::count_if(updates.begin(), updates.end(), same), 1);
        QCOMPARE(std::find_if(updates.begin(), updates.end(), same)->text, e.text);
    }
    for (const ControlUpdate &u : updates) {
        if (u.control == kPhraseControl) {
            QVERIFY(u.what == Change::Copied || u.what == Change::WhyDisabled);
            continue;
        }
        const ui::Control *control = ui::FindControl(ui::kMainControls, u.control);
        QVERIFY2(control, std::string(u.control).c_str());
        const ui::Kind kind = u.what == Change::Description ? ui::Kind::Label
                              : u.what == Change::Name      ? ui::Kind::Memo
                                                            : control->kind;
        QCOMPARE(control->kind, kind);
        QVERIFY(kind == ui::Kind::Label || kind == ui::Kind::Memo);
        QVERIFY(!u.text.empty());
    }
    // The command is enabled exactly when there is a phrase, and then it
    // needs no reason.
    QCOMPARE(p.documentPhrase.empty(), !phrase);
    QCOMPARE(p.documentPhraseUnavailable.empty(), phrase);
}

void TestPanel::panelKeepsTheNumbers()
{
    const VatPanel p = RunVatCommand(VatCommand::Extract, "100", "18", ',');
    const VatResult r = ComputeVat(VatCommand::Extract, "100", "18", ',');
    QCOMPARE(p.result.summa, r.summa);
    QCOMPARE(p.result.stavka, r.stavka);
    QCOMPARE(p.result.sumNds, r.sumNds);
    QCOMPARE(p.result.secondSum, r.secondSum);
    // PanelFor alone gives the same panel as the whole command.
    QCOMPARE(texts(PanelFor(VatCommand::Extract, r, ',')), texts(p));
}

// A command in kopecks writes its panel from the kopecks; the texts must be
// the very ones FormatFixed and SumProp give for the doubles it stores, over
// the whole range: kopecks alone, every length up to 13 digits, negatives,
// the range's last kopeck, and both separators.
void TestPanel::kopecksWriteWhatTheDoublesShow()
{
    std::mt19937_64 rng(28);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 15);
        std::int64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        std::int64_t kopecks = i == 0 ? 999999999999999 : static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
        if (rng() % 4 == 0)
            kopecks = -kopecks;
        const std::int64_t magnitude = kopecks < 0 ? -kopecks : kopecks;
        char typed[32];
        std::snprintf(typed, sizeof typed, "%s%lld,%02lld", kopecks < 0 ? "-" : "",
                      static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
        const std::string amount = typed;
        const char *rates[] = {"0", "10", "20", "22", "100", "-20", "-150", "7"};
        const auto command = (i & 1) ? VatCommand::Add : VatCommand::Extract;
        const char separator = (i & 2) ? ',' : '.';
        const VatResult exact = ComputeVat(command, amount, rates[i / 4 % 8], ',');
        if (!exact.exact)
            continue;
        VatResult fromDoubles = exact;
        fromDoubles.exact = false;
        const QStringList want = texts(PanelFor(command, fromDoubles, separator));
        const QStringList got = texts(PanelFor(command, exact, separator));
        if (got != want)
            QFAIL(qPrintable(QString::fromStdString(amount) + " at " + rates[i / 4 % 8] + ": " + got.join(" | ")
                             + " instead of " + want.join(" | ")));
        ++compared;
    }
    QVERIFY(compared > 150000);
}

void TestPanel::documentPhrase_data()
{
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("expected");
    for (const auto &c : core_cases::kDocumentPhrases) {
        QTest::newRow(c.name) << c.command << QString::fromUtf8(c.amount) << QString::fromUtf8(c.rate) << c.separator
                              << QString::fromUtf8(c.expected);
    }
}

// The panel carries the phrase of its command, or says why there is none.
void TestPanel::documentPhrase()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(char, separator);
    QFETCH(QString, expected);
    const VatPanel p = RunVatCommand(command, amount.toStdString(), rate.toStdString(), separator);
    QCOMPARE(QString::fromStdString(p.documentPhrase), expected);
    QCOMPARE(QString::fromStdString(p.documentPhraseUnavailable),
             expected.isEmpty() ? QString::fromUtf8(kPhraseOutOfRange.data(), kPhraseOutOfRange.size()) : QString());
}

QTEST_APPLESS_MAIN(TestPanel)
#include "tst_panel.moc"
