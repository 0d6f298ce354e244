// Reading amounts and rates, and formatting results.
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

#include "calc/errors.h"
#include "calc/number_text.h"

using namespace calc;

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
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("expected");

    QTest::newRow("k = 0 is x")            << 1.5    << 0     << 1.5;
    QTest::newRow("exact small power")     << 15.0   << 2     << 1500.0;
    QTest::newRow("division")              << 1500.0 << -3    << 1.5;
    QTest::newRow("all three factors")     << 1.0    << 1000  << std::numeric_limits<double>::infinity();
    QTest::newRow("saturates up")          << 0.0    << 5120  << std::numeric_limits<double>::infinity();
    QTest::newRow("saturates down")        << 1e300  << -5120 << 0.0;
    QTest::newRow("1e308 exact in double") << 1.0    << 308   << 1e308;
    QTest::newRow("1e-300")                << 1.0    << -300  << 1e-300;
}

void TestNumberText::scaleByPowerOfTen()
{
    QFETCH(double, x);
    QFETCH(int, k);
    QFETCH(double, expected);
    // Compared after narrowing: the extended result must round to the double
    // nearest the true power (1e1000 itself stays finite in extended).
    const long double r = ScaleByPowerOfTen(x, k);
    if (k == 1000)
        QVERIFY(std::isfinite(r));
    QCOMPARE(static_cast<double>(r), expected);
}

void TestNumberText::parseFloatAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");

    QTest::newRow("plain")                 << "100"          << QChar(',') << 100.0;
    QTest::newRow("blanks around")         << " 100 "        << QChar(',') << 100.0;
    QTest::newRow("plus")                  << "+100"         << QChar(',') << 100.0;
    QTest::newRow("minus")                 << "-100"         << QChar(',') << -100.0;
    QTest::newRow("minus, blanks, comma")  << "  -12,34  "   << QChar(',') << -12.34;
    QTest::newRow("fraction")              << "1,5"          << QChar(',') << 1.5;
    QTest::newRow("no integer digits")     << ",5"           << QChar(',') << 0.5;
    QTest::newRow("no fraction digits")    << "5,"           << QChar(',') << 5.0;
    QTest::newRow("separator alone")       << ","            << QChar(',') << 0.0;
    QTest::newRow("exponent")              << "1,5e2"        << QChar(',') << 150.0;
    QTest::newRow("exponent with plus")    << "1,5E+2"       << QChar(',') << 150.0;
    QTest::newRow("E without digits")      << "1E"           << QChar(',') << 1.0;
    QTest::newRow("e- without digits")     << "1e-"          << QChar(',') << 1.0;
    QTest::newRow("zeros in the exponent") << "1E0000000000005" << QChar(',') << 100000.0;
    QTest::newRow("tiny becomes zero")     << "1E-499"       << QChar(',') << 0.0;
    QTest::newRow("full stop separator")   << "12.34"        << QChar('.') << 12.34;
    QTest::newRow("rounds once, nearest")  << "0,1"          << QChar(',') << 0.1;
    QTest::newRow("17 significant digits") << "166,66666666666666" << QChar(',') << 166.66666666666666;
    QTest::newRow("double max")            << "1,7976931348623157E308" << QChar(',') << DBL_MAX;
    // Many digits overflow nothing as long as the value stays in range.
    QTest::newRow("long fraction")         << QString("0,") + QString(400, '0') + "1E401" << QChar(',') << 1.0;
}

void TestNumberText::parseFloatAccepts()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    const long double v = ParseFloatText(text.toStdString(), separator.toLatin1());
    QCOMPARE(static_cast<double>(v), expected);
}

void TestNumberText::parseFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("the other separator")   << "1.5"      << QChar(',');
    QTest::newRow("comma under full stop") << "1,5"      << QChar('.');
    QTest::newRow("thousands blank")       << "1 000"    << QChar(',');
    QTest::newRow("two separators")        << "12,34,5"  << QChar(',');
    QTest::newRow("blank before E")        << "1,5 e2"   << QChar(',');
    QTest::newRow("hexadecimal")           << "0x10"     << QChar(',');
    QTest::newRow("exponent only")         << "E5"       << QChar(',');
    QTest::newRow("sign only")             << "-"        << QChar(',');
    QTest::newRow("empty")                 << ""         << QChar(',');
    QTest::newRow("blanks only")           << "   "      << QChar(',');
    QTest::newRow("tab is no blank")       << "\t1"      << QChar(',');
    QTest::newRow("two signs")             << "--1"      << QChar(',');
    QTest::newRow("beyond extended")       << "1E4933"   << QChar(',');
    QTest::newRow("exponent digits left")  << "1E5000"   << QChar(',');
    QTest::newRow("letters")               << "12abc"    << QChar(',');
    QTest::newRow("markup")                << "<b>1</b>" << QChar(',');
    QTest::newRow("Cyrillic")              << "сто"      << QChar(',');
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
    const long double big = ParseFloatText("1E400", ',');
    QVERIFY(std::isfinite(big));
    QVERIFY_THROWS_EXCEPTION(EOverflow, StoreDouble(big));
    // "-," is a negative zero.
    QVERIFY(std::signbit(ParseFloatText("-,", ',')));
}

