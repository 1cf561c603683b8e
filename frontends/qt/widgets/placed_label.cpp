/*
 * Makes a label as a child of `parent`, which owns and deletes it, and sets its font, colour and
 * place before fitting its size.
 */
#include "frontends/qt/widgets/placed_label.h"

#include "frontends/qt/widgets/twips.h"

namespace klavion::widgets {

QLabel* PlaceLabel(QWidget* parent, const QString& text, const QRect& twips, const QFont& font, Qt::Alignment align,
                   LabelSize size, std::optional<QColor> color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    label->setAlignment(align | Qt::AlignTop);
    label->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The size hint depends on the text and font, so sizing comes last. With GrowToText, a
    // 100-pixel label widens to 130 for a 130-pixel text and stays at 100 for an 80-pixel one.
    switch (size) {
    case LabelSize::Fixed:
        break;
    case LabelSize::GrowToText:
        if (label->sizeHint().width() > label->width())
            label->resize(label->sizeHint().width(), label->height());
        break;
    case LabelSize::FitText:
        label->resize(label->sizeHint());
        break;
    }
    return label;
}

}  // namespace klavion::widgets
