#include "app/dialogs/uAboutcalk.h"

#include "app/dialogs/enter_key.h"
#include "app/frame_centring.h"
#include "app/look/classic_fonts.h"
#include "app/look/colours.h"
#include "app/modal_form.h"
#include "ui_uAboutcalk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

// A dialog frame with a close button only: no icon, no minimise or maximise
// button, and a fixed size (set in the .ui).
TAboutCalc::TAboutCalc(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TAboutCalc>())
{
    ui->setupUi(this);
    useClassicFonts(this);

    // The window and its panel are in the button-face colour, so the labels
    // on them write in the button-face's text colour; the window text of a
    // palette need not read on its button face. The memo is in the grey of
    // an active window's border, in black where black reads on that grey,
    // which is dark in dark palettes.
    setBackgroundRole(QPalette::Button);
    QPalette labels = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        labels.setColor(group, QPalette::WindowText,
                        readableOn(labels.color(group, QPalette::Button), labels.color(group, QPalette::ButtonText)));
    }
    setPalette(labels);
    paintMemoIn(ui->Memcomment, QPalette::Mid, QColor(Qt::black));

    connect(ui->OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });

    ui->Memcomment->installEventFilter(this);
}

TAboutCalc::~TAboutCalc() = default;

int TAboutCalc::showModal()
{
    if (!placed) {
        placed = true;
        // The labels take their texts' width. The .ui widths were measured in
        // another font, and the fonts are only final once the program has set
        // them up, after this window was made. "Comments" wraps at word breaks
        // only, so it too needs the width of its one word.
        for (QLabel *label :
             {ui->ProductName, ui->Version, ui->Copyright, ui->Comments, ui->Label1, ui->Label2, ui->Label3}) {
            const QFontMetrics metrics = label->fontMetrics();
            label->resize(metrics.horizontalAdvance(label->text()), std::max(label->height(), metrics.height()));
        }
        // The place on the primary screen lies on the primary screen, so
        // "centre on the active window's screen when the place is not on it"
        // comes down to centring on the active window's screen.
        const QWidget *active = QApplication::activeWindow();
        const QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
        centreByFrame(this, screen->geometry());
    }
    return execModal(this);
}

void TAboutCalc::reject() { done(mrCancel); }

bool TAboutCalc::eventFilter(QObject *watched, QEvent *event)
{
    // The memo takes Enter and, being read-only, does nothing with it. Passed
    // on, Enter would reach the dialog and press OK.
    if (watched == ui->Memcomment && event->type() == QEvent::KeyPress && isEnterKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
