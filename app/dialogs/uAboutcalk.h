// The About window: product name, version, author, the About picture and a
// short description of the program.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutCalc;
}

// Made once, hidden, the first time the main window's "О программе" command
// asks for it, then shown modally as often as the user asks. Between
// showings it keeps its place and the control that had the focus.
class TAboutCalc : public QDialog {
    Q_OBJECT

public:
    explicit TAboutCalc(QWidget *parent = nullptr);
    ~TAboutCalc() override;

    // Shows the window modally and returns once it is hidden again: mrOk
    // (1) for the OK button, mrCancel (2) for Esc, the caption's close button
    // or the application quitting under it. At its first showing the window
    // is centred on the screen of the active window; later it opens where the
    // user last left it.
    int showModal();

    // Every way of closing the window other than OK comes through here: the
    // close button, and Esc, which no control of the window takes, so that
    // QDialog gets it whatever has the focus.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TAboutCalc> ui;
    bool placed = false;
};
