// Reading amounts and rates, and formatting results.
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/x87.h"
#include "tests/core/core_cases.h"

using namespace calc;

Q_DECLARE_METATYPE(calc::Extended)

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// Runs a reader and returns the message of the EConvertError it throws, or an
// empty string when it returns.
template <typename F>
QString convertError(F &&read)
{
    try {
        read();
    } catch (const EConvertError &e) {
        return q(e.message());
    }
    return {};
}

}  // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void scaleByPowerOfTen_data();
    void scaleByPowerOfTen();
    void parseFloatAccepts_data();
    void parseFloatAccepts();
    void parseFloatRejects_data();
    void parseFloatRejects();
    void parseFloatStopsAtOverflow();
    void parseIntAccepts_data();
    void parseIntAccepts();
    void parseIntRejects_data();
    void parseIntRejects();
    void formatFixedTable_data();
    void formatFixedTable();
    void formatFixedPrecisionAndDecimals_data();
    void formatFixedPrecisionAndDecimals();
    void formatFixedNonFinite();
    void decimalFormHasEighteenDigitsAtEveryBinaryExponent();
    void storeDouble();
};

void TestNumberText::scaleByPowerOfTen_data()
{
    // clang-format off
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("expected");
    for (const auto &c : core_cases::kScaleByPowerOfTen)
        QTest::newRow(c.name) << c.x << c.k << c.expected;
    // clang-format on
}

void TestNumberText::scaleByPowerOfTen()
{
    QFETCH(double, x);
    QFETCH(int, k);
    QFETCH(double, expected);
    // Compared after narrowing: the extended result must round to the double
    // nearest the true power (1e1000 itself stays finite in extended).
    const Extended r = ScaleByPowerOfTen(x, k);
    if (k == 1000)
        QVERIFY(r.isFinite());
    QCOMPARE(r.toDouble(), expected);
}

void TestNumberText::parseFloatAccepts_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");
    QTest::addColumn<Extended>("bits");
    for (const auto &c : core_cases::kParseFloatAccepts) {
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QChar(c.separator) << c.expected
                              << Extended::FromBits(c.bits.signExponent, c.bits.significand);
    }
    // Many digits overflow nothing as long as the value stays in range.
    QTest::newRow("long fraction") << QString("0,") + QString(400, '0') + "1E401" << QChar(',') << 1.0
                                   << Extended::FromBits(0x3FFF, 0x8000000000000000);
    // clang-format on
}

void TestNumberText::parseFloatAccepts()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    QFETCH(Extended, bits);
    const Extended v = ParseFloatText(text.toStdString(), separator.toLatin1());
    QCOMPARE(v.toDouble(), expected);
    QCOMPARE(v.signExponent(), bits.signExponent());
    QCOMPARE(v.significand(), bits.significand());
}

void TestNumberText::parseFloatRejects_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    for (const auto &c : core_cases::kParseFloatRejects)
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QChar(c.separator);
    // clang-format on
}

void TestNumberText::parseFloatRejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    const std::string raw = text.toStdString();
    const QString message = convertError([&] { ParseFloatText(raw, separator.toLatin1()); });
    // The message quotes the whole text as given, blanks included.
    QCOMPARE(message, "'" + text + "' is not a valid floating point value");
}

void TestNumberText::parseFloatStopsAtOverflow()
{
    // 5000 integer digits overflow while they accumulate; the exponent that
    // would bring the value back does not make the text valid.
    const std::string text = "1" + std::string(5000, '0') + "," + std::string(5000, '0') + "E-499";
    QVERIFY(!convertError([&] { ParseFloatText(text, ','); }).isEmpty());
    // A value above the double range but inside the extended one is read;
    // storing it is what fails.
    const Extended big = ParseFloatText("1E400", ',');
    QVERIFY(big.isFinite());
    QVERIFY_THROWS_EXCEPTION(EOverflow, StoreDouble(big));
    // "-," is a negative zero.
    QVERIFY(ParseFloatText("-,", ',').signBit());
}

void TestNumberText::parseIntAccepts_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    for (const auto &c : core_cases::kParseIntAccepts)
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << c.expected;
    // clang-format on
}

void TestNumberText::parseIntAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ParseIntText(text.toStdString()), expected);
}

