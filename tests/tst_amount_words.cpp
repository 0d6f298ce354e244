// Amounts in Russian words.
#include <QtTest>

#include <cmath>
#include <random>

#include "calc/amount_words.h"
#include "calc/number_text.h"
#include "tests/core/core_cases.h"

using namespace calc;

// Checks SumProp from two sides: against a table of exact texts, and by reading its words back
// into kopecks for thousands of generated amounts. The second check needs no expected texts, since
// FormatFixed gives the number as shown, readWords the number as named, and the two must agree in
// sign and in kopecks. Both are compared as integers, so no floating-point tolerance can hide a
// kopeck lost in rounding.
class TestAmountWords : public QObject {
    Q_OBJECT

private slots:
    void sumProp_data();
    void sumProp();
    void wordsNameTheShownNumber();
};

void TestAmountWords::sumProp_data()
{
    // clang-format off
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    for (const auto &c : core_cases::kSumProp)
        QTest::newRow(c.name) << c.amount << QString::fromUtf8(c.text);
    // clang-format on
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
    static const QHash<QString, int> units
        = {{"один", 1},          {"одна", 1},        {"два", 2},          {"две", 2},         {"три", 3},
           {"четыре", 4},        {"пять", 5},        {"шесть", 6},        {"семь", 7},        {"восемь", 8},
           {"девять", 9},        {"десять", 10},     {"одиннадцать", 11}, {"двенадцать", 12}, {"тринадцать", 13},
           {"четырнадцать", 14}, {"пятнадцать", 15}, {"шестнадцать", 16}, {"семнадцать", 17}, {"восемнадцать", 18},
           {"девятнадцать", 19}, {"двадцать", 20},   {"тридцать", 30},    {"сорок", 40},      {"пятьдесят", 50},
           {"шестьдесят", 60},   {"семьдесят", 70},  {"восемьдесят", 80}, {"девяносто", 90},  {"сто", 100},
           {"двести", 200},      {"триста", 300},    {"четыреста", 400},  {"пятьсот", 500},   {"шестьсот", 600},
           {"семьсот", 700},     {"восемьсот", 800}, {"девятьсот", 900}};
    static const QHash<QString, qint64> scales = {{"тысяча", 1000},
                                                  {"тысячи", 1000},
                                                  {"тысяч", 1000},
                                                  {"миллион", 1000000},
                                                  {"миллиона", 1000000},
                                                  {"миллионов", 1000000},
                                                  {"миллиард", 1000000000},
                                                  {"миллиарда", 1000000000},
                                                  {"миллиардов", 1000000000},
                                                  {"триллион", 1000000000000},
                                                  {"триллиона", 1000000000000},
                                                  {"триллионов", 1000000000000}};
    static const QStringList rubleWords = {"рубль", "рубля", "рублей"};

    QStringList words = text.split(' ');
    negative = !words.isEmpty() && words.first() == "минус";
    // With the sign word gone, the kopeck number and its word are the last two words whatever the
    // amount, so they are taken from the end and only ruble words remain.
    if (negative)
        words.removeFirst();
    if (words.size() < 2)
        return false;
    const QString kopeckWord = words.takeLast();
    bool ok = false;
    const int k = words.takeLast().toInt(&ok);
    if (!ok || k < 0 || k > 99)
        return false;
    // Only zero kopecks has its word form checked here; for 1 to 99 the last word is dropped
    // unread.
    if (k == 0 && kopeckWord != "копеек")
        return false;
    // `group` gathers the number before a scale word, `rubles` the groups already scaled. "две
    // тысячи триста рублей 05 копеек" gives group 2, rubles 2000, group 300, rubles 2300, then
    // 230005 kopecks. A scale word with no number before it adds nothing, so the total comes out
    // different.
    qint64 rubles = 0, group = 0;
    // An amount named by kopecks alone has no words left here, and so needs no ruble word.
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
    // A number after the ruble word would stay in `group` and makes the text unreadable.
    return sawRubleWord && group == 0;
}

}  // namespace

void TestAmountWords::wordsNameTheShownNumber()
{
    // Whatever the amount, the rubles, kopecks and sign the words name are
    // the ones FormatFixed shows at the display precision.
    std::vector<double> amounts;
    // The fixed seed repeats the same amounts on every run, so a failure can be reproduced.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        // The exponent is what is drawn evenly, from 0 to 15, so small amounts come up as often as
        // huge ones: a draw of 0.2 gives a magnitude of 1000.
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
        // Values just under a power of ten are where rounding may carry into a new digit: for p =
        // 3, 999.995 lies halfway between 999.99 and 1000.00.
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
            // Two and eleven of a scale call for different Russian forms, as in "две тысячи" and
            // "одиннадцать тысяч".
            amounts.push_back(2 * g + k);
            amounts.push_back(11 * g + k);
        }
    }

    for (double amount : amounts) {
        const QString shown = QString::fromStdString(FormatFixed(amount, kDisplayPrecision, 2, '.'));
        const QString words = QString::fromStdString(SumProp(amount));
        // An amount shown with an exponent has no digits to compare, so the fixed refusal text is
        // expected instead.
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
        // Dropping the point turns two-decimal text into kopecks: "1234.50" becomes 123450. The
        // sign was cut off before, because readWords also returns it apart from the magnitude.
        const qint64 shownKopecks = digits.remove('.').toLongLong();
        if (negative != shownNegative || kopecks != shownKopecks)
            QFAIL(qPrintable(QString("\"%1\" for %2 (amount %3)").arg(words, shown).arg(amount, 0, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestAmountWords)
#include "tst_amount_words.moc"
