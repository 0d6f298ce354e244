// Qt's own texts (context menus, message box buttons) in Russian, whatever
// language the desktop session runs in: the calculator speaks Russian only.
#pragma once

// Loads Debian's Russian catalogue of Qt's base texts (qt6-translations-l10n)
// from Qt's translations folder into the running application. Returns false,
// and leaves Qt's English texts in place, where the catalogue is not
// installed; the calculator works either way.
// Call it once, after the application object exists and before the first
// window is made: widgets take their texts when they are built.
bool installQtTranslations();
