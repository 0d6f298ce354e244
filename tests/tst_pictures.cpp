// The two pictures the program carries: the icon every window shows, and
// the About picture, as files and as Qt decodes them. No window is needed.
#include <QtTest>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "app/look/program_icon.h"

namespace {

// The markers of a JPEG stream up to its first scan, in order, each with its
// payload (length bytes excluded). Empty if the stream is cut short.
QList<QPair<quint8, QByteArray>> jpegHeaderMarkers(const QByteArray &jpeg)
{
    QList<QPair<quint8, QByteArray>> markers;
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg[at + 1]);
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        markers.append({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA)  // start of scan: entropy-coded data follows
            break;
        at += 2 + length;
    }
    return markers;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void aboutPictureIsProgressiveJpeg();
    void aboutPictureLooksAsDescribed();
    void programIcon();
};

void TestPictures::aboutPictureIsProgressiveJpeg()
{
    QFile file(QString::fromLatin1(aboutPicturePath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto markers = jpegHeaderMarkers(file.readAll());
    QVERIFY(!markers.isEmpty());

    // JFIF: an APP0 segment first of all, named so.
    QCOMPARE(markers.first().first, quint8(0xE0));
    QVERIFY(markers.first().second.startsWith(QByteArray("JFIF\0", 5)));

    QList<quint8> frames;
    QByteArray frame;
    for (const auto &[marker, payload] : markers) {
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            frames << marker;
            frame = payload;
        }
    }
    // One frame, progressive with Huffman coding.
    QCOMPARE(frames, QList<quint8>{0xC2});
    QCOMPARE(frame.size(), 6 + 3 * 3);
    QCOMPARE(quint8(frame[0]), quint8(8));                      // bits per sample
    QCOMPARE((quint8(frame[1]) << 8) | quint8(frame[2]), 100);  // height
    QCOMPARE((quint8(frame[3]) << 8) | quint8(frame[4]), 100);  // width
    QCOMPARE(quint8(frame[5]), quint8(3));                      // components
    for (int c = 0; c < 3; ++c)
        QCOMPARE(quint8(frame[6 + 3 * c + 1]), quint8(0x11));  // no subsampling

    QImageReader reader(QString::fromLatin1(aboutPicturePath));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(100, 100));
}

// Turquoise shading into green behind heavy black letters in the middle.
void TestPictures::aboutPictureLooksAsDescribed()
{
    const QImage image = QImage(QString::fromLatin1(aboutPicturePath)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(100, 100));

    const QColor start = image.pixelColor(2, 2);
    const QColor end = image.pixelColor(97, 97);
    // Turquoise: green and blue both strong, red weak.
    QVERIFY2(start.blue() > 150 && start.green() > 150 && start.red() < 120, qPrintable(start.name()));
    // Green: green well above both others.
    QVERIFY2(end.green() > end.blue() + 60 && end.green() > end.red() + 60, qPrintable(end.name()));

    int black = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 10; x < 90; ++x)
            black += qGray(image.pixel(x, y)) < 50;
    // Heavy type: a good share of the middle band is ink.
    QVERIFY2(black > 30 * 80 / 5, qPrintable(QString::number(black)));
}

void TestPictures::programIcon()
{
    QVERIFY(!tavreloIcon().isNull());
    const QImage icon = QImage(QString::fromLatin1(programIconPath)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));

    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0), qRgb(0, 255, 255)};
    QSet<QRgb> used;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(palette.contains(pixel), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            used << pixel;
        }
    }
    QCOMPARE(used.size(), palette.size());
    // The cyan frame all round, dark green just inside it.
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(icon.pixel(corner), qRgb(0, 255, 255));
    QCOMPARE(icon.pixel(3, 3), qRgb(0, 128, 0));
}
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
