#pragma once
// Modal message boxes with a text, a title and a style.
#include <string>

namespace klavion::app {

constexpr int StopIcon = 16;  // stop icon and a single OK button

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void MsgBox(const std::string& text, int style, const std::string& title) = 0;
};

}  // namespace klavion::app
