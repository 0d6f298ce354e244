#include <QApplication>

#include <memory>

#include "app/desktop/fast_start.h"
#include "app/desktop/qt_translations.h"
#include "app/desktop/startup.h"
#include "app/look/classic_fonts.h"
#include "app/look/program_icon.h"
#include "app/uTavrelo.h"

int main(int argc, char *argv[])
{
    // The calculator takes no command line. Qt would read its own options
    // from one (-reverse mirrors the layout, -stylesheet loads a file,
    // -qwindowtitle renames the window, -platform picks the window system),
    // so Qt is given the program's name and nothing else. It only names the
    // program: the file path and the title come from /proc/self/exe.
    static char fallbackName[] = "tavrelo";
    static char *qtArgv[] = {argc > 0 && argv[0] && argv[0][0] ? argv[0] : fallbackName, nullptr};
    static int qtArgc = 1;

    StartHelpers helpers;
    QApplication app(qtArgc, qtArgv);
    QApplication::setStyle(styleWithIconsOnDemand());
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVRELO_APP_ID));
    app.setWindowIcon(tavreloIcon());
    installQtTranslations();
    helpers.waitForFonts();
    useProportionalDefaultFont();
    std::unique_ptr<TfrmGlav> window;
    return startApplication(app, [&window] {
        window = std::make_unique<TfrmGlav>();
        window->placeAtDesktopCentre();
        window->show();
    });
}
