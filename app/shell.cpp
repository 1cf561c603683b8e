#include "app/shell.h"

#include <algorithm>
#include <cctype>

namespace klavion::app {

namespace {

// Results in the shell's own numbering.
constexpr std::int32_t Opened = 42;
constexpr std::int32_t NoAssociation = 31;
constexpr std::int32_t BadOperation = 2;
constexpr long NoOpenerError = 53;

}  // namespace

ShellOutcome DesktopShell::ShellExecuteA(const std::string& operation, const std::string& file, const std::string&,
                                         const std::string&, int)
{
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    if (!std::ranges::equal(operation, std::string_view("open"), sameLetter))
        return {std::nullopt, BadOperation};
    // How the handler's window starts (maximised, here) is the handler's
    // own business on this desktop.
    const LinkOutcome outcome = opener_.Open(file);
    switch (outcome.status) {
    case LinkOutcome::Status::Opened:
        return {std::nullopt, Opened};
    case LinkOutcome::Status::NoHandler:
        return {std::nullopt, NoAssociation};
    case LinkOutcome::Status::DesktopUnreachable:
        break;
    }
    return {ShellError{NoOpenerError, outcome.reason}, 0};
}

}  // namespace klavion::app
