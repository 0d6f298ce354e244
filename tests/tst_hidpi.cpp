// The windows on a high-density screen: run with QT_SCALE_FACTOR set (1.5,
// 2), each window keeps its 96-dpi layout, scaled as a whole. Nothing is
// clipped and nothing overlaps, although every text is now drawn from font
// metrics at the larger size, which do not scale exactly. On a real X server
// the window is also photographed, to see it is that size on the screen.
#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <functional>
#include <optional>

#include "app/uTavrelo.h"
#include "tests/gui_fixture.h"

using guitest::Window;

namespace {

// The scale this run was started with; 1 when none was asked for.
qreal requestedScale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

QString describe(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// How far right of its starting point `text` in `font` puts ink when drawn
// at the device pixel ratio `scale`, in logical pixels, rounded up: what a
// box must hold for none of it to be cut. Font metrics cannot say this to
// the pixel: their text rectangles are rounded outwards, a pixel or two
// wider than the ink. The text starts on a whole device pixel, as in a box.
int inkWidth(const QFont &font, const QString &text, qreal scale)
{
    const QFontMetrics metrics(font);
    const int margin = 4 * metrics.height();  // whole device pixels at 1.25, 1.5, 2
    QImage canvas(QSize(metrics.horizontalAdvance(text) + 2 * margin, 2 * margin) * scale, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(margin, margin), text);
    painter.end();
    int right = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = canvas.width() - 1; x > right; --x) {
            if (line[x] != qRgb(255, 255, 255))
                right = x;
        }
    }
    const qreal devicePixels = right + 1 - margin * scale;
    return std::max(0, int(std::ceil(devicePixels / scale - 1e-9)));
}

QString rectText(const QRect &rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString sizeText(QSize size) { return QString("%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scaledAsAWhole_data();
    void scaledAsAWhole();
    void textsFit_data();
    void textsFit();
    void longestResultsFit();
    void controlsDoNotOverlap_data();
    void controlsDoNotOverlap();

private:
    bool withWindowUp(Window which, const std::function<void(QWidget *)> &look);

    std::optional<guitest::Windows> windows;
};

void TestHiDpi::initTestCase()
{
    // The platform scales by exactly what was asked for.
    QCOMPARE(qApp->devicePixelRatio(), requestedScale());
}

void TestHiDpi::init()
{
    windows.emplace();
    QVERIFY(windows->ui.complete());
}

void TestHiDpi::cleanup() { windows.reset(); }

// Runs `look` while the window `which` is up, shown the way the program
// shows it: the main window placed and shown, a dialog through its
// showModal(), which lays some labels out at the first showing. A failed
// check in `look` fails the test; the dialog is closed all the same. False
// if the window never came up.
bool TestHiDpi::withWindowUp(Window which, const std::function<void(QWidget *)> &look)
{
    if (!windows->show())
        return false;
    const auto lookAt = [&look](QWidget *shown) {
        // Layouts settle after the first showing (the Help window's scroll
        // area decides on its bars only then).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // Nothing blinks: a text cursor would make two photographs differ.
        if (auto *button = shown->findChild<QPushButton *>())
            button->setFocus();
        look(shown);
    };
    if (which == Window::Main) {
        lookAt(windows->main());
        return true;
    }
    return windows->showModal(which, lookAt).cameUp;
}

void TestHiDpi::scaledAsAWhole_data()
{
    // clang-format off
    QTest::addColumn<Window>("which");
    QTest::addColumn<QSize>("clientSize");  // at 96 dpi, in logical pixels
    QTest::addColumn<QString>("client");    // the widget that has that size

    QTest::newRow("main window") << Window::Main  << QSize(828, 503) << "centralwidget";
    QTest::newRow("About")       << Window::About << QSize(465, 281) << "";
    QTest::newRow("Help")        << Window::Help  << QSize(669, 247) << "";
    // clang-format on
}

// The logical layout is the 96-dpi one, the window's pixels on the screen
// are that times the scale, and the photograph of the screen shows the very
// pixels the widgets painted.
void TestHiDpi::scaledAsAWhole()
{
    QFETCH(Window, which);
    QFETCH(QSize, clientSize);
    QFETCH(QString, client);

    const qreal scale = requestedScale();
    QImage photo, painted;
    QSize logical, pixels;
    QVERIFY(withWindowUp(which, [&](QWidget *shown) {
        const QWidget *area = client.isEmpty() ? shown : shown->findChild<QWidget *>(client);
        QCOMPARE(area->size(), clientSize);
        QCOMPARE(shown->devicePixelRatio(), scale);
        logical = shown->size();
        pixels = QSize(std::lround(logical.width() * scale), std::lround(logical.height() * scale));
        GUI_TRY_COMPARE(shown->windowHandle()->geometry().size(), logical);
        const auto look = [&] {
            photo = shown->screen()->grabWindow(shown->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            painted = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return photo == painted;
        };
        // The X server shows the last paint some time after it: looked at
        // until it does, and compared below as last seen.
        [[maybe_unused]] const bool same
            = look() || (QGuiApplication::platformName() == "xcb" && QTest::qWaitFor(look, guitest::waitMs()));
    }));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(photo.size(), pixels);
    QCOMPARE(painted.size(), pixels);
    if (QGuiApplication::platformName() == "xcb") {
        // Kept next to the test program for a person to look at.
        const QString file
            = QString(QT_TESTCASE_BUILDDIR "/hidpi-%1-x%2.png").arg(guitest::windowName(which)).arg(scale);
        photo.save(file);
        QVERIFY2(photo == painted, qPrintable("the screen differs from what was painted; see " + file));
    }
}

void TestHiDpi::textsFit_data()
{
    // clang-format off
    guitest::addRowPerWindow("which");
    // clang-format on
}

// Every text has room in the box its control draws it into, at this scale:
// a label its own box, a button the contents rectangle inside its bevel,
// each a line of the font's height and the width of the text's ink; a line
// edit the height of its size hint, so that the typed digits are not cut.
void TestHiDpi::textsFit()
{
    QFETCH(Window, which);

    QStringList clipped;
    QVERIFY(withWindowUp(which, [&clipped](QWidget *shown) {
        for (QWidget *widget : shown->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(shown))
                continue;
            QSize need;
            QSize room;
            if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
                room = label->contentsRect().size();
                need = QSize(inkWidth(label->font(), label->text(), label->devicePixelRatio()),
                             label->fontMetrics().height());
                if (label->wordWrap())
                    need.setWidth(0);  // no line of it is wider than the box
                if (label->wordWrap())
                    need.setHeight(label->heightForWidth(room.width()));
            } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                if (button->isDefault() || button->autoDefault())
                    option.features |= QStyleOptionButton::AutoDefaultButton;
                room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
                need = QSize(inkWidth(button->font(), button->text(), button->devicePixelRatio()),
                             button->fontMetrics().height());
            } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
                room = field->size();
                need = QSize(0, field->sizeHint().height());
            } else {
                continue;
            }
            if (need.width() > room.width() || need.height() > room.height())
                clipped << QString("%1: %2 in %3").arg(describe(widget), sizeText(need), sizeText(room));
        }
    }));
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
}

