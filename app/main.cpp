#include <QApplication>

#include <memory>

#include "app/dialogs/program_icon.h"
#include "app/fast_start.h"
#include "app/qt_translations.h"
#include "app/startup.h"
#include "app/uTavrelo.h"
#include "calc/decimal_separator.h"

int main(int argc, char *argv[])
{
    StartHelpers helpers;
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVRELO_APP_ID));
    app.setWindowIcon(tavreloIcon());
    installQtTranslations();
    calc::ReloadDecimalSeparator();
    helpers.waitForFonts();
    std::unique_ptr<TfrmGlav> window;
    return startApplication(app, [&window] {
        window = std::make_unique<TfrmGlav>();
        frmGlav = window.get();
        frmGlav->placeAtDesktopCentre();
        frmGlav->show();
    });
}
