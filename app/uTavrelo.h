// The main window: the amount and rate fields, the two commands and the
// result panel with the amounts in words.
//
// The window's names are transliterated Russian, kept so that the code reads
// like the screen it builds:
//   Glav = main (frmGlav, the main form)     Summa = amount
//   Stavka = rate                            NDS = VAT (налог на добавленную стоимость)
//   Vydelit = extract ("Выделить НДС")       Nachislit = add ("Начислить НДС")
//   bezNDS, UnNDS = without VAT              SNDS = with VAT
//   Prop = in words (прописью)               Vyhod = exit
//   Spravka = help (the "Справка" menu)      Rez = result (pnlRez, the result panel)
//   DlyaDokumenta = for a document (mnuDlyaDokumenta copies the phrase to paste into one)
// Prefixes name the kind of control: frm window, edt edit field, btn button,
// lb/lbl label, mem words box, mnu menu item, pnl panel.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "calc/field_keys.h"
#include "calc/vat.h"

class QAction;
class TAboutCalc;
class TfrmHelp;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPoint;

namespace Ui {
class TfrmGlav;
}

class TfrmGlav : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmGlav(QWidget *parent = nullptr);
    ~TfrmGlav() override;

    // Places the window's outer frame at the centre of the primary screen,
    // its left and top edges at 0 at least; under an X11 window manager once
    // more when the frame becomes known (centreByFrame).
    void placeAtDesktopCentre();

    // Makes the About and Help windows, hidden children of this one, unless
    // they are made already. The menu commands call it before they show
    // either. Made at start-up, the two would hold back the main window's
    // first paint by a few milliseconds and cost 0.6 MiB (the About picture's
    // JPEG decoding, fonts of their own) for windows most runs never open.
    void makeDialogs();

    // The About and Help windows; null until makeDialogs() has made them.
    TAboutCalc *aboutCalc() const { return aboutCalc_; }
    TfrmHelp *frmHelp() const { return frmHelp_; }

public slots:
    void mnuVyhodClick();
    void btnVydelitClick();
    void btnNachislitClick();
    void mnuHelpClick();
    void mnuAboutClick();
    void mnuDlyaDokumentaClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Both return true when the key press is used up and the field must not
    // see it.
    bool edtSummaKeyPress(QKeyEvent *event);
    bool edtStavkaKeyPress(QKeyEvent *event);
    bool filterKey(QLineEdit *field, calc::Field which, QKeyEvent *event);

    void runCommand(calc::VatCommand command);
    void showWordsMenu(QPlainTextEdit *memo, const QPoint &globalPos);
    void updateDlyaDokumenta();

    std::unique_ptr<Ui::TfrmGlav> ui;

    // The regional decimal separator of the session the program runs in,
    // read when the window is made and again when Qt reports a change of
    // locale; the fields' filter and both commands use it.
    char separator_;

    // The phrase of the last successful command, or why there is none; a
    // failing command leaves both, as it leaves the panel.
    std::string documentPhrase_;
    std::string documentPhraseUnavailable_;

    // "Копировать для документа": the words boxes' first menu item and the
    // window's Ctrl+Shift+C, one action so that both are enabled together.
    QAction *mnuDlyaDokumenta;

    // Children of this window, so that they go with it.
    TAboutCalc *aboutCalc_ = nullptr;
    TfrmHelp *frmHelp_ = nullptr;
};

