/*
 * Qt reports the main Enter as Key_Return, the keypad's as Key_Enter.
 */
#include "app/dialogs/enter_key.h"

#include <QKeyEvent>

bool isEnterKey(const QKeyEvent &key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }
