// The Linux program's windows held to the core's tables of the controls
// (calc/window_layout.h), which the Windows program builds its windows from:
// a control moved, resized, renamed or reworded in the .ui files fails here
// instead of quietly differing between the two programs.
#include <QtTest>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <span>

#include "app/uTavrelo.h"
#include "calc/window_layout.h"
#include "tests/gui_fixture.h"

using guitest::Window;

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::span<const calc::ui::Control> controlsOf(Window which)
{
    switch (which) {
    case Window::Main:
        return calc::ui::kMainControls;
    case Window::About:
        return calc::ui::kAboutControls;
    case Window::Help:
        return calc::ui::kHelpControls;
    }
    return {};
}

QString textOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    return {};
}

}  // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void captions_data();
    void captions();
    void memoTexts();
    void menu();

private:
    std::unique_ptr<guitest::Windows> windows;
};

void TestWindowLayout::init()
{
    windows = std::make_unique<guitest::Windows>();
    windows->makeDialogs();
}

void TestWindowLayout::cleanup() { windows.reset(); }

void TestWindowLayout::controls_data()
{
    QTest::addColumn<Window>("which");
    QTest::addColumn<int>("index");
    for (const Window which : {Window::Main, Window::About, Window::Help}) {
        const auto controls = controlsOf(which);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QByteArray row = guitest::windowName(which).toUtf8() + ' ' + QByteArray(controls[i].name.data(), controls[i].name.size());
            QTest::newRow(row.constData()) << which << int(i);
        }
    }
}

void TestWindowLayout::controls()
{
    QFETCH(Window, which);
    QFETCH(int, index);
    const calc::ui::Control &c = controlsOf(which)[index];
    QWidget *window = windows->window(which);
    QVERIFY(window);
    auto *control = window->findChild<QWidget *>(qs(c.name));
    QVERIFY2(control, "no control of that name");

    // Labels size themselves to their text in the face that stands in for
    // the classic one; their place is fixed, their width is the text's.
    QCOMPARE(control->pos(), QPoint(c.rect.left, c.rect.top));
    if (c.kind != calc::ui::Kind::Label)
        QCOMPARE(control->size(), QSize(c.rect.width, c.rect.height));
    if (!c.parent.empty())
        QCOMPARE(control->parentWidget()->objectName(), qs(c.parent));

    // The About and Help memos' lines are compared in memoTexts().
    if (!(c.kind == calc::ui::Kind::Memo && which != Window::Main))
        QCOMPARE(textOf(control), qs(c.text));
    QCOMPARE(control->accessibleName(), qs(c.accessibleName));
    QCOMPARE(control->accessibleDescription(), qs(c.accessibleDescription));
    if (c.pixelHeight != 0) {
        // A face set in pixels, or in points at 96 dots per inch (12 pt is
        // 16 pixels, 13 pt 17).
        const QFont font = control->font();
        QCOMPARE(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize() * 4 / 3, c.pixelHeight);
        QCOMPARE(control->font().bold(), c.bold);
    }
    QCOMPARE(control->focusPolicy() & Qt::TabFocus ? 1 : 0, c.tabOrder >= 0 ? 1 : 0);
}

void TestWindowLayout::captions_data()
{
    QTest::addColumn<Window>("which");
    QTest::addColumn<QString>("caption");
    QTest::newRow("main") << Window::Main << qs(calc::ui::kMainCaption);
    QTest::newRow("About") << Window::About << qs(calc::ui::kAboutCaption);
    QTest::newRow("Help") << Window::Help << qs(calc::ui::kHelpCaption);
}

void TestWindowLayout::captions()
{
    QFETCH(Window, which);
    QFETCH(QString, caption);
    QCOMPARE(windows->window(which)->windowTitle(), caption);
}

void TestWindowLayout::memoTexts()
{
    auto *help = windows->window(Window::Help)->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    auto *about = windows->window(Window::About)->findChild<QPlainTextEdit *>(QStringLiteral("Memcomment"));
    QVERIFY(help && about);
    QCOMPARE(help->toPlainText(), qs(calc::ui::JoinLines(calc::ui::kHelpLines)));
    QCOMPARE(about->toPlainText(), qs(calc::ui::JoinLines(calc::ui::kAboutMemoLines)));
}

void TestWindowLayout::menu()
{
    const guitest::MainControls &ui = windows->ui;
    QVERIFY(ui.complete());
    // Qt marks the access key with '&' where the core gives its place.
    QString exit = qs(calc::ui::kMenuExit);
    exit.insert(qs(calc::ui::kMenuExit.substr(0, calc::ui::kMenuExitAccessKeyAt)).size(), QLatin1Char('&'));
    QCOMPARE(ui.mnuVyhod->text(), exit);
    QCOMPARE(ui.mnuSpravka->title(), qs(calc::ui::kMenuReference));
    QCOMPARE(ui.mnuHelp->text(), qs(calc::ui::kMenuHelp));
    QCOMPARE(ui.mnuHelp->shortcut().toString(), qs(calc::ui::kMenuHelpKey));
    QCOMPARE(ui.mnuAbout->text(), qs(calc::ui::kMenuAbout));
    QCOMPARE(ui.mnuAbout->shortcut().toString(), qs(calc::ui::kMenuAboutKey));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
