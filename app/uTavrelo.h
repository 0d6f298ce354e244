// The main window: the amount and rate fields, the two commands and the
// result panel with the amounts in words.
#pragma once

#include <QMainWindow>

#include <cstdint>

#include "calc/vat.h"
#include "ui_uTavrelo.h"

class QKeyEvent;
class QLineEdit;

class TfrmGlav : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmGlav(QWidget *parent = nullptr);

    // Places the window's outer frame at the centre of the primary screen,
    // its left and top edges at 0 at least.
    void placeAtDesktopCentre();

    Ui::TfrmGlav ui;

public slots:
    void mnuVyhodClick();
    void btnVydelitClick();
    void btnNachislitClick();
    void mnuHelpClick();
    void mnuAboutClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Both return true when the key press is used up and the field must not
    // see it.
    bool edtSummaKeyPress(QKeyEvent *event);
    bool edtStavkaKeyPress(QKeyEvent *event);
    bool filterKey(QLineEdit *field, QKeyEvent *event, QWidget *enterTarget);

    void runCommand(calc::VatCommand command);
};

// The one main window, set at start-up.
extern TfrmGlav *frmGlav;

// The calculation of the last command: the entered amount and rate, the VAT
// and the amounts without and with VAT. Zero at start-up.
extern double Summa;
extern std::int32_t Stavka;
extern double SumNDS;
extern double SumBezNDS;
extern double SumSNDS;
