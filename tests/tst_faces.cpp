// Every text the program draws is in a proportional face on a machine that
// has no fonts but those the package depends on: the controls, whose face the
// program picks, and the texts that take the application's default font (the
// menu bar and its menu, a field's context menu, the error box). Run by
// minimal_fonts.sh, which restricts fontconfig to the package's fonts; there
// fontconfig answers the desktop's "Sans Serif" with Liberation Mono.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/look/classic_fonts.h"
#include "app/uTavrelo.h"
#include "gui_fixture.h"

namespace {

// "class name: face" of every widget under `root` (itself included) that
// draws text in a monospaced face; `checked` counts the widgets looked at.
QStringList monospaced(QWidget *root, int &checked)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QStringList found;
    for (QWidget *widget : std::as_const(widgets)) {
        if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
            && !qobject_cast<QLineEdit *>(widget) && !qobject_cast<QPlainTextEdit *>(widget)
            && !qobject_cast<QMenuBar *>(widget) && !qobject_cast<QMenu *>(widget))
            continue;
        ++checked;
        const QFontInfo face(widget->font());
        if (face.fixedPitch())
            found << QStringLiteral("%1 %2: %3").arg(widget->metaObject()->className(), widget->objectName(),
                                                     face.family());
    }
    return found;
}

}  // namespace

class TestFaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windows_data();
    void windows();
    void errorBox();
    void fieldContextMenu();
};

void TestFaces::initTestCase()
{
    // What the machine has is what the package brings: no face of another
    // family, so the test sees what a minimal install sees.
    const QStringList families = QFontDatabase::families();
    QVERIFY2(!families.isEmpty(), "no fonts at all");
    // Qt adds the generic names (Monospace, Serif) as families of their own:
    // each is looked at as what it comes out as.
    for (const QString &family : families) {
        const QString face = QFontInfo(QFont(family)).family();
        QVERIFY2(face.startsWith(QLatin1String("Liberation")),
                 qPrintable(QStringLiteral("a font beyond the package's: %1 (%2)").arg(family, face)));
    }
    qInfo("the desktop's default font comes out as %s", qPrintable(QFontInfo(QApplication::font()).family()));
    // As main() does before the first window.
    useProportionalDefaultFont();
}

void TestFaces::windows_data() { guitest::addRowPerWindow("window"); }

void TestFaces::windows()
{
    QFETCH(guitest::Window, window);
    guitest::Windows windows;
    QVERIFY(windows.show());
    int checked = 0;
    QStringList found;
    if (window == guitest::Window::Main) {
        found = monospaced(windows.main(), checked);
        found += monospaced(windows.ui.mnuSpravka, checked);
    } else {
        const guitest::ModalRun run
            = windows.showModal(window, [&](QWidget *modal) { found = monospaced(modal, checked); });
        QVERIFY(run.cameUp);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));
    QVERIFY(checked >= 2);  // the Help window: its memo and its button
}

void TestFaces::errorBox()
{
    guitest::Windows windows;
    QVERIFY(windows.show());
    int checked = 0;
    QStringList found;
    // An empty amount is no number: the command reports it.
    const guitest::ModalRun run = guitest::runModal([&] { windows.ui.btnVydelit->click(); }, [&](QWidget *modal) {
        QVERIFY(qobject_cast<QMessageBox *>(modal));
        found = monospaced(modal, checked);
    });
    QVERIFY(run.cameUp);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));
    QVERIFY(checked >= 2);  // the message and the OK button
}

void TestFaces::fieldContextMenu()
{
    guitest::Windows windows;
    QVERIFY(windows.show());
    QLineEdit *edit = windows.ui.edtSumma;
    int checked = 0;
    QStringList found;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    const guitest::ModalRun run = guitest::runModal([&] { QApplication::sendEvent(edit, &event); },
                                                    [&](QWidget *popup) { found = monospaced(popup, checked); });
    QVERIFY(run.cameUp);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));
    QCOMPARE(checked, 1);
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
