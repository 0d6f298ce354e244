// Where a window is centred on a screen: the arithmetic alone, by the outer
// size a window system reports.
#include <QtTest>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/frame_centring.h"

// Each row gives a screen, a window's outer size and the top left corner that the free function
// centredPlace() must return for them. The sums are on plain value types, so no window is made.
class TestCentredPlace : public QObject {
    Q_OBJECT

private slots:
    void centredPlace_data();
    void centredPlace();
};

void TestCentredPlace::centredPlace_data()
{
    // clang-format off
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    // Half the spare room goes before the window: (1920 - 471) / 2 is 724, (1080 - 307) / 2 is
    // 386.
    QTest::newRow("full HD")                 << QRect(0, 0, 1920, 1080)    << QSize(471, 307) << QPoint(724, 386);
    QTest::newRow("odd pixel rounds down")   << QRect(0, 0, 1024, 768)     << QSize(465, 281) << QPoint(279, 243);
    QTest::newRow("second monitor")          << QRect(1920, 0, 1280, 1024) << QSize(471, 307) << QPoint(2324, 358);
    QTest::newRow("monitor above")           << QRect(0, -900, 1600, 900)  << QSize(400, 300) << QPoint(600, -600);
    QTest::newRow("exactly the screen")      << QRect(0, 0, 471, 307)      << QSize(471, 307) << QPoint(0, 0);
    // Here (400 - 471) / 2 would be negative; the corner stays on the screen's edge instead, while
    // the height still centres, 293 / 2 giving 146.
    QTest::newRow("wider than the screen")   << QRect(0, 0, 400, 600)      << QSize(471, 307) << QPoint(0, 146);
    QTest::newRow("taller than the screen")  << QRect(0, 0, 800, 200)      << QSize(471, 307) << QPoint(164, 0);
    QTest::newRow("larger, second monitor")  << QRect(1920, 0, 320, 240)   << QSize(471, 307) << QPoint(1920, 0);
    // clang-format on
}

void TestCentredPlace::centredPlace()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    // The leading :: is needed, because the test method of the same name hides the free function.
    QCOMPARE(::centredPlace(screen, outer), place);
}

QTEST_APPLESS_MAIN(TestCentredPlace)
#include "tst_centred_place.moc"
