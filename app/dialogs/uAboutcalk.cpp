#include "app/dialogs/uAboutcalk.h"

#include "app/dialogs/modal_form.h"
#include "ui_uAboutcalk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

TAboutCalc *AboutCalc = nullptr;

// A dialog frame with a close button only: no icon, no minimise or maximise
// button, and a fixed size (set in the .ui).
TAboutCalc::TAboutCalc(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TAboutCalc>())
{
    ui->setupUi(this);

    // The window and its panel are in the button-face colour, the memo in
    // the grey of an active window's border.
    setBackgroundRole(QPalette::Button);
    paintMemoIn(ui->Memcomment, QPalette::Mid);

    // The labels take their texts' width: the .ui widths were measured in
    // another font, and a wider one would clip them.
    for (QLabel *label : {ui->ProductName, ui->Version, ui->Copyright, ui->Label1,
                          ui->Label2, ui->Label3})
        label->resize(label->sizeHint().width(), label->height());

    connect(ui->OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });

    ui->Memcomment->installEventFilter(this);
    ui->OKButton->installEventFilter(this);
}

TAboutCalc::~TAboutCalc() = default;

int TAboutCalc::showModal()
{
    if (!placed) {
        placed = true;
        // The place on the primary screen lies on the primary screen, so
        // "centre on the active window's screen when the place is not on it"
        // comes down to centring on the active window's screen.
        const QWidget *active = QApplication::activeWindow();
        const QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
        move(centredPlace(screen->geometry(), size().grownBy(frameBeforeShowing(this))));
    }
    exec();
    // Quitting the application ends the modal loop without closing the window.
    if (isVisible())
        done(mrCancel);
    return result();
}

void TAboutCalc::reject()
{
    done(mrCancel);
}

bool TAboutCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (FormKeyPress(key))
            return true;
        // The memo takes Enter and, being read-only, does nothing with it;
        // passed on, Enter would reach the dialog and press OK.
        if (watched == ui->Memcomment && isEnterKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TAboutCalc::FormKeyPress(const QKeyEvent &key)
{
    if (key.key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}
