#include "app/report_error.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "app/modal_form.h"
#include "calc/errors.h"
#include "calc/report_text.h"

QString applicationTitle()
{
    static const QString title
        = QString::fromStdString(calc::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    return title;
}

void ReportError(const std::exception &error)
{
    // A button or menu that holds the mouse would otherwise keep it while
    // the box is up.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The box's own label font, as it is styled, measures the text.
    const QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    const auto width = [&metrics](std::string_view text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
    const calc::ErrorBox shown = calc::ErrorBoxFor(
        calc::MessageOf(error), QCoreApplication::applicationFilePath().toStdString(), calc::kErrorMessageWidth, width);
    box.setWindowTitle(QString::fromStdString(shown.title));
    box.setText(QString::fromStdString(shown.text));
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(shown.button));
    execModal(&box);
}
