#include "app/dialogs/classic_fonts.h"

#include <QFont>
#include <QWidget>

#include <cmath>

void useClassicFonts(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.pointSizeF() > 0)
            font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0)));
        // "MS Sans Serif" and "Tahoma" are Windows faces; Liberation Sans has
        // their proportions, DejaVu Sans is on every Debian desktop.
        font.setFamilies({font.family(), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        widget->setFont(font);
    }
}
