#pragma once
// A label placed as the windows lay them out: at a rectangle in twips, text
// at the top of it, in its own font and colour.
#include <optional>

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

namespace klavion::widgets {

enum class LabelSize {
    Fixed,        // keeps the rectangle it was given
    GrowToText,   // widens when its text needs more room, never narrower
    FitText,      // takes exactly the size of its text, from the same corner
};

QLabel* PlaceLabel(QWidget* parent, const QString& text, const QRect& twips, const QFont& font, Qt::Alignment align,
                   LabelSize size, std::optional<QColor> color = std::nullopt);

}  // namespace klavion::widgets
