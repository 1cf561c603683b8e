/*
 * Implements the application's message box interface with Qt.
 */
#pragma once
// Message boxes drawn by Qt.
#include "app/message_boxes.h"

class QWidget;

namespace klavion::desktop {

class QtMessageBoxes final : public app::MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent) : parent_(parent) {}
    void MsgBox(const std::string& text, int style, const std::string& title) override;

private:
    // Not owned; it must still exist when MsgBox runs.
    QWidget* parent_;
};

}  // namespace klavion::desktop
