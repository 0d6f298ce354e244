#include "app/look/classic_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The face a classic family name is drawn in: the family itself where it is
// installed, else Liberation Sans, which has the proportions of "MS Sans
// Serif" and "Tahoma", else DejaVu Sans, which every Debian desktop has.
// Empty when none of them is installed.
//
// This is the choice Qt makes for the list of the three, but made once per
// family for all the windows. Given the list, Qt would ask fontconfig for the
// substitutes of the missing Windows family for every size and weight (a
// font search and sort each time) before trying the next name, only to
// throw the answer away.
QStringList classicFaces(const QString &family)
{
    return {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

QString installedFace(const QString &family)
{
    static QHash<QString, QString> faces;
    const auto known = faces.constFind(family);
    if (known != faces.cend())
        return *known;
    const QStringList installed = QFontDatabase::families();
    QString face;
    for (const QString &candidate : classicFaces(family)) {
        const auto found = std::find_if(installed.cbegin(), installed.cend(), [&candidate](const QString &name) {
            return name.compare(candidate, Qt::CaseInsensitive) == 0;
        });
        if (found != installed.cend()) {
            face = *found;
            break;
        }
    }
    faces.insert(family, face);
    return face;
}

}  // namespace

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
        const QString face = installedFace(font.family());
        if (!face.isEmpty())
            font.setFamily(face);
        else
            font.setFamilies(classicFaces(font.family()));
        font.setStyleHint(QFont::SansSerif);
        widget->setFont(font);
    }
}

void useProportionalDefaultFont()
{
    QFont font = QApplication::font();
    if (!QFontInfo(font).fixedPitch())
        return;
    const QString face = installedFace(QStringLiteral("MS Sans Serif"));
    if (face.isEmpty())
        return;
    font.setFamily(face);
    QApplication::setFont(font);
}
