#pragma once
// Modal message boxes with a text, a title and a style.
#include <string>

class QWidget;

namespace klavion::desktop {

constexpr int StopIcon = 16;  // stop icon and a single OK button

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void MsgBox(const std::string& text, int style, const std::string& title) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent) : parent_(parent) {}
    void MsgBox(const std::string& text, int style, const std::string& title) override;

private:
    QWidget* parent_;
};

}  // namespace klavion::desktop
