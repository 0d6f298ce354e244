// Text on a background the program chooses: the WCAG contrast of two colours,
// and the text colour kept or replaced so that it reads.
#include <QtTest>

#include <QColor>

#include "app/look/colours.h"

class TestTextColours : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableOn_data();
    void readableOn();
};

void TestTextColours::contrastRatio_data()
{
    // clang-format off
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");

    // WCAG's own extremes, and the pairs of the windows.
    QTest::newRow("black on white")         << QColor(Qt::black)       << QColor(Qt::white)          << 21.0;
    QTest::newRow("white on black")         << QColor(Qt::white)       << QColor(Qt::black)          << 21.0;
    QTest::newRow("same colour")            << QColor(192, 192, 192)   << QColor(192, 192, 192)      << 1.0;
    QTest::newRow("black on silver")        << QColor(Qt::black)       << QColor(192, 192, 192)      << 11.54;
    QTest::newRow("navy on silver")         << QColor(0, 0, 128)       << QColor(192, 192, 192)      << 8.80;
    QTest::newRow("light text on silver")   << QColor(0xf0, 0xf0, 0xf0) << QColor(192, 192, 192)     << 1.60;
    QTest::newRow("light text on tooltip")  << QColor(0xf0, 0xf0, 0xf0) << QColor(0xff, 0xff, 0xdc)  << 1.12;
    // clang-format on
}

void TestTextColours::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(::contrastRatio(a, b) - ratio) < 0.005, qPrintable(QString::number(::contrastRatio(a, b))));
}

void TestTextColours::readableOn_data()
{
    // clang-format off
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("chosen");

    QTest::newRow("palette pair kept")        << QColor(0x32, 0x32, 0x32) << QColor(0xf0, 0xf0, 0xf0) << QColor(0xf0, 0xf0, 0xf0);
    QTest::newRow("black on grey kept")       << QColor(0xb8, 0xb8, 0xb8) << QColor(Qt::black)        << QColor(Qt::black);
    QTest::newRow("light on tooltip: black")  << QColor(0xff, 0xff, 0xdc) << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::black);
    QTest::newRow("black on dark: white")     << QColor(0x26, 0x26, 0x26) << QColor(Qt::black)        << QColor(Qt::white);
    // White reads at 3.95:1 on the middle grey, black at 5.32:1.
    QTest::newRow("white on mid grey: black") << QColor(0x80, 0x80, 0x80) << QColor(Qt::white)        << QColor(Qt::black);
    // Exactly at 4.5:1 is readable: #767676 on white is 4.54:1.
    QTest::newRow("just readable kept")       << QColor(Qt::white)        << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76);
    QTest::newRow("just unreadable replaced") << QColor(Qt::white)        << QColor(0x77, 0x77, 0x77) << QColor(Qt::black);
    // Near the worst background for both: white reads at 4.61:1, black at
    // 4.56:1, and the better one is taken.
    QTest::newRow("grey between: white")      << QColor(0x75, 0x75, 0x75) << QColor(0x80, 0x80, 0x80) << QColor(Qt::white);
    QTest::newRow("grey between: black")      << QColor(0x77, 0x77, 0x77) << QColor(0x80, 0x80, 0x80) << QColor(Qt::black);
    // clang-format on
}

void TestTextColours::readableOn()
{
    QFETCH(QColor, background);
    QFETCH(QColor, wanted);
    QFETCH(QColor, chosen);
    const QColor got = ::readableOn(background, wanted);
    QCOMPARE(got.name(), chosen.name());
    QVERIFY(::contrastRatio(got, background) >= 4.5);
}

QTEST_GUILESS_MAIN(TestTextColours)
#include "tst_text_colours.moc"
