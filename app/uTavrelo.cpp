#include "app/uTavrelo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>

#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/look/classic_fonts.h"
#include "app/frame_centring.h"
#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/desktop/regional_format.h"
#include "app/report_error.h"
#include "calc/document_phrase.h"
#include "calc/field_keys.h"
#include "calc/key_filter.h"
#include "calc/panel.h"
#include "ui_uTavrelo.h"

namespace {

// The key press in the core's terms; the core decides what it types and
// what the field does with it.
calc::KeyPress keyPressOf(const QKeyEvent *event)
{
    using Key = calc::KeyPress::Key;
    calc::KeyPress press;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        press.key = Key::Enter;
    else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        press.key = Key::Tab;
    else if (key == Qt::Key_Backspace)
        press.key = Key::Backspace;
    else if (key == Qt::Key_Escape)
        press.key = Key::Escape;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        press.key = Key::Letter;
        press.letter = static_cast<char32_t>(U'A' + (key - Qt::Key_A));
    }
    press.ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    press.alt = (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
    const QString text = event->text();
    press.text = text.isEmpty() ? 0 : text.toUcs4().value(0);
    return press;
}

// The field's own context menu, naming only the keys that work in a field:
// Qt's menu names Ctrl+Z, Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A,
// which type control characters that the filter swallows. Cut, copy and
// paste have their Insert and Delete keys; undo, redo and select all have no
// key that works here and name none. An edit the core does not leave to the
// field (calc::JudgeFieldEdit) is not offered.
QMenu *fieldContextMenu(QLineEdit *field)
{
    QMenu *menu = field->createStandardContextMenu();
    // Qt's menu tells its commands apart by nothing but the key named after
    // the tab, the first of the platform's keys for the command.
    const auto named
        = [](QKeySequence::StandardKey command) { return QKeySequence(command).toString(QKeySequence::NativeText); };
    const struct {
        QString qtKeys;
        QKeySequence workingKeys;
        std::optional<calc::FieldEdit> edit;  // none: the command changes no text
        const char *name;
    } commands[] = {
        {named(QKeySequence::Undo), {}, calc::FieldEdit::Undo, "edit-undo"},
        {named(QKeySequence::Redo), {}, calc::FieldEdit::Redo, "edit-redo"},
        {named(QKeySequence::Cut), QKeySequence(Qt::SHIFT | Qt::Key_Delete), calc::FieldEdit::Delete, "edit-cut"},
        {named(QKeySequence::Copy), QKeySequence(Qt::CTRL | Qt::Key_Insert), std::nullopt, "edit-copy"},
        {named(QKeySequence::Paste), QKeySequence(Qt::SHIFT | Qt::Key_Insert), calc::FieldEdit::Paste, "edit-paste"},
    };
    for (QAction *action : menu->actions()) {
        QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString keys = text.mid(tab + 1);
        text.truncate(tab);
        for (const auto &c : commands) {
            if (keys != c.qtKeys)
                continue;
            action->setObjectName(QLatin1String(c.name));
            if (!c.workingKeys.isEmpty())
                text += QLatin1Char('\t') + c.workingKeys.toString(QKeySequence::NativeText);
            if (c.edit && calc::JudgeFieldEdit(*c.edit) != calc::EditAction::Own)
                action->setVisible(false);
        }
        action->setText(text);
    }
    return menu;
}

}  // namespace

TfrmGlav::TfrmGlav(QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TfrmGlav>()),
      separator_(ReadRegionalDecimalSeparator()),
      documentPhraseUnavailable_(calc::kPhraseBeforeCommand),
      mnuDlyaDokumenta(new QAction(QString::fromUtf8(calc::kPhraseCommand), this))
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

    mnuDlyaDokumenta->setObjectName(QStringLiteral("mnuDlyaDokumenta"));
    mnuDlyaDokumenta->setShortcut(QKeySequence(QString::fromUtf8(calc::kPhraseShortcut), QKeySequence::PortableText));
    // Qt leaves the key out of context menus on some desktops; the item is
    // where users learn it.
    mnuDlyaDokumenta->setShortcutVisibleInContextMenu(true);
    // On the window, so that the key works from every control in it, the
    // fields included: a shortcut is matched before the fields' filter sees
    // the key.
    addAction(mnuDlyaDokumenta);
    updateDlyaDokumenta();
    // A mouse's menu request reaches the viewport, the keyboard's the box.
    for (QPlainTextEdit *memo : {ui->memSumprop, ui->memPropNDS, ui->memPropUnNDS}) {
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }

    connect(ui->mnuVyhod, &QAction::triggered, this, &TfrmGlav::mnuVyhodClick);
    connect(ui->mnuHelp, &QAction::triggered, this, &TfrmGlav::mnuHelpClick);
    connect(ui->mnuAbout, &QAction::triggered, this, &TfrmGlav::mnuAboutClick);
    connect(ui->btnVydelit, &QPushButton::clicked, this, &TfrmGlav::btnVydelitClick);
    connect(ui->btnNachislit, &QPushButton::clicked, this, &TfrmGlav::btnNachislitClick);
    connect(mnuDlyaDokumenta, &QAction::triggered, this, &TfrmGlav::mnuDlyaDokumentaClick);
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
    if (!aboutCalc_)
        aboutCalc_ = new TAboutCalc(this);
    if (!frmHelp_)
        frmHelp_ = new TfrmHelp(this);
}

