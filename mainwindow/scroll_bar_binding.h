#pragma once
#include <QScrollBar>

#include "controls/scroll_bar.h"

namespace klavion::mainwindow {

// Makes `widget` show and edit `model`: user moves go through the model's
// change handling, and values the program assigns appear on the widget. The
// model outlives the widget: whoever owns the widget unbinds it first.
inline void BindScrollBar(QScrollBar* widget, controls::ScrollBar& model)
{
    widget->setRange(0, model.Maximum());
    widget->setSingleStep(1);
    widget->setPageStep(model.LargeStep());
    widget->setValue(model.Value());
    // A thumb drag changes the value once, when the thumb is let go, as the
    // change notification of the classic scroll bar does; arrow, track and
    // key steps change it at once.
    widget->setTracking(false);
    // Assigning the value the widget already shows emits nothing, so the two
    // directions cannot chase each other.
    model.SetDisplay([widget](int value) { widget->setValue(value); });
    QObject::connect(widget, &QScrollBar::valueChanged, widget, [&model](int value) { model.Assign(value); });
}

inline void UnbindScrollBar(controls::ScrollBar& model)
{
    model.SetDisplay({});
}

}  // namespace klavion::mainwindow
