#include "app/dialogs/program_icon.h"

#include <QString>

QIcon tavreloIcon()
{
    return QIcon(QString::fromLatin1(programIconPath));
}
