// The arithmetic of "Выделить НДС" and "Начислить НДС".
#include <QtTest>

#include <cfloat>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/vat.h"

using namespace calc;

Q_DECLARE_METATYPE(calc::VatCommand)

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

QString show(double v) { return q(FormatFixed(v, kDisplayPrecision, kDisplayDecimals, ',')); }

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
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("second");

    const auto X = VatCommand::Extract;
    const auto A = VatCommand::Add;
    QTest::newRow("extract 100 at 18")        << X << "100"        << "18"   << "15,25"     << "84,75";
    QTest::newRow("add 100 at 18")            << A << "100"        << "18"   << "18,00"     << "118,00";
    QTest::newRow("extract 1000 at 20")       << X << "1000"       << "20"   << "166,67"    << "833,33";
    QTest::newRow("add 1000 at 20")           << A << "1000"       << "20"   << "200,00"    << "1200,00";
    QTest::newRow("rate 0, extract")          << X << "1234567,89" << "0"    << "0,00"      << "1234567,89";
    QTest::newRow("rate 0, add: exact kopecks") << A << "1234567,89" << "0"  << "0,00"      << "1234567,89";
    QTest::newRow("add 20% to 12345678.90")   << A << "12345678,9" << "20"   << "2469135,78" << "14814814,68";
    QTest::newRow("amount 0, extract")        << X << "0"          << "20"   << "0,00"      << "0,00";
    QTest::newRow("amount 0, add")            << A << "0"          << "20"   << "0,00"      << "0,00";
    QTest::newRow("extract at 100 halves")    << X << "250"        << "100"  << "125,00"    << "125,00";
    QTest::newRow("add at -100 zeroes")       << A << "250"        << "-100" << "-250,00"   << "0,00";
    QTest::newRow("rate above 100")           << A << "10"         << "150"  << "15,00"     << "25,00";
    QTest::newRow("negative pasted amount")   << X << "-118"       << "18"   << "-18,00"    << "-100,00";
    QTest::newRow("hex rate")                 << X << "118"        << "$12"  << "18,00"     << "100,00";
    QTest::newRow("underflow is silent")      << A << "1E-320"     << "1"    << "0,00"      << "0,00";
}

void TestVat::results()
{
    QFETCH(VatCommand, command);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, vat);
    QFETCH(QString, second);
    const VatResult r = ComputeVat(command, amount.toStdString(), rate.toStdString(), ',');
    QCOMPARE(show(r.sumNds), vat);
    QCOMPARE(show(r.secondSum), second);
}

void TestVat::failures_data()
{
    QTest::addColumn<VatCommand>("command");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    const auto X = VatCommand::Extract;
    const auto A = VatCommand::Add;
    // The amount is read first: with both texts wrong its message wins.
    QTest::newRow("1: empty amount")            << X << ""       << "18"   << "EConvertError" << "'' is not a valid floating point value";
    QTest::newRow("1: both wrong, amount wins") << A << "1.5"    << "x"    << "EConvertError" << "'1.5' is not a valid floating point value";
    QTest::newRow("1: beyond double")           << X << "1E400"  << "18"   << "EOverflow"     << "Floating point overflow";
    QTest::newRow("1: beyond double, negative") << A << "-1E400" << ""     << "EOverflow"     << "Floating point overflow";
    QTest::newRow("2: empty rate")              << X << "100"    << ""     << "EConvertError" << "'' is not a valid integer value";
    QTest::newRow("2: fractional rate")         << A << "100"    << "18,5" << "EConvertError" << "'18,5' is not a valid integer value";
    QTest::newRow("2: rate with separator")     << X << "100"    << "20,"  << "EConvertError" << "'20,' is not a valid integer value";
    QTest::newRow("3: extract at -100")         << X << "100"    << "-100" << "EZeroDivide"   << "Floating point division by zero";
    QTest::newRow("3: extract 0 at -100")       << X << "0"      << "-100" << "EInvalidOp"    << "Invalid floating point operation";
    QTest::newRow("3: extract -0 at -100")      << X << "-0"     << "-100" << "EInvalidOp"    << "Invalid floating point operation";
    QTest::newRow("3: add, VAT overflows")      << A << "1E308"  << "1000" << "EOverflow"     << "Floating point overflow";
    QTest::newRow("3: extract, VAT overflows")  << X << "1E308"  << "-99"  << "EOverflow"     << "Floating point overflow";
    // The VAT fits; only the second amount leaves the double range.
    QTest::newRow("4: add, sum overflows")      << A << "1,7E308" << "50"  << "EOverflow"     << "Floating point overflow";
    QTest::newRow("4: extract, sum overflows")  << X << "1,7E308" << "-50" << "EOverflow"     << "Floating point overflow";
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
