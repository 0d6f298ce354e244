// The floor for bench/startup.sh: the calculator's main window with the same
// controls at the same places, written the plain way a Qt 6 Widgets program
// is written (QApplication, a QMainWindow built in code, show(), exec()) and
// with nothing of the calculator behind it. A start-up slower than this one
// is time the calculator spends on its own account.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct Place {
    const char *text;
    int x, y, width, height;
};

void addLabels(QWidget *parent, std::initializer_list<Place> places)
{
    for (const Place &p : places)
        (new QLabel(QString::fromUtf8(p.text), parent))->setGeometry(p.x, p.y, p.width, p.height);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Расчет НДС"));
    window.menuBar()->addAction(QStringLiteral("Выход Ctrl+Q"), QKeySequence(Qt::CTRL | Qt::Key_Q), &app,
                                &QApplication::quit);
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("Справка"));
    help->addAction(QStringLiteral("Помощь"))->setShortcut(Qt::Key_F1);
    help->addAction(QStringLiteral("О программе"))->setShortcut(Qt::Key_F10);

    auto *central = new QWidget;
    central->setFixedSize(828, 503);
    window.setCentralWidget(central);

    addLabels(
        central,
        {{"Сумма", 26, 26, 49, 20}, {"руб.", 239, 26, 29, 20}, {"Ставка", 401, 26, 55, 20}, {"%", 580, 26, 14, 20}});
    (new QLineEdit(central))->setGeometry(102, 26, 129, 28);
    (new QLineEdit(central))->setGeometry(478, 26, 86, 28);

    auto *panel = new QFrame(central);
    panel->setGeometry(11, 77, 804, 359);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    addLabels(panel,
              {{"Сумма НДС", 9, 17, 98, 20},
               {"", 139, 17, 6, 20},
               {"Сумма НДС", 9, 51, 98, 20},
               {"Сумма без НДС", 9, 145, 118, 20},
               {"", 139, 145, 4, 20},
               {"Без НДС прописью", 9, 179, 145, 20},
               {"Сумма прописью", 9, 273, 127, 20}});
    for (const int y : {51, 179, 273}) {
        auto *memo = new QPlainTextEdit(panel);
        memo->setGeometry(154, y, 634, 78);
        memo->setReadOnly(true);
    }

    (new QPushButton(QStringLiteral("Выделить НДС"), central))->setGeometry(60, 452, 120, 35);
    (new QPushButton(QStringLiteral("Начислить НДС"), central))->setGeometry(188, 452, 120, 35);

    window.show();
    return app.exec();
}