void TestNumberText::parseIntAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain")               << "18"          << 18;
    QTest::newRow("leading blank")       << " 18"         << 18;
    QTest::newRow("plus")                << "+18"         << 18;
    QTest::newRow("leading zero")        << "018"         << 18;
    QTest::newRow("minus")               << "-18"         << -18;
    QTest::newRow("zero")                << "0"           << 0;
    QTest::newRow("minus zero")          << "-0"          << 0;
    QTest::newRow("dollar hex")          << "$12"         << 18;
    QTest::newRow("x hex")               << "x12"         << 18;
    QTest::newRow("X hex")               << "X12"         << 18;
    QTest::newRow("0x hex")              << "0x12"        << 18;
    QTest::newRow("0X hex, lower digits") << "0Xff"       << 255;
    QTest::newRow("hex leading zeros")   << "$0000000012" << 18;
    QTest::newRow("hex all ones")        << "$FFFFFFFF"   << -1;
    QTest::newRow("minus hex all ones")  << "-$FFFFFFFF"  << 1;
    QTest::newRow("minus hex min")       << "-$80000000"  << INT32_MIN;
    QTest::newRow("max")                 << "2147483647"  << INT32_MAX;
    QTest::newRow("min")                 << "-2147483648" << INT32_MIN;
}

void TestNumberText::parseIntAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ParseIntText(text.toStdString()), expected);
}

void TestNumberText::parseIntRejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("above max")           << "2147483648";
    QTest::newRow("below min")           << "-2147483649";
    QTest::newRow("far above max")       << "99999999999";
    QTest::newRow("nine hex digits")     << "$100000000";
    QTest::newRow("trailing blank")      << "18 ";
    QTest::newRow("separator")           << "18,5";
    QTest::newRow("empty")               << "";
    QTest::newRow("minus only")          << "-";
    QTest::newRow("plus only")           << "+";
    QTest::newRow("dollar only")         << "$";
    QTest::newRow("0x only")             << "0x";
    QTest::newRow("blank after sign")    << "- 5";
    QTest::newRow("two signs")           << "--5";
    QTest::newRow("blanks only")         << "  ";
    QTest::newRow("hex letter beyond F") << "$1G";
    QTest::newRow("decimal with letter") << "1a";
}

void TestNumberText::parseIntRejects()
{
    QFETCH(QString, text);
    const std::string raw = text.toStdString();
    QCOMPARE(convertError([&] { ParseIntText(raw); }), "'" + text + "' is not a valid integer value");
}

