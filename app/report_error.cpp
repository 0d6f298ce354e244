#include "app/report_error.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "calc/errors.h"
#include "calc/report_text.h"

namespace {

// A pasted megabyte must not make a box wider or taller than the screen, and
// a run of digits has no blank to wrap at: past this length the middle of the
// message gives way to an ellipsis, and the whole text stays in the box's
// details.
constexpr qsizetype kShownMessageLength = 120;

QString elideMiddle(const QString &text)
{
    if (text.size() <= kShownMessageLength)
        return text;
    const qsizetype half = kShownMessageLength / 2;
    return text.left(half) + QChar(0x2026) + text.right(half);
}

}  // namespace

QString applicationTitle()
{
    static const QString title =
        QString::fromStdString(calc::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    return title;
}

void ReportError(const std::exception &error)
{
    // A button or menu that holds the mouse would otherwise keep it while
    // the box is up.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QString text = QString::fromStdString(calc::ErrorBoxText(error.what()));
    QMessageBox box(QMessageBox::Critical, applicationTitle(), elideMiddle(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (text.size() > kShownMessageLength)
        box.setDetailedText(text);
    box.exec();
}
