#pragma once
// What the channel controls update on screen: the value labels of the control
// strip and the main window's caption.
#include <string>

#include "core/controls/control.h"

namespace klavion::controls {

class ControlStripView {
public:
    virtual ~ControlStripView() = default;
    // The label beside `control` (channel, octave, velocity or instrument;
    // pan has none) now reads `text`.
    virtual void ShowValue(Control control, const std::string& text) = 0;
    virtual void ShowCaption(const std::string& text) = 0;
};

}  // namespace klavion::controls
