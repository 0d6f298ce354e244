// The arithmetic of "Выделить НДС" and "Начислить НДС".
#include <QtTest>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "tests/core/core_cases.h"

using namespace calc;

Q_DECLARE_METATYPE(calc::VatCommand)

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

QString show(double v) { return q(FormatFixed(v, kDisplayPrecision, kDisplayDecimals, ',')); }

quint64 bitsOf(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

class TestVat : public QObject {
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void failures_data();
    void failures();
    void rateMaxHasNoIntegerOverflow();
    void extractRoundsOnceInExtended();
    void everyKopeckAddsUp_data();
    void everyKopeckAddsUp();
};

void TestVat::results_data()
{
    // clang-format off
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("second");
    QTest::addColumn<quint64>("vatBits");
    QTest::addColumn<quint64>("secondBits");
    for (const auto &c : core_cases::kVatResults) {
        QTest::newRow(c.name) << c.command << QString::fromUtf8(c.amount) << QString::fromUtf8(c.rate)
                              << QString::fromUtf8(c.vat) << QString::fromUtf8(c.second) << quint64{c.vatBits}
                              << quint64{c.secondBits};
    }
    // clang-format on
}

void TestVat::results()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, vat);
    QFETCH(QString, second);
    QFETCH(quint64, vatBits);
    QFETCH(quint64, secondBits);
    const VatResult r = ComputeVat(command, amount.toStdString(), rate.toStdString(), ',');
    QCOMPARE(show(r.sumNds), vat);
    QCOMPARE(show(r.secondSum), second);
    QCOMPARE(bitsOf(r.sumNds), vatBits);
    QCOMPARE(bitsOf(r.secondSum), secondBits);
}

void TestVat::failures_data()
{
    // clang-format off
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    for (const auto &c : core_cases::kVatFailures) {
        QTest::newRow(c.name) << c.command << QString::fromUtf8(c.amount) << QString::fromUtf8(c.rate)
                              << QString::fromUtf8(c.kind) << QString::fromUtf8(c.message);
    }
    // clang-format on
}

void TestVat::failures()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    try {
        ComputeVat(command, amount.toStdString(), rate.toStdString(), ',');
        QFAIL("no error");
    } catch (const Exception &e) {
        QCOMPARE(QString(e.kind()), kind);
        QCOMPARE(q(e.message()), message);
    }
}

void TestVat::rateMaxHasNoIntegerOverflow()
{
    // 2147483647 + 100 wraps in 32 bits; the divisor must be the true sum, in
    // kopecks and in extended alike. In kopecks: 214748374700 * 2147483647 /
    // 2147483747 is exactly 100 * 2147483647.
    const VatResult r = ComputeVat(VatCommand::Extract, "2147483747", "2147483647", ',');
    QCOMPARE(r.stavka, INT32_MAX);
    QVERIFY(r.exact);
    QCOMPARE(r.vatKopecks, std::int64_t{214748364700});
    QCOMPARE(r.sumNds, 2147483647.0);
    // Beyond 10^13 rubles, in extended.
    const VatResult wide = ComputeVat(VatCommand::Extract, "21474837470000", "2147483647", ',');
    QVERIFY(!wide.exact);
    const long double expected = 2147483647.0L * 21474837470000.0L / 2147483747.0L;
    QCOMPARE(wide.sumNds, static_cast<double>(expected));
    // And the most negative rate: its sum with 100 stays negative, so the VAT
    // of 1 ruble is a little above +1 ruble, which is 1,00.
    const VatResult low = ComputeVat(VatCommand::Extract, "1", "-2147483648", ',');
    QCOMPARE(low.vatKopecks, std::int64_t{100});
    QCOMPARE(low.secondKopecks, std::int64_t{0});
    const VatResult lowWide = ComputeVat(VatCommand::Extract, "1E13", "-2147483648", ',');
    QVERIFY(lowWide.sumNds > 1e13 && lowWide.sumNds < 1.0000001e13);
}

void TestVat::extractRoundsOnceInExtended()
{
    // Outside the kopecks: 18 * 10^13 / 118 in extended then stored equals
    // the correctly rounded double of the exact quotient, as the product is
    // exact.
    const VatResult r = ComputeVat(VatCommand::Extract, "1E13", "18", ',');
    QVERIFY(!r.exact);
    QCOMPARE(r.summa, 1e13);
    QCOMPARE(r.stavka, 18);
    QCOMPARE(r.sumNds, static_cast<double>(18e13L / 118.0L));
    QCOMPARE(r.secondSum, static_cast<double>(1e13L - static_cast<double>(18e13L / 118.0L)));
}

void TestVat::everyKopeckAddsUp_data()
{
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<int>("rate");
    for (int rate : {0, 5, 7, 10, 18, 20, 22, 100}) {
        QTest::addRow("extract at %d", rate) << VatCommand::Extract << rate;
        QTest::addRow("add at %d", rate) << VatCommand::Add << rate;
    }
}

// Every amount from 0,00 to 10 000,00, kopeck by kopeck, typed as a user
// types it. The model is decimal long division on the typed digits, with no
// binary arithmetic at all: the VAT is the exact quotient rounded half away
// from zero, and the three amounts the panel shows add up.
void TestVat::everyKopeckAddsUp()
{
    QFETCH(VatCommand, command);
    QFETCH(int, rate);
    const std::int64_t divisor = command == VatCommand::Extract ? rate + 100 : 100;
    int wrong = 0;
    for (std::int64_t kopecks = 0; kopecks <= 1'000'000; ++kopecks) {
        const std::string typed = std::to_string(kopecks / 100) + ',' + char('0' + kopecks / 10 % 10)
            + char('0' + kopecks % 10);
        // Twice the quotient, rounded down, then halved rounding up: a half
        // goes away from zero for these non-negative amounts.
        const std::int64_t twice = 2 * kopecks * rate / divisor;
        const std::int64_t vat = (twice + 1) / 2;
        const std::int64_t second = command == VatCommand::Extract ? kopecks - vat : kopecks + vat;
        const VatResult r = ComputeVat(command, typed, std::to_string(rate), ',');
        // The panel writes its texts from these kopecks (tst_panel holds them
        // to what FormatFixed shows for the doubles).
        if (!r.exact || r.amountKopecks != kopecks || r.vatKopecks != vat || r.secondKopecks != second
            || r.sumNds != static_cast<double>(vat) / 100 || r.secondSum != static_cast<double>(second) / 100) {
            if (++wrong <= 5)
                qWarning("%s: %lld and %lld kopecks, want %lld and %lld", typed.c_str(),
                         static_cast<long long>(r.vatKopecks), static_cast<long long>(r.secondKopecks),
                         static_cast<long long>(vat), static_cast<long long>(second));
        }
    }
    QCOMPARE(wrong, 0);
}

QTEST_APPLESS_MAIN(TestVat)
#include "tst_vat.moc"
