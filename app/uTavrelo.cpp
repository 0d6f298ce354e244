#include "app/uTavrelo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>

#include <limits>
#include <memory>
#include <utility>

#include "app/dialogs/classic_fonts.h"
#include "app/dialogs/modal_form.h"
#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/regional_format.h"
#include "app/report_error.h"
#include "calc/key_filter.h"
#include "calc/panel.h"
#include "ui_uTavrelo.h"

TfrmGlav *frmGlav = nullptr;

double Summa = 0;
std::int32_t Stavka = 0;
double SumNDS = 0;
double SumBezNDS = 0;
double SumSNDS = 0;

namespace {

// The character a key press types, as the filter judges it, or 0 for a key
// that is the field's own editing and is never judged. Only three kinds of
// key reach the filter: one that types a printable character (the main
// block's and the keypad's digits and separators, letters, signs), Backspace
// and Esc, and Ctrl with a letter, which types its control character (Ctrl+V
// is 22), so that the filter swallows the clipboard letters.
// Everything else types nothing printable and stays unjudged: the arrows,
// Home, End, the Insert clipboard keys, and Delete in every form, although an
// X server sends Delete (and the keypad's Delete with NumLock off) with the
// text "\x7f".
char32_t typedCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace)
        return calc::kBackspace;
    if (key == Qt::Key_Escape)
        return 27;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char32_t>(key - Qt::Key_A + 1);
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const char32_t typed = text.toUcs4().value(0);
    // C0 controls, DEL and the C1 controls print nothing.
    if (typed < 0x20 || (typed >= 0x7f && typed < 0xa0))
        return 0;
    return typed;
}

