#include <QApplication>

#include <memory>

#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/program_icon.h"
#include "app/dialogs/uHelp.h"
#include "app/startup.h"
#include "app/uTavrelo.h"
#include "calc/decimal_separator.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(tavreloIcon());
    calc::ReloadDecimalSeparator();
    std::unique_ptr<TfrmGlav> window;
    return startApplication(app, [&window] {
        window = std::make_unique<TfrmGlav>();
        frmGlav = window.get();
        // Children of the main window: created hidden, destroyed with it.
        AboutCalc = new TAboutCalc(frmGlav);
        frmHelp = new TfrmHelp(frmGlav);
        frmGlav->placeAtDesktopCentre();
        frmGlav->show();
    });
}
