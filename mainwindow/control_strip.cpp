/*
 * Builds the strip of five scroll bars, with their captions and value labels, inside a raised
 * frame at the top of the window, and shows on it what the channel controls report. Each bar
 * widget is bound to the controls' own bar for the same Control, and text comes back through
 * ShowValue and ShowCaption, for which the strip registers itself as the view. Bars and labels are
 * stored under the Control's number. The strip keeps only references to the window and the
 * controls, and its destructor still calls the controls, so these must outlive it.
 */
#include "mainwindow/control_strip.h"

#include <QLabel>

#include "mainwindow/scroll_bar_binding.h"
#include "widgets/fonts.h"
#include "widgets/horizontal_scroll_bar.h"
#include "widgets/panel3d.h"
#include "widgets/placed_label.h"
#include "widgets/twips.h"

namespace klavion::mainwindow {

using controls::Control;
using widgets::LabelSize;
using widgets::TwipsRect;

namespace {

QLabel* PlaceLabel(QWidget* parent, const QString& text, QRect twips, Qt::Alignment align, bool bold, LabelSize size)
{
    return widgets::PlaceLabel(parent, text, twips, widgets::DesignFont("MS Sans Serif", 8.25, bold), align, size);
}

widgets::HorizontalScrollBar* PlaceBar(QWidget* parent, QRect twips)
{
    auto* bar = new widgets::HorizontalScrollBar(parent);
    bar->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The window's own menu stands in for the scroll bar's.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    return bar;
}

}  // namespace

// The bars are placed first, because the tab order and the captions' buddies look them up through
// bar().
ControlStrip::ControlStrip(QWidget* window, controls::ChannelControls& controls)
    : window_(window), controls_(controls)
{
    auto* frame = new widgets::Frame3D(window);
    // The negative top puts the frame's upper edge outside the window, where it is clipped: of 645
    // twips in height, 600 are seen.
    frame->setGeometry(TwipsRect(45, -45, 5745, 645));

    // Screen readers hear each bar by its label's name, its value as the
    // label shows it (numbered from 1 for channel and instrument).
    const auto place = [&](Control control, QRect twips, const char* name, int shownOffset) {
        widgets::HorizontalScrollBar* bar = PlaceBar(frame, twips);
        BindScrollBar(bar, controls_.Bar(control));
        bar->setAccessibleName(name);
        bar->SetShownOffset(shownOffset);
        bars_[static_cast<int>(control)] = bar;
    };
    place(Control::Channel, {75, 330, 1335, 240}, "MIDI channel", 1);
    place(Control::Octave, {1515, 330, 795, 240}, "Octave", 0);
    place(Control::Velocity, {2430, 330, 1050, 240}, "Volume", 0);
    place(Control::Pan, {3585, 330, 735, 240}, "Pan", 0);
    place(Control::Instrument, {4440, 330, 1185, 240}, "Instrument", 1);
    // Each call puts the second bar after the first, so the pairs must run in this order to form
    // one chain. Tab goes from channel to volume, octave, instrument and pan, which is not the
    // order from left to right.
    QWidget::setTabOrder(bar(Control::Channel), bar(Control::Velocity));
    QWidget::setTabOrder(bar(Control::Velocity), bar(Control::Octave));
    QWidget::setTabOrder(bar(Control::Octave), bar(Control::Instrument));
    QWidget::setTabOrder(bar(Control::Instrument), bar(Control::Pan));

    const auto right = Qt::AlignRight;
    const auto value = [&](Control control, const char* text, QRect twips, Qt::Alignment align, bool bold) {
        // Pan gets a caption but no value label, so ShowValue has to cope with a missing one.
        valueLabels_[static_cast<int>(control)] = PlaceLabel(frame, text, twips, align, bold, LabelSize::Fixed);
    };
    // Each caption is its bar's buddy: screen readers hear them together.
    const auto caption = [&](Control control, const char* text, QRect twips, Qt::Alignment align, bool bold) {
        PlaceLabel(frame, text, twips, align, bold, LabelSize::GrowToText)->setBuddy(bar(control));
    };
    caption(Control::Channel, "MIDI Channel:", {90, 120, 1020, 195}, right, false);
    value(Control::Channel, "1", {1155, 120, 285, 225}, right, true);
    caption(Control::Octave, "Octave:", {1530, 120, 570, 195}, right, false);
    value(Control::Octave, "1", {2100, 120, 240, 225}, right, true);
    caption(Control::Velocity, "Volume:", {2445, 120, 570, 195}, right, false);
    value(Control::Velocity, "100", {3030, 120, 465, 225}, right, true);
    caption(Control::Pan, "L Pan R", {3600, 120, 735, 195}, Qt::AlignHCenter, true);
    caption(Control::Instrument, "Instrument", {4455, 120, 735, 195}, Qt::AlignLeft, false);
    value(Control::Instrument, "1", {5280, 120, 375, 195}, right, true);

    // Registered last, when the labels that ShowValue writes to are in place.
    controls_.SetView(this);
}

ControlStrip::~ControlStrip()
{
    // The view is withdrawn before the bars are unbound, so that no report can reach a strip that
    // is being taken apart.
    controls_.SetView(nullptr);
    for (int control = 0; control < controls::ControlCount; ++control)
        UnbindScrollBar(controls_.Bar(static_cast<Control>(control)));
}

void ControlStrip::ShowValue(Control control, const std::string& text)
{
    if (QLabel* label = valueLabels_.at(static_cast<int>(control)))
        label->setText(QString::fromStdString(text));
}

void ControlStrip::ShowCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

}  // namespace klavion::mainwindow
