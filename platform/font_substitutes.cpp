#include "platform/font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace klavion::platform {

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", QStringList{"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Verdana", QStringList{"DejaVu Sans", "Liberation Sans"});
}

}  // namespace klavion::platform
