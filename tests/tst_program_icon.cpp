// The program icon that the windows show is compiled into the program as
// XPM data (app/look/program_icon.cpp), a copy of resources/icon.png,
// which the desktop and the tests of the picture itself use. The copy must
// stay the picture.
#include <QtTest>

#include <QIcon>
#include <QImage>

#include "app/look/program_icon.h"

class TestProgramIcon : public QObject {
    Q_OBJECT

private slots:
    void sameAsThePicture();
};

void TestProgramIcon::sameAsThePicture()
{
    const QImage picture = QImage(QString::fromLatin1(programIconPath)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(32, 32));

    const QIcon icon = tavreloIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            QVERIFY2(shown.pixel(x, y) == picture.pixel(x, y),
                     qPrintable(QStringLiteral("(%1, %2): %3 in the program, %4 in the picture")
                                    .arg(x)
                                    .arg(y)
                                    .arg(shown.pixel(x, y), 8, 16, QChar(u'0'))
                                    .arg(picture.pixel(x, y), 8, 16, QChar(u'0'))));
        }
    }
}

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
