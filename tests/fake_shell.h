/*
 * Each fake appends what it was asked to a public vector and opens or displays nothing. Where the
 * interface returns a result, the fake hands back its public outcome, which a test can set
 * beforehand.
 */
#pragma once
// The shell, its link opener and message boxes, kept in memory: what the
// About dialog's links ask of them and what they answer.
#include <optional>
#include <string>
#include <vector>

#include "app/link_opener.h"
#include "app/message_boxes.h"
#include "app/shell.h"

namespace klavion::test {

class FakeShell final : public app::Shell {
public:
    app::ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file,
                                         const std::string& parameters, const std::string& directory,
                                         int showCommand) override
    {
        // Empty arguments keep their bars: "Open" on "mailto:a" with no parameters or directory
        // and show command 3 is recorded as "Open|mailto:a|||3".
        calls.push_back(operation + "|" + file + "|" + parameters + "|" + directory + "|" + std::to_string(showCommand));
        return outcome;
    }
    app::ShellOutcome outcome{std::nullopt, 42};
    std::vector<std::string> calls;
};

class FakeBoxes final : public app::MessageBoxes {
public:
    void MsgBox(const std::string& text, int style, const std::string& title) override
    {
        // The title goes first here, unlike in the parameters: text "X", style 16, title "T" gives
        // "T: X [16]".
        shown.push_back(title + ": " + text + " [" + std::to_string(style) + "]");
    }
    std::vector<std::string> shown;
};

class FakeLinkOpener final : public app::LinkOpener {
public:
    app::LinkOutcome Open(const std::string& link) override
    {
        opened.push_back(link);
        return outcome;
    }
    app::LinkOutcome outcome{app::LinkOutcome::Status::Opened, {}};
    std::vector<std::string> opened;
};

}  // namespace klavion::test
