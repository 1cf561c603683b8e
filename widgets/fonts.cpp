/*
 * Turns the design fonts into Qt fonts and names fallback families for the Windows fonts they may
 * ask for.
 */
#include "widgets/fonts.h"

#include <QFont>
#include <QStringList>

namespace klavion::widgets {

QFont DesignFont(const app::Font& design)
{
    QFont font(design.family);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return font;
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(app::fonts::SystemFamily, QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", QStringList{"Liberation Sans", "DejaVu Sans"});
    // Qt tries substitutes in list order when the named family is missing, so Verdana gets DejaVu
    // Sans first.
    QFont::insertSubstitutions("Verdana", QStringList{"DejaVu Sans", "Liberation Sans"});
}

}  // namespace klavion::widgets
