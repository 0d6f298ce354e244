#include "app/report_error.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "app/dialogs/modal_form.h"
#include "calc/errors.h"
#include "calc/report_text.h"

namespace {

// A pasted megabyte must not make the box wider or taller than the screen,
// and a run of digits has no blank to wrap at: the message is kept to one
// line of at most this many pixels, its middle giving way to an ellipsis.
constexpr int kMessageWidth = 640;

// Of a long message only its two ends fit the box, and laying out a pasted
// megabyte only to elide its middle takes the better part of a second: the
// middle goes first, by characters, leaving far more than 640 pixels at each
// end for the elision by pixels. A surrogate pair is never split.
constexpr qsizetype kKeptEnd = 256;

QString keptEnds(const QString &message)
{
    if (message.size() <= 2 * kKeptEnd + 1)
        return message;
    qsizetype head = kKeptEnd;
    if (message.at(head).isLowSurrogate())
        ++head;
    qsizetype tail = message.size() - kKeptEnd;
    if (message.at(tail).isLowSurrogate())
        ++tail;
    return message.left(head) + QChar(0x2026) + message.mid(tail);
}

// The whole message, as the core made it: what() would stop at the first
// NUL of a pasted text.
std::string messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const calc::Exception *>(&error))
        return own->message();
    return error.what();
}

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString shownMessage(const QString &message)
{
    QString shown;
    shown.reserve(message.size());
    for (const char32_t c : message.toUcs4()) {
        if (c < 0x20)
            shown += QChar(char16_t(0x2400 + c));  // ␀ ␁ … ␟, the control pictures
        else if (c == 0x7f)
            shown += QChar(char16_t(0x2421));  // ␡
        else if ((c >= 0x80 && c < 0xa0) || isBidiControl(c))
            shown += QChar(QChar::ReplacementCharacter);
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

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

    const QString text = shownMessage(keptEnds(QString::fromStdString(calc::ErrorBoxText(messageOf(error)))));
    QMessageBox box(QMessageBox::Critical, applicationTitle(), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The box's own label font, as it is styled, measures the text.
    const QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    box.setText(metrics.elidedText(text, Qt::ElideMiddle, kMessageWidth));
    execModal(&box);
}
