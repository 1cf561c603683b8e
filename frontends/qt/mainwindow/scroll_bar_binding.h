#pragma once
#include <optional>

#include <QScrollBar>

#include "core/controls/scroll_bar.h"
#include "core/controls/scroll_moves.h"

namespace klavion::mainwindow {

// The user's move a slider action is, if any: the thumb's move comes once,
// when it is let go (tracking is off), and a wheel turn as the thumb put
// where the turn takes it.
inline std::optional<controls::ScrollMove> MoveOf(int action)
{
    using controls::ScrollMove;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollMove::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollMove::LineRight;
    case QAbstractSlider::SliderPageStepSub: return ScrollMove::PageLeft;
    case QAbstractSlider::SliderPageStepAdd: return ScrollMove::PageRight;
    case QAbstractSlider::SliderToMinimum: return ScrollMove::ToMinimum;
    case QAbstractSlider::SliderToMaximum: return ScrollMove::ToMaximum;
    case QAbstractSlider::SliderMove: return ScrollMove::ThumbRelease;
    default: return std::nullopt;
    }
}

// Makes `widget` show and edit `model`: user moves go through the shared
// rule of the bars' moves (core/controls/scroll_moves.h) and the model's change
// handling, and values the program assigns appear on the widget. The model
// outlives the widget: whoever owns the widget unbinds it first.
inline void BindScrollBar(QScrollBar* widget, controls::ScrollBar& model)
{
    widget->setRange(0, model.Maximum());
    widget->setSingleStep(1);
    widget->setPageStep(model.LargeStep());
    widget->setValue(model.Value());
    // While the thumb is dragged only the thumb moves: the slider then
    // reports the move once, when the thumb is let go.
    widget->setTracking(false);
    // Each action of the slider (an arrow, the track, a key, the thumb let
    // go) is a move: the rule decides where the thumb goes and assigns the
    // value, and the slider takes that position as its own.
    QObject::connect(widget, &QAbstractSlider::actionTriggered, widget, [widget, &model](int action) {
        if (const auto move = MoveOf(action))
            widget->setSliderPosition(controls::MoveBar(model, *move, widget->sliderPosition()));
    });
    // Assigning the value the widget already shows emits nothing, so the two
    // directions cannot chase each other. What sets the widget's value
    // directly (a screen reader) reaches the model here.
    model.SetDisplay([widget](int value) { widget->setValue(value); });
    QObject::connect(widget, &QScrollBar::valueChanged, widget, [&model](int value) { model.Assign(value); });
}

inline void UnbindScrollBar(controls::ScrollBar& model)
{
    model.SetDisplay({});
}

}  // namespace klavion::mainwindow
