#include "app/desktop/startup.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "calc/report_text.h"

int startApplication(QApplication &app, const std::function<void()> &createWindows)
{
    try {
        createWindows();
    } catch (const std::exception &error) {
        const std::string text = calc::StartupFailureText(error, QCoreApplication::applicationFilePath().toStdString());
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(calc::kStartupFailureTitle),
                        QString::fromStdString(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    return app.exec();
}
