// The arithmetic of "Выделить НДС" and "Начислить НДС".
#include <QtTest>

#include <cfloat>
#include <cstring>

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
    // 2147483647 + 100 wraps in 32 bits; the divisor must be the true sum.
    const VatResult r = ComputeVat(VatCommand::Extract, "2147483747", "2147483647", ',');
    QCOMPARE(r.stavka, INT32_MAX);
    const long double expected = 2147483647.0L * 2147483747.0L / 2147483747.0L;
    QCOMPARE(r.sumNds, static_cast<double>(expected));
    QCOMPARE(r.sumNds, 2147483647.0);
    // And the most negative rate: its sum with 100 stays negative.
    const VatResult low = ComputeVat(VatCommand::Extract, "1", "-2147483648", ',');
    QVERIFY(low.sumNds > 1.0 && low.sumNds < 1.0000001);
}

void TestVat::extractRoundsOnceInExtended()
{
    // 1800 / 118 in extended then stored: equals the correctly rounded double
    // of the exact quotient, as the product 18 * 100 is exact.
    const VatResult r = ComputeVat(VatCommand::Extract, "100", "18", ',');
    QCOMPARE(r.summa, 100.0);
    QCOMPARE(r.stavka, 18);
    QCOMPARE(r.sumNds, static_cast<double>(1800.0L / 118.0L));
    QCOMPARE(r.secondSum, static_cast<double>(100.0L - static_cast<double>(1800.0L / 118.0L)));
}

QTEST_APPLESS_MAIN(TestVat)
#include "tst_vat.moc"
