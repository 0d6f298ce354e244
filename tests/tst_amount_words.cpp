// Amounts in Russian words.
#include <QtTest>

#include <cmath>
#include <random>

#include "calc/amount_words.h"
#include "calc/number_text.h"

using namespace calc;

class TestAmountWords : public QObject {
    Q_OBJECT

private slots:
    void sumProp_data();
    void sumProp();
    void wordsNameTheShownNumber();
};

void TestAmountWords::sumProp_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    // Kopecks alone: no ruble words, the count always two digits.
    QTest::newRow("0")                    << 0.0      << "00 копеек";
    QTest::newRow("0.5")                  << 0.5      << "50 копеек";
    QTest::newRow("0.01 копейка")         << 0.01     << "01 копейка";
    QTest::newRow("0.05")                 << 0.05     << "05 копеек";
    QTest::newRow("0.11 is no копейка")   << 0.11     << "11 копеек";
    QTest::newRow("0.12 is no копейки")   << 0.12     << "12 копеек";
    QTest::newRow("0.21 копейка")         << 0.21     << "21 копейка";
    QTest::newRow("0.005 rounds up")      << 0.005    << "01 копейка";
    QTest::newRow("0.015 stored below")   << 0.015    << "01 копейка";
    QTest::newRow("0.025")                << 0.025    << "03 копейки";
    QTest::newRow("0.125 as shown 0,13")  << 0.125    << "13 копеек";
    QTest::newRow("0.375 as shown 0,38")  << 0.375    << "38 копеек";
    QTest::newRow("0.995 stored below")   << 0.995    << "99 копеек";
    QTest::newRow("0.04 копейки")         << 0.04     << "04 копейки";

    // Rubles and their declension.
    QTest::newRow("1 рубль")              << 1.0      << "один рубль 00 копеек";
    QTest::newRow("2 рубля")              << 2.0      << "два рубля 00 копеек";
    QTest::newRow("5 рублей")             << 5.0      << "пять рублей 00 копеек";
    QTest::newRow("11 рублей")            << 11.0     << "одиннадцать рублей 00 копеек";
    QTest::newRow("12.34")                << 12.34    << "двенадцать рублей 34 копейки";
    QTest::newRow("21 рубль")             << 21.0     << "двадцать один рубль 00 копеек";
    QTest::newRow("100")                  << 100.0    << "сто рублей 00 копеек";
    QTest::newRow("112")                  << 112.0    << "сто двенадцать рублей 00 копеек";
    QTest::newRow("5.995 carries")        << 5.995    << "шесть рублей 00 копеек";
    QTest::newRow("17 and 18 spelt right") << 17018.18 << "семнадцать тысяч восемнадцать рублей 18 копеек";

    // Thousands are feminine.
    QTest::newRow("1 000")                << 1000.0   << "одна тысяча рублей 00 копеек";
    QTest::newRow("1 001")                << 1001.0   << "одна тысяча один рубль 00 копеек";
    QTest::newRow("2 000")                << 2000.0   << "две тысячи рублей 00 копеек";
    QTest::newRow("5 000")                << 5000.0   << "пять тысяч рублей 00 копеек";
    QTest::newRow("11 000")               << 11000.0  << "одиннадцать тысяч рублей 00 копеек";
    QTest::newRow("21 000")               << 21000.0  << "двадцать одна тысяча рублей 00 копеек";
    QTest::newRow("101 000")              << 101000.0 << "сто одна тысяча рублей 00 копеек";
    QTest::newRow("999 999.99")           << 999999.99 << "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек";

    // Millions and up are masculine; a 000 group is silent.
    QTest::newRow("1 000 000")            << 1000000.0  << "один миллион рублей 00 копеек";
    QTest::newRow("1 000 001")            << 1000001.0  << "один миллион один рубль 00 копеек";
    QTest::newRow("2 500 000")            << 2500000.0  << "два миллиона пятьсот тысяч рублей 00 копеек";
    QTest::newRow("20 000 000")           << 20000000.0 << "двадцать миллионов рублей 00 копеек";
    QTest::newRow("12 000 000 teen")      << 12000000.0 << "двенадцать миллионов рублей 00 копеек";
    QTest::newRow("1 234 567.89")         << 1234567.89 << "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек";
    QTest::newRow("999 999 999.99")       << 999999999.99 << "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек";
    QTest::newRow("1 000 000 000")        << 1e9        << "один миллиард рублей 00 копеек";
    QTest::newRow("1 001 000 000")        << 1001000000.0 << "один миллиард один миллион рублей 00 копеек";
    QTest::newRow("2 000 000 001")        << 2000000001.0 << "два миллиарда один рубль 00 копеек";
    QTest::newRow("21 000 000 000")       << 21e9       << "двадцать один миллиард рублей 00 копеек";
    QTest::newRow("14 000 000 000 teen")  << 14e9       << "четырнадцать миллиардов рублей 00 копеек";
    QTest::newRow("1 000 000 000 000")    << 1e12       << "один триллион рублей 00 копеек";
    QTest::newRow("3 000 000 002 000")    << 3000000002000.0 << "три триллиона две тысячи рублей 00 копеек";
    QTest::newRow("999 999 999 999 999")  << 999999999999999.0 << "девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 00 копеек";

    // Too large to be shown in fixed form, so too large to write out.
    QTest::newRow("10^15")                << 1e15       << "сумма слишком велика для записи прописью";
    QTest::newRow("999 999 999 999 999.5 rounds to 10^15") << 999999999999999.5 << "сумма слишком велика для записи прописью";
    QTest::newRow("1E300")                << 1e300      << "сумма слишком велика для записи прописью";
    QTest::newRow("infinity")             << qInf()     << "сумма слишком велика для записи прописью";
    QTest::newRow("NaN")                  << qQNaN()    << "сумма слишком велика для записи прописью";

    // Negative amounts, from pasted input or a negative rate.
    QTest::newRow("-18")                  << -18.0      << "минус восемнадцать рублей 00 копеек";
    QTest::newRow("-0.01")                << -0.01      << "минус 01 копейка";
    QTest::newRow("-0.004 rounds to zero") << -0.004    << "00 копеек";
    QTest::newRow("-0")                   << -0.0       << "00 копеек";
}

