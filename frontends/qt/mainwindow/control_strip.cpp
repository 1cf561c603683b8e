/*
 * Builds the bars and labels from the layout tables and links them to the channel controls in both
 * directions: each bar is bound to its control's model, and the strip registers itself as the view
 * that receives value and caption texts. Two arrays indexed by control hold the widgets, so the
 * tables may list them in any order. The widgets belong to the window through the frame; the strip
 * only undoes the links when it goes.
 */
#include "frontends/qt/mainwindow/control_strip.h"

#include <QLabel>

#include "app/design/main_window_layout.h"
#include "frontends/qt/mainwindow/scroll_bar_binding.h"
#include "frontends/qt/widgets/fonts.h"
#include "frontends/qt/widgets/horizontal_scroll_bar.h"
#include "frontends/qt/widgets/panel3d.h"
#include "frontends/qt/widgets/placed_label.h"
#include "frontends/qt/widgets/twips.h"

namespace klavion::mainwindow {

using controls::Control;
using widgets::LabelSize;

namespace {

// Right leaves the switch for the last return, so that every path gives a value.
Qt::Alignment Alignment(app::main_window::Align align)
{
    switch (align) {
    case app::main_window::Align::Left:
        return Qt::AlignLeft;
    case app::main_window::Align::Centre:
        return Qt::AlignHCenter;
    case app::main_window::Align::Right:
        break;
    }
    return Qt::AlignRight;
}

// `parent` owns the bar; the caller keeps a plain pointer.
widgets::HorizontalScrollBar* PlaceBar(QWidget* parent, app::main_window::Box twips)
{
    auto* bar = new widgets::HorizontalScrollBar(parent);
    bar->setGeometry(widgets::TwipsRect(twips));
    // The window's own menu stands in for the scroll bar's.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    return bar;
}

}  // namespace

// The order matters: the tab order and the captions' buddies look bars up in `bars_`, so all bars
// are made first, and the strip becomes the view only when its labels are in place.
ControlStrip::ControlStrip(QWidget* window, controls::ChannelControls& controls)
    : window_(window), controls_(controls)
{
    namespace layout = app::main_window;
    auto* frame = new widgets::Frame3D(window);
    frame->setGeometry(widgets::TwipsRect(layout::StripFrame));

    // Screen readers hear each bar by its label's name, its value as the
    // label shows it (numbered from 1 for channel and instrument).
    for (const layout::BarPlace& place : layout::Bars) {
        widgets::HorizontalScrollBar* bar = PlaceBar(frame, place.box);
        BindScrollBar(bar, controls_.Bar(place.control));
        bar->setAccessibleName(place.name);
        bar->SetShownOffset(place.shownOffset);
        bars_[static_cast<int>(place.control)] = bar;
    }
    // Links neighbours in pairs, from the front: an order of A, B, C gives (A, B), then (B, C).
    // Starting at 1 keeps `i - 1` within the table.
    for (std::size_t i = 1; i < std::size(layout::TabOrder); ++i)
        QWidget::setTabOrder(bar(layout::TabOrder[i - 1]), bar(layout::TabOrder[i]));

    // A value label keeps its box, as its text changes while the program runs; a caption may grow
    // to fit its text.
    for (const layout::LabelPlace& place : layout::Labels) {
        QLabel* label = widgets::PlaceLabel(frame, place.text, place.box,
                                            widgets::DesignFont(app::fonts::Label(place.bold)),
                                            Alignment(place.align),
                                            place.isValue ? LabelSize::Fixed : LabelSize::GrowToText);
        // Each caption is its bar's buddy: screen readers hear them together.
        if (place.isValue)
            valueLabels_[static_cast<int>(place.control)] = label;
        else
            label->setBuddy(bar(place.control));
    }

    controls_.SetView(this);
}

// The controls outlive the strip, so they must drop both the view and the bars, or a later change
// would reach destroyed objects. The view goes first, so that unbinding can't call back into a
// strip half taken down.
ControlStrip::~ControlStrip()
{
    controls_.SetView(nullptr);
    for (int control = 0; control < controls::ControlCount; ++control)
        UnbindScrollBar(controls_.Bar(static_cast<Control>(control)));
}

// Pan has no value label: its slot stays null and the text is dropped.
void ControlStrip::ShowValue(Control control, const std::string& text)
{
    if (QLabel* label = valueLabels_.at(static_cast<int>(control)))
        label->setText(QString::fromStdString(text));
}

void ControlStrip::ShowCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

}  // namespace klavion::mainwindow