// The field's own context menu, naming only the keys that work in a field:
// Qt's menu names Ctrl+Z, Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A,
// which type control characters that the filter swallows. Cut, copy and
// paste have their Insert and Delete keys; undo, redo and select all have no
// key that works here and name none.
QMenu *fieldContextMenu(QLineEdit *field)
{
    QMenu *menu = field->createStandardContextMenu();
    // Qt's menu tells its commands apart by nothing but the key named after
    // the tab, the first of the platform's keys for the command.
    const auto named
        = [](QKeySequence::StandardKey command) { return QKeySequence(command).toString(QKeySequence::NativeText); };
    const std::pair<QString, QKeySequence> working[] = {
        {named(QKeySequence::Cut), QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {named(QKeySequence::Copy), QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {named(QKeySequence::Paste), QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    };
    for (QAction *action : menu->actions()) {
        QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString keys = text.mid(tab + 1);
        text.truncate(tab);
        for (const auto &[qtKeys, workingKeys] : working) {
            if (keys == qtKeys)
                text += QLatin1Char('\t') + workingKeys.toString(QKeySequence::NativeText);
        }
        action->setText(text);
    }
    return menu;
}

}  // namespace

TfrmGlav::TfrmGlav(QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TfrmGlav>()),
      separator_(ReadRegionalDecimalSeparator())
{
    ui->setupUi(this);
    useClassicFonts(this);
    // The window is exactly its controls' area under the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Labels size themselves to their text, as the result labels must when
    // a number is written into them.
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();

    for (QLineEdit *field : {ui->edtSumma, ui->edtStavka}) {
        field->installEventFilter(this);
        // Composed input would reach the field without a key press, past the
        // filter.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        // The fields take text of any length; what is no number is the
        // commands' to report.
        field->setMaxLength(std::numeric_limits<int>::max());
    }

    connect(ui->mnuVyhod, &QAction::triggered, this, &TfrmGlav::mnuVyhodClick);
    connect(ui->mnuHelp, &QAction::triggered, this, &TfrmGlav::mnuHelpClick);
    connect(ui->mnuAbout, &QAction::triggered, this, &TfrmGlav::mnuAboutClick);
    connect(ui->btnVydelit, &QPushButton::clicked, this, &TfrmGlav::btnVydelitClick);
    connect(ui->btnNachislit, &QPushButton::clicked, this, &TfrmGlav::btnNachislitClick);
}

TfrmGlav::~TfrmGlav() = default;

void TfrmGlav::placeAtDesktopCentre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The fixed size comes from the layout, which has not run before the
    // first showing.
    layout()->activate();
    centreByFrame(this, screen->geometry());
}

void TfrmGlav::mnuVyhodClick() { QCoreApplication::exit(0); }

void TfrmGlav::btnVydelitClick()
{
    guarded([this] { runCommand(calc::VatCommand::Extract); });
}

void TfrmGlav::btnNachislitClick()
{
    guarded([this] { runCommand(calc::VatCommand::Add); });
}

void TfrmGlav::makeDialogs()
{
    if (!AboutCalc)
        AboutCalc = new TAboutCalc(this);
    if (!frmHelp)
        frmHelp = new TfrmHelp(this);
}

void TfrmGlav::mnuHelpClick()
{
    makeDialogs();
    frmHelp->showModal();
}

void TfrmGlav::mnuAboutClick()
{
    makeDialogs();
    AboutCalc->showModal();
}

void TfrmGlav::runCommand(calc::VatCommand command)
{
    // Everything is computed before anything is shown, so a command that
    // fails leaves the whole panel as the last good one left it.
    const calc::VatPanel p = calc::RunVatCommand(command, ui->edtSumma->text().toStdString(),
                                                 ui->edtStavka->text().toStdString(), separator_);

    Summa = p.result.summa;
    Stavka = p.result.stavka;
    SumNDS = p.result.sumNds;
    (command == calc::VatCommand::Extract ? SumBezNDS : SumSNDS) = p.result.secondSum;

    const auto show = [](QLabel *label, const std::string &text) {
        label->setText(QString::fromStdString(text));
        label->adjustSize();
    };
    show(ui->lblSumNDS, p.sumNds);
    show(ui->Label2, p.label2);
    show(ui->Label4, p.label4);
    show(ui->lblbezNDS, p.secondSum);
    // A screen reader tells the second amount by the caption that the eye
    // reads beside it, and that changes with the command.
    const QString caption = QString::fromStdString(p.label2);
    ui->lblbezNDS->setAccessibleDescription(caption + QStringLiteral(", руб."));
    ui->memPropUnNDS->setAccessibleName(caption + QStringLiteral(" прописью"));

    ui->memSumprop->setPlainText(QString::fromStdString(p.amountWords));
    ui->memPropUnNDS->setPlainText(QString::fromStdString(p.secondWords));
    ui->memPropNDS->setPlainText(QString::fromStdString(p.vatWords));
}

bool TfrmGlav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && (watched == ui->edtSumma || watched == ui->edtStavka)) {
        auto *field = static_cast<QLineEdit *>(watched);
        const std::unique_ptr<QMenu> menu(fieldContextMenu(field));
        menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui->edtSumma)
            return edtSummaKeyPress(key);
        if (watched == ui->edtStavka)
            return edtStavkaKeyPress(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmGlav::edtSummaKeyPress(QKeyEvent *event) { return filterKey(ui->edtSumma, event, ui->edtStavka); }

bool TfrmGlav::edtStavkaKeyPress(QKeyEvent *event) { return filterKey(ui->edtStavka, event, ui->btnVydelit); }

bool TfrmGlav::filterKey(QLineEdit *field, QKeyEvent *event, QWidget *enterTarget)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A keyboard move, so a field entered this way has its text selected.
        enterTarget->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;

    // Keys that type nothing (arrows, Delete, the Insert clipboard keys) are
    // the field's own editing and are never judged.
    const char32_t typed = typedCharacter(event);
    if (typed == 0)
        return false;
    // Alt and Meta combinations type nothing into a field.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return true;

    const char32_t admitted = calc::DopChar(typed, field->text().toStdString(), separator_);
    if (admitted == 0)
        return true;
    if (admitted == typed)
        return false;
    // ',' or '.' turned into the current separator.
    field->insert(QString(QChar(static_cast<char16_t>(admitted))));
    return true;
}

void TfrmGlav::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        separator_ = ReadRegionalDecimalSeparator();
    QMainWindow::changeEvent(event);
}