void TestAmountWords::sumProp()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(SumProp(amount)), text);
}

namespace {

// Reads the words back into a number of kopecks (and a sign), by the tables
// a Russian reader would use. Returns false for a text it cannot read.
bool readWords(const QString &text, bool &negative, qint64 &kopecks)
{
    static const QHash<QString, int> units = {
        {"один", 1}, {"одна", 1}, {"два", 2}, {"две", 2}, {"три", 3}, {"четыре", 4}, {"пять", 5},
        {"шесть", 6}, {"семь", 7}, {"восемь", 8}, {"девять", 9}, {"десять", 10}, {"одиннадцать", 11},
        {"двенадцать", 12}, {"тринадцать", 13}, {"четырнадцать", 14}, {"пятнадцать", 15},
        {"шестнадцать", 16}, {"семнадцать", 17}, {"восемнадцать", 18}, {"девятнадцать", 19},
        {"двадцать", 20}, {"тридцать", 30}, {"сорок", 40}, {"пятьдесят", 50}, {"шестьдесят", 60},
        {"семьдесят", 70}, {"восемьдесят", 80}, {"девяносто", 90}, {"сто", 100}, {"двести", 200},
        {"триста", 300}, {"четыреста", 400}, {"пятьсот", 500}, {"шестьсот", 600}, {"семьсот", 700},
        {"восемьсот", 800}, {"девятьсот", 900}};
    static const QHash<QString, qint64> scales = {
        {"тысяча", 1000}, {"тысячи", 1000}, {"тысяч", 1000},
        {"миллион", 1000000}, {"миллиона", 1000000}, {"миллионов", 1000000},
        {"миллиард", 1000000000}, {"миллиарда", 1000000000}, {"миллиардов", 1000000000},
        {"триллион", 1000000000000}, {"триллиона", 1000000000000}, {"триллионов", 1000000000000}};
    static const QStringList rubleWords = {"рубль", "рубля", "рублей"};

    QStringList words = text.split(' ');
    negative = !words.isEmpty() && words.first() == "минус";
    if (negative)
        words.removeFirst();
    if (words.size() < 2)
        return false;
    const QString kopeckWord = words.takeLast();
    bool ok = false;
    const int k = words.takeLast().toInt(&ok);
    if (!ok || k < 0 || k > 99)
        return false;
    if (k == 0 && kopeckWord != "копеек")
        return false;
    qint64 rubles = 0, group = 0;
    bool sawRubleWord = words.isEmpty();
    for (const QString &w : words) {
        if (units.contains(w))
            group += units.value(w);
        else if (scales.contains(w))
            rubles += group * scales.value(w), group = 0;
        else if (rubleWords.contains(w))
            rubles += group, group = 0, sawRubleWord = true;
        else
            return false;
    }
    kopecks = rubles * 100 + k;
    return sawRubleWord && group == 0;
}

}  // namespace

