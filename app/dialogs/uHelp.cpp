#include "app/dialogs/uHelp.h"

#include "app/dialogs/enter_key.h"
#include "app/frame_centring.h"
#include "app/look/classic_fonts.h"
#include "app/look/colours.h"
#include "app/modal_form.h"
#include "calc/window_layout.h"
#include "ui_uHelp.h"

#include <QKeyEvent>

namespace {
// The window's place and outer size, frame and caption included, are the
// core's. The .ui holds the client size that this outer size leaves inside a
// 4-pixel frame and a 19-pixel caption, for window systems that tell the
// frame only once the window is up.
constexpr QPoint designedPlace(calc::ui::kHelpOuter.left, calc::ui::kHelpOuter.top);
constexpr QSize designedOuterSize(calc::ui::kHelpOuter.width, calc::ui::kHelpOuter.height);
}  // namespace

// A plain window rather than a dialog: window managers give dialogs no
// minimise or maximise button.
TfrmHelp::TfrmHelp(QWidget *parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                  | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmHelp>())
{
    ui->setupUi(this);
    useClassicFonts(this);

    // Placed once here: a dialog that was never moved would be centred over
    // the main window each time it opens.
    move(designedPlace);

    // A page in the tooltip's colour takes the tooltip's text colour: a dark
    // palette's window text on it would be light on Qt's pale default
    // tooltip, which some desktop themes leave as it is.
    paintMemoIn(ui->Memo1, QPalette::ToolTipBase, QPalette::ToolTipText);

    connect(ui->Button1, &QPushButton::clicked, this, &TfrmHelp::Button1Click);

    ui->Memo1->installEventFilter(this);
}

TfrmHelp::~TfrmHelp() = default;

int TfrmHelp::showModal()
{
    if (!sized) {
        sized = true;
        const QMargins frame = frameBeforeShowing(this);
        if (!frame.isNull())
            resize(designedOuterSize.shrunkBy(frame));
    }
    return execModal(this);
}

void TfrmHelp::reject() { done(mrCancel); }

void TfrmHelp::Button1Click() { close(); }

bool TfrmHelp::eventFilter(QObject *watched, QEvent *event)
{
    // The memo takes Enter and, being read-only, does nothing with it. Passed
    // on, Enter would reach the dialog, which presses the first push button
    // whenever none is the default.
    if (watched == ui->Memo1 && event->type() == QEvent::KeyPress && isEnterKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
