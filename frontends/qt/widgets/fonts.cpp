#include "frontends/qt/widgets/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace klavion::widgets {

namespace {

// The family a font named `family` is drawn with: itself when installed,
// else its first installed substitute, as the font matcher would choose.
// Asking for that family by name spares the matcher a failed search, and
// the search for fallback fonts for a family that is not there, each time a
// new size or weight of it is first drawn. The installed families are read
// once (QFontDatabase::hasFamily would ask fontconfig for aliases on every
// call, which costs more than it spares). The window's thread only.
QString InstalledFamily(const QString& family)
{
    static const QStringList installed = QFontDatabase::families();
    QStringList candidates = QFont::substitutes(family);
    candidates.prepend(family);
    for (const QString& candidate : candidates) {
        for (const QString& name : installed) {
            if (name.compare(candidate, Qt::CaseInsensitive) == 0)
                return name;  // as the font database spells it
        }
    }
    return family;
}

}  // namespace

QFont DesignFont(const app::Font& design)
{
    QFont font(InstalledFamily(design.family));
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(app::fonts::SystemFamily, QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Verdana", QStringList{"DejaVu Sans", "Liberation Sans"});
}

}  // namespace klavion::widgets
