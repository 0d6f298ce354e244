#include "app/desktop/startup.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <typeinfo>

#include "calc/errors.h"

namespace {

const char *kindOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const calc::Exception *>(&error))
        return own->kind();
    return typeid(error).name();
}

}  // namespace

int startApplication(QApplication &app, const std::function<void()> &createWindows)
{
    try {
        createWindows();
    } catch (const std::exception &error) {
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("Application Error"),
            QStringLiteral("Exception %1: %2").arg(QString::fromLatin1(kindOf(error)), QString::fromUtf8(error.what())),
            QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    return app.exec();
}
