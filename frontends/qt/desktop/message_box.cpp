/*
 * Shows a message in a modal Qt box and returns once it is closed.
 */
#include "frontends/qt/desktop/message_box.h"

#include <QMessageBox>

namespace klavion::desktop {

void QtMessageBoxes::MsgBox(const std::string& text, int style, const std::string& title)
{
    // Any style but StopIcon gets the information icon.
    QMessageBox box(style == app::StopIcon ? QMessageBox::Critical : QMessageBox::Information,
                    QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace klavion::desktop
