#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include "platform/shell.h"

namespace klavion::platform {

namespace {

// Results in the shell's own numbering.
constexpr std::int32_t Opened = 42;
constexpr std::int32_t NoAssociation = 31;
constexpr std::int32_t BadOperation = 2;

constexpr long NoOpenerError = 53;

bool DesktopOpenerReachable()
{
    // Qt hands links to xdg-open on X11 and Wayland desktops.
    const QString platform = QGuiApplication::platformName();
    if (platform != "xcb" && !platform.startsWith("wayland"))
        return false;
    return !QStandardPaths::findExecutable("xdg-open").isEmpty();
}

}  // namespace

ShellOutcome DesktopShell::ShellExecuteA(const std::string& operation, const std::string& file,
                                         const std::string&, const std::string&, int)
{
    if (QString::fromStdString(operation).compare("open", Qt::CaseInsensitive) != 0)
        return {std::nullopt, BadOperation};
    if (!DesktopOpenerReachable())
        return {ShellError{NoOpenerError, "The desktop cannot open links here: xdg-open was not found"}, 0};
    const QUrl url(QString::fromStdString(file), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {std::nullopt, NoAssociation};
    // How the handler's window starts (maximised, here) is the handler's
    // own business on this desktop.
    return {std::nullopt, QDesktopServices::openUrl(url) ? Opened : NoAssociation};
}

}  // namespace klavion::platform
