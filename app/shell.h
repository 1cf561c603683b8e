#pragma once
// Opening a document or link as the desktop shell's "execute" call does,
// with its numbered results: the About dialog's links report in these terms.
#include <cstdint>
#include <optional>
#include <string>

#include "app/link_opener.h"

namespace klavion::app {

constexpr int ShowMaximized = 3;

struct ShellError {
    long number;
    std::string description;
};

struct ShellOutcome {
    // Set when the shell could not be reached at all; `result` is then unused.
    std::optional<ShellError> error;
    // Above 32: opened. 32 or less: the shell's error code.
    std::int32_t result = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // `operation` is "Open"; `file` the document or link; `showCommand` how the
    // opening application's window should start.
    virtual ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file,
                                       const std::string& parameters, const std::string& directory,
                                       int showCommand) = 0;
};

// The shell call over a link opener, for desktops without the shell itself.
class DesktopShell final : public Shell {
public:
    explicit DesktopShell(LinkOpener& opener) : opener_(opener) {}
    ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file, const std::string& parameters,
                               const std::string& directory, int showCommand) override;

private:
    LinkOpener& opener_;
};

}  // namespace klavion::app