void TestNumberText::formatFixedTable_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("precision9");
    QTest::addColumn<QString>("precision8");

    QTest::newRow("15.254237288")         << 15.254237288        << "15,25"          << "15,25";
    QTest::newRow("84.745762712")         << 84.745762712        << "84,75"          << "84,75";
    QTest::newRow("166.666...")           << 166.66666666666666  << "166,67"         << "166,67";
    QTest::newRow("tie away from zero")   << 0.125               << "0,13"           << "0,13";
    QTest::newRow("negative tie")         << -0.125              << "-0,13"          << "-0,13";
    QTest::newRow("2.675 stored below")   << 2.675               << "2,67"           << "2,67";
    QTest::newRow("0.005")                << 0.005               << "0,01"           << "0,01";
    QTest::newRow("0.004")                << 0.004               << "0,00"           << "0,00";
    QTest::newRow("-0.004 has no sign")   << -0.004              << "0,00"           << "0,00";
    QTest::newRow("0.05")                 << 0.05                << "0,05"           << "0,05";
    QTest::newRow("zero")                 << 0.0                 << "0,00"           << "0,00";
    QTest::newRow("negative zero")        << -0.0                << "0,00"           << "0,00";
    QTest::newRow("1234567.891")          << 1234567.891         << "1234567,89"     << "1234567,90";
    QTest::newRow("12345678.9")           << 12345678.9          << "12345678,90"    << "12345679,00";
    QTest::newRow("carry 99999999.99")    << 99999999.99         << "100000000,00"   << "1E08";
    QTest::newRow("123456789.12")         << 123456789.12        << "123456789,00"   << "1,2345679E08";
    QTest::newRow("999999999.994")        << 999999999.994       << "1E09"           << "1E09";
    QTest::newRow("1e9")                  << 1000000000.0        << "1E09"           << "1E09";
    QTest::newRow("1e10")                 << 10000000000.0       << "1E10"           << "1E10";
    QTest::newRow("1.5e10")               << 15000000000.0       << "1,5E10"         << "1,5E10";
    QTest::newRow("123456789012")         << 123456789012.0      << "1,23456789E11"  << "1,2345679E11";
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
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("display: exact kopecks")       << 1234567.89         << 15 << 2 << "1234567,89";
    QTest::newRow("display: 12345678.90 + 20%")   << 14814814.68        << 15 << 2 << "14814814,68";
    QTest::newRow("display: 10^13 kopecks")       << 9999999999999.99   << 15 << 2 << "9999999999999,99";
    QTest::newRow("display: below 10^15")         << 999999999999999.0  << 15 << 2 << "999999999999999,00";
    QTest::newRow("display: 10^15 is exponent")   << 1e15               << 15 << 2 << "1E15";
    QTest::newRow("display: 1e300")               << 1e300              << 15 << 2 << "1E300";
    QTest::newRow("display: negative exponent")   << -1.5e20            << 15 << 2 << "-1,5E20";
    QTest::newRow("precision below 2 counts as 2") << 123.0             << 0  << 2 << "1,2E02";
    QTest::newRow("precision above 18 as 18")     << 0.1                << 40 << 20 << "0,100000000000000006";
    QTest::newRow("no decimals")                  << 2.5                << 9  << 0 << "3";
    QTest::newRow("no decimals, exponent digit")  << 1e12               << 9  << 0 << "1E12";
    QTest::newRow("five decimals, exponent")      << 1e12               << 9  << 5 << "1E12";
    QTest::newRow("three-digit exponent, D = 4")  << 1e12               << 9  << 4 << "1E0012";
    QTest::newRow("small fraction, leading zeros") << 0.000123          << 9  << 6 << "0,000123";
    QTest::newRow("subnormal double is 0")        << 4.9406564584124654e-324 << 15 << 2 << "0,00";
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
    QCOMPARE(q(FormatFixed(std::numeric_limits<long double>::infinity(), 9, 2, ',')), QString("INF"));
    QCOMPARE(q(FormatFixed(-std::numeric_limits<long double>::infinity(), 9, 2, ',')), QString("-INF"));
    QCOMPARE(q(FormatFixed(std::numeric_limits<long double>::quiet_NaN(), 9, 2, ',')), QString("NAN"));
}

void TestNumberText::decimalFormHasEighteenDigitsAtEveryBinaryExponent()
{
    // The first digit is never 0 and the exponent places the value: checked at
    // both ends of every binade of a double, and at the extremes of extended.
    auto check = [](long double v) {
        const DecimalForm f = ToDecimalForm(v, 18, 6000);
        if (f.isZero())
            return QString("zero for %1").arg(static_cast<double>(v));
        if (f.digits[0] == '0')
            return QString("leading zero");
        const long double back = ScaleByPowerOfTen(
            std::stold("0." + std::string(f.digitString())), f.exponent);
        const long double rel = std::fabs(back - v) / v;
        if (!(rel < 1e-16L))
            return QString("value %1 read back with error %2").arg(static_cast<double>(v)).arg(static_cast<double>(rel));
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
    QCOMPARE(StoreDouble(1.5L), 1.5);
    QCOMPARE(StoreDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
    // Just above DBL_MAX but below the rounding boundary still rounds down.
    QCOMPARE(StoreDouble(static_cast<long double>(DBL_MAX) * (1.0L + 0x1p-60L)), DBL_MAX);
    QVERIFY_THROWS_EXCEPTION(EOverflow, StoreDouble(static_cast<long double>(DBL_MAX) * 2));
    QVERIFY_THROWS_EXCEPTION(EOverflow, StoreDouble(-1e400L));
    // Underflow is silent.
    QCOMPARE(StoreDouble(1e-400L), 0.0);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
