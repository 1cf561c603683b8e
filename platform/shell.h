#pragma once
// Opening a document or link with the user's default application, as the
// desktop shell does.
#include <cstdint>
#include <optional>
#include <string>

namespace klavion::platform {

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

// Opens links with the desktop's default handler (xdg-open and friends). The
// target is handed over as one argument, never through a command shell.
class DesktopShell final : public Shell {
public:
    ShellOutcome ShellExecuteA(const std::string& operation, const std::string& file, const std::string& parameters,
                               const std::string& directory, int showCommand) override;
};

}  // namespace klavion::platform
