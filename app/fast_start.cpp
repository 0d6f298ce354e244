#include "app/fast_start.h"

#include <QByteArray>
#include <QtGlobal>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace {

#ifdef TAVRELO_XCB_PLUGIN
// Whether Qt will open on X11: asked for by name, or left to Qt in a session
// that is no Wayland one, as Qt decides it.
bool startsOnX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland";
}
#endif

}  // namespace

StartHelpers::StartHelpers()
{
#ifdef TAVRELO_XCB_PLUGIN
    if (startsOnX11()) {
        // The same flags as Qt's plugin loader, so that its own dlopen() of
        // the file only counts one more reference.
        platform_ = std::thread([this] { plugin_ = dlopen(TAVRELO_XCB_PLUGIN, RTLD_LAZY | RTLD_LOCAL); });
    }
#endif
    fonts_ = std::thread([] { FcInit(); });
}

StartHelpers::~StartHelpers()
{
    waitForFonts();
    if (platform_.joinable())
        platform_.join();
    if (plugin_)
        dlclose(plugin_);
}

void StartHelpers::waitForFonts()
{
    if (fonts_.joinable())
        fonts_.join();
}
