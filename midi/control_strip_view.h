#pragma once
// What the channel controls update on screen: the value labels of the control
// strip and the main window's caption.
#include <string>

namespace klavion::midi {

class ControlStripView {
public:
    virtual ~ControlStripView() = default;
    virtual void ShowChannelLabel(const std::string& text) = 0;
    virtual void ShowOctaveLabel(const std::string& text) = 0;
    virtual void ShowVolumeLabel(const std::string& text) = 0;
    virtual void ShowInstrumentNumber(const std::string& text) = 0;
    virtual void ShowCaption(const std::string& text) = 0;
};

}  // namespace klavion::midi
