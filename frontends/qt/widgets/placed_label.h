#pragma once
// A label placed as the windows lay them out: at a rectangle in twips, text
// at the top of it, in its own font and colour.
#include <optional>

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

#include "app/design/twips_box.h"

namespace klavion::widgets {

enum class LabelSize {
    Fixed,        // keeps the rectangle it was given
    GrowToText,   // widens when its text needs more room, never narrower
    FitText,      // takes exactly the size of its text, from the same corner
};

QLabel* PlaceLabel(QWidget* parent, const QString& text, const QRect& twips, const QFont& font, Qt::Alignment align,
                   LabelSize size, std::optional<QColor> color = std::nullopt);

inline QLabel* PlaceLabel(QWidget* parent, const QString& text, app::TwipsBox twips, const QFont& font,
                          Qt::Alignment align, LabelSize size, std::optional<QColor> color = std::nullopt)
{
    return PlaceLabel(parent, text, QRect(twips.left, twips.top, twips.width, twips.height), font, align, size, color);
}

}  // namespace klavion::widgets