// The widest numbers and the longest words a calculation gives still fit:
// the result labels take their text's size inside the panel, and the words
// memos, which have no scroll bars, show every line.
void TestHiDpi::longestResultsFit()
{
    QVERIFY(withWindowUp(Window::Main, [](QWidget *) {}));
    const guitest::MainControls &ui = windows->ui;
    // 777 777 777 777,77 rubles at 77 %: long numbers, and long words for
    // every group ("семьсот семьдесят семь миллиардов ...").
    ui.edtSumma->setText("777777777777,77");
    ui.edtStavka->setText("77");
    for (QPushButton *command : {ui.btnVydelit, ui.btnNachislit}) {
        QTest::mouseClick(command, Qt::LeftButton);
        QVERIFY(!ui.lblbezNDS->text().isEmpty());
        for (QLabel *result : {ui.lblSumNDS, ui.lblbezNDS}) {
            QVERIFY2(ui.pnlRez->contentsRect().contains(result->geometry()),
                     qPrintable(result->objectName() + " runs out of the panel"));
            QVERIFY(result->width() >= result->fontMetrics().horizontalAdvance(result->text()));
        }
        for (QPlainTextEdit *memo : {ui.memSumprop, ui.memPropUnNDS, ui.memPropNDS}) {
            QVERIFY(!memo->toPlainText().isEmpty());
            QVERIFY2(memo->verticalScrollBar()->maximum() == 0,
                     qPrintable(QString("%1 hides %2 line(s) of \"%3\"")
                                    .arg(memo->objectName())
                                    .arg(memo->verticalScrollBar()->maximum())
                                    .arg(memo->toPlainText())));
        }
    }
}

void TestHiDpi::controlsDoNotOverlap_data()
{
    // clang-format off
    guitest::addRowPerWindow("which");
    // clang-format on
}

// Each visible control lies inside its parent and clear of its siblings.
void TestHiDpi::controlsDoNotOverlap()
{
    QFETCH(Window, which);

    QStringList faults;
    QVERIFY(withWindowUp(which, [&faults](QWidget *shown) {
        QList<QWidget *> parents = shown->findChildren<QWidget *>();
        parents.prepend(shown);
        for (QWidget *parent : std::as_const(parents)) {
            QList<QWidget *> children;
            for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                // Scroll areas' own bars and corners are parts of the area.
                if (child->isVisibleTo(shown) && !child->isWindow() && !child->objectName().startsWith("qt_"))
                    children << child;
            }
            for (int i = 0; i < children.size(); ++i) {
                const QRect place = children[i]->geometry();
                if (!parent->rect().contains(place))
                    faults << QString("%1 %2 leaves %3 %4")
                                  .arg(describe(children[i]), rectText(place), describe(parent),
                                       rectText(parent->rect()));
                for (int j = i + 1; j < children.size(); ++j) {
                    if (place.intersects(children[j]->geometry()))
                        faults << QString("%1 overlaps %2").arg(describe(children[i]), describe(children[j]));
                }
            }
        }
    }));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
