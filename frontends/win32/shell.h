/*
 * Declares the Windows forms of two application interfaces, one stateless and one tied to an owner
 * window, so callers need only the interfaces.
 */
#pragma once
// The shell's execute call and message boxes as Windows has them.
#include <windows.h>

#include "app/message_boxes.h"
#include "app/shell.h"

namespace klavion::win32 {

class WindowsShell final : public app::Shell {
public:
    app::ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file,
                                    const std::string& parameters, const std::string& directory,
                                    int showCommand) override;
};

class WindowsMessageBoxes final : public app::MessageBoxes {
public:
    explicit WindowsMessageBoxes(HWND owner) : owner_(owner) {}
    void MsgBox(const std::string& text, int style, const std::string& title) override;

private:
    // Borrowed: nothing here destroys it. MsgBox makes it the box's owner, which is disabled while
    // the box is open.
    HWND owner_;
};

}  // namespace klavion::win32