void TestAmountWords::wordsNameTheShownNumber()
{
    // Whatever the amount, the rubles, kopecks and sign the words name are
    // the ones FormatFixed shows at the display precision.
    std::vector<double> amounts;
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const double magnitude = std::pow(10.0, unit(rng) * 15.0);
        amounts.push_back(unit(rng) * magnitude);
        amounts.push_back(-unit(rng) * magnitude);
        // Half-kopeck ties and their neighbours.
        const double tie = (std::floor(unit(rng) * 1e6) + 0.5) / 100.0 + std::floor(unit(rng) * 1e4);
        amounts.push_back(tie);
        amounts.push_back(std::nextafter(tie, 0.0));
        amounts.push_back(std::nextafter(tie, 1e300));
    }
    for (int p = 0; p <= 16; ++p) {
        const double power = std::pow(10.0, p);
        for (double v : {power, power - 0.005, power - 0.01, power + 0.01, power - 0.5, power * 1.999}) {
            amounts.push_back(v);
            amounts.push_back(std::nextafter(v, 0.0));
            amounts.push_back(std::nextafter(v, 1e300));
            amounts.push_back(-v);
        }
    }
    // Group boundaries: 10^3k - 1 and the like, with kopecks 0, 1 and 99.
    for (double g : {1e3, 1e6, 1e9, 1e12}) {
        for (double k : {0.0, 0.01, 0.99, 0.995}) {
            amounts.push_back(g - 1 + k);
            amounts.push_back(g + 1 + k);
            amounts.push_back(2 * g + k);
            amounts.push_back(11 * g + k);
        }
    }

    for (double amount : amounts) {
        const QString shown = QString::fromStdString(FormatFixed(amount, kDisplayPrecision, 2, '.'));
        const QString words = QString::fromStdString(SumProp(amount));
        if (shown.contains('E')) {
            QCOMPARE(words, QString("сумма слишком велика для записи прописью"));
            continue;
        }
        bool negative = false;
        qint64 kopecks = 0;
        if (!readWords(words, negative, kopecks))
            QFAIL(qPrintable(QString("cannot read back \"%1\" for %2").arg(words, shown)));
        QString digits = shown;
        const bool shownNegative = digits.startsWith('-');
        if (shownNegative)
            digits.remove(0, 1);
        const qint64 shownKopecks = digits.remove('.').toLongLong();
        if (negative != shownNegative || kopecks != shownKopecks)
            QFAIL(qPrintable(QString("\"%1\" for %2 (amount %3)").arg(words, shown).arg(amount, 0, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestAmountWords)
#include "tst_amount_words.moc"