void TestNumberText::parseIntRejects_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    for (const auto &c : core_cases::kParseIntRejects)
        QTest::newRow(c.name) << QString::fromUtf8(c.text);
    // clang-format on
}

void TestNumberText::parseIntRejects()
{
    QFETCH(QString, text);
    const std::string raw = text.toStdString();
    QCOMPARE(convertError([&] { ParseIntText(raw); }), "'" + text + "' is not a valid integer value");
}

void TestNumberText::formatFixedTable_data()
{
    // clang-format off
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("precision9");
    QTest::addColumn<QString>("precision8");
    for (const auto &c : core_cases::kFormatFixedTable)
        QTest::newRow(c.name) << c.value << QString::fromUtf8(c.precision9) << QString::fromUtf8(c.precision8);
    // clang-format on
}

void TestNumberText::formatFixedTable()
{
    QFETCH(double, value);
    QFETCH(QString, precision9);
    QFETCH(QString, precision8);
    QCOMPARE(q(FormatFixed(value, 9, 2, ',')), precision9);
    QCOMPARE(q(FormatFixed(value, 8, 2, ',')), precision8);
    // The separator is a parameter, not a constant of the writer.
    QCOMPARE(q(FormatFixed(value, 9, 2, '.')), QString(precision9).replace(',', '.'));
}

void TestNumberText::formatFixedPrecisionAndDecimals_data()
{
    // clang-format off
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    for (const auto &c : core_cases::kFormatFixed)
        QTest::newRow(c.name) << c.value << c.precision << c.decimals << QString::fromUtf8(c.expected);
    // clang-format on
}

void TestNumberText::formatFixedPrecisionAndDecimals()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(q(FormatFixed(value, precision, decimals, ',')), expected);
}

void TestNumberText::formatFixedNonFinite()
{
    QCOMPARE(q(FormatFixed(Extended::Infinity(), 9, 2, ',')), QString("INF"));
    QCOMPARE(q(FormatFixed(Extended::Infinity(true), 9, 2, ',')), QString("-INF"));
    QCOMPARE(q(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 9, 2, ',')), QString("NAN"));
}

void TestNumberText::decimalFormHasEighteenDigitsAtEveryBinaryExponent()
{
    // The first digit is never 0 and the exponent places the value: checked at
    // both ends of every binade of a double, and at the extremes of extended.
    auto check = [](long double v) {
        const DecimalForm f = ToDecimalForm(x87::FromLongDouble(v), 18, 6000);
        if (f.isZero())
            return QString("zero for %1").arg(static_cast<double>(v));
        if (f.digits[0] == '0')
            return QString("leading zero");
        const long double back = x87::ToLongDouble(
            ScaleByPowerOfTen(x87::FromLongDouble(std::stold("0." + std::string(f.digitString()))), f.exponent));
        const long double rel = std::fabs(back - v) / v;
        if (!(rel < 1e-16L))
            return QString("value %1 read back with error %2")
                .arg(static_cast<double>(v))
                .arg(static_cast<double>(rel));
        return QString();
    };
    for (int b = -1074; b <= 1023; ++b) {
        const double low = std::ldexp(1.0, b);
        QCOMPARE(check(low), QString());
        if (b >= -1022)
            QCOMPARE(check(std::nextafter(std::ldexp(1.0, b + 1), 0.0)), QString());
    }
    QCOMPARE(check(std::numeric_limits<long double>::max()), QString());
    QCOMPARE(check(std::numeric_limits<long double>::min()), QString());
}

void TestNumberText::storeDouble()
{
    const auto store = [](long double v) { return StoreDouble(x87::FromLongDouble(v)); };
    QCOMPARE(store(1.5L), 1.5);
    QCOMPARE(store(static_cast<long double>(DBL_MAX)), DBL_MAX);
    // Just above DBL_MAX but below the rounding boundary still rounds down.
    QCOMPARE(store(static_cast<long double>(DBL_MAX) * (1.0L + 0x1p-60L)), DBL_MAX);
    QVERIFY_THROWS_EXCEPTION(EOverflow, store(static_cast<long double>(DBL_MAX) * 2));
    QVERIFY_THROWS_EXCEPTION(EOverflow, store(-1e400L));
    // Underflow is silent.
    QCOMPARE(store(1e-400L), 0.0);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
