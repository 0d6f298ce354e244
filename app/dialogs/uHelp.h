// The Help window: a short text on how to use the calculator.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmHelp;
}

// Made once, hidden, the first time the main window's "Помощь" command
// asks for it, then shown modally as often as the user asks. It opens at a
// fixed place on the screen, can be resized and maximised, and keeps its
// place, size, state and focus between showings.
class TfrmHelp : public QDialog {
    Q_OBJECT

public:
    explicit TfrmHelp(QWidget *parent = nullptr);
    ~TfrmHelp() override;

    // Shows the window modally and returns once it is hidden again. Every
    // way out, the OK button included, gives mrCancel (2).
    int showModal();

    // Every way of closing the window comes through here: OK and the close
    // button by way of close(), and Esc, which no control of the window
    // takes, so that QDialog gets it whatever has the focus.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Button1Click();

    std::unique_ptr<Ui::TfrmHelp> ui;
    bool sized = false;
};
