#include "about/shell.h"

#include <QString>

namespace klavion::about {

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
    if (QString::fromStdString(operation).compare("open", Qt::CaseInsensitive) != 0)
        return {std::nullopt, BadOperation};
    // How the handler's window starts (maximised, here) is the handler's
    // own business on this desktop.
    const desktop::LinkOutcome outcome = opener_.Open(file);
    switch (outcome.status) {
    case desktop::LinkOutcome::Status::Opened:
        return {std::nullopt, Opened};
    case desktop::LinkOutcome::Status::NoHandler:
        return {std::nullopt, NoAssociation};
    case desktop::LinkOutcome::Status::DesktopUnreachable:
        break;
    }
    return {ShellError{NoOpenerError, outcome.reason}, 0};
}

}  // namespace klavion::about