void TfrmGlav::mnuHelpClick()
{
    makeDialogs();
    frmHelp_->showModal();
}

void TfrmGlav::mnuAboutClick()
{
    makeDialogs();
    aboutCalc_->showModal();
}

void TfrmGlav::mnuDlyaDokumentaClick()
{
    if (!documentPhrase_.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdString(documentPhrase_));
}

void TfrmGlav::updateDlyaDokumenta()
{
    mnuDlyaDokumenta->setEnabled(!documentPhrase_.empty());
    // An empty tooltip is the item's own text, which a menu does not repeat.
    const QString why = QString::fromStdString(documentPhraseUnavailable_);
    mnuDlyaDokumenta->setToolTip(why);
    mnuDlyaDokumenta->setStatusTip(why);
}

void TfrmGlav::showWordsMenu(QPlainTextEdit *memo, const QPoint &globalPos)
{
    const std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, mnuDlyaDokumenta);
    menu->insertSeparator(first);
    // The disabled item says why when the pointer rests on it.
    menu->setToolTipsVisible(true);
    menu->exec(globalPos);
}

void TfrmGlav::runCommand(calc::VatCommand command)
{
    // Everything is computed before anything is shown, so a command that
    // fails leaves the whole panel as the last good one left it.
    const calc::VatPanel p = calc::RunVatCommand(command, ui->edtSumma->text().toStdString(),
                                                 ui->edtStavka->text().toStdString(), separator_);

    for (const calc::ControlUpdate &update : calc::PanelUpdates(p)) {
        const QString text = QString::fromStdString(update.text);
        auto *control = findChild<QWidget *>(QString::fromUtf8(update.control));
        switch (update.what) {
        case calc::Change::Text:
            if (auto *label = qobject_cast<QLabel *>(control)) {
                label->setText(text);
                label->adjustSize();
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
                memo->setPlainText(text);
            }
            break;
        case calc::Change::Name:
            if (control)
                control->setAccessibleName(text);
            break;
        case calc::Change::Description:
            if (control)
                control->setAccessibleDescription(text);
            break;
        case calc::Change::Copied:
            documentPhrase_ = update.text;
            break;
        case calc::Change::WhyDisabled:
            documentPhraseUnavailable_ = update.text;
            break;
        }
    }
    updateDlyaDokumenta();
}

bool TfrmGlav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && (watched == ui->edtSumma || watched == ui->edtStavka)) {
        auto *field = static_cast<QLineEdit *>(watched);
        const std::unique_ptr<QMenu> menu(fieldContextMenu(field));
        menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        for (QPlainTextEdit *memo : {ui->memSumprop, ui->memPropNDS, ui->memPropUnNDS}) {
            if (watched == memo || watched == memo->viewport()) {
                showWordsMenu(memo, static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
        }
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

bool TfrmGlav::edtSummaKeyPress(QKeyEvent *event) { return filterKey(ui->edtSumma, calc::Field::Summa, event); }

bool TfrmGlav::edtStavkaKeyPress(QKeyEvent *event) { return filterKey(ui->edtStavka, calc::Field::Stavka, event); }

bool TfrmGlav::filterKey(QLineEdit *field, calc::Field which, QKeyEvent *event)
{
    const calc::FieldVerdict verdict = calc::JudgeFieldKey(keyPressOf(event), field->text().toStdString(), separator_);
    switch (verdict.action) {
    case calc::FieldAction::Own:
    case calc::FieldAction::Take:
        return false;
    case calc::FieldAction::Swallow:
        return true;
    case calc::FieldAction::TakeAs:
        // QLineEdit would insert a backspace as a character.
        if (verdict.character == calc::kBackspace)
            field->backspace();
        else
            field->insert(QString::fromUcs4(&verdict.character, 1));
        return true;
    case calc::FieldAction::MoveFocus: {
        const std::string_view name = calc::EnterTarget(which);
        auto *target = findChild<QWidget *>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        // A keyboard move, so a field entered this way has its text selected.
        if (target)
            target->setFocus(Qt::TabFocusReason);
        return true;
    }
    }
    return false;
}

void TfrmGlav::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        separator_ = ReadRegionalDecimalSeparator();
    QMainWindow::changeEvent(event);
}
