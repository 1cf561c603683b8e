/*
 * Opens a link through Qt's desktop services and reports one of three outcomes. The environment is
 * checked before the link, so a missing xdg-open is reported even for a malformed link.
 */
#include "frontends/qt/desktop/desktop_link_opener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

namespace klavion::desktop {

namespace {

bool DesktopOpenerReachable()
{
    // Qt hands links to xdg-open on X11 and Wayland desktops.
    const QString platform = QGuiApplication::platformName();
    // The prefix also matches variants such as "wayland-egl".
    if (platform != "xcb" && !platform.startsWith("wayland"))
        return false;
    return !QStandardPaths::findExecutable("xdg-open").isEmpty();
}

}  // namespace

app::LinkOutcome DesktopLinkOpener::Open(const std::string& link)
{
    if (!DesktopOpenerReachable())
        return {app::LinkOutcome::Status::DesktopUnreachable, "The desktop cannot open links here: xdg-open was not found"};
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    // A text without a scheme, such as "page.html", still parses as a valid relative URL, so it
    // needs its own test.
    if (!url.isValid() || url.scheme().isEmpty())
        return {app::LinkOutcome::Status::NoHandler, {}};
    if (!QDesktopServices::openUrl(url))
        return {app::LinkOutcome::Status::NoHandler, {}};
    return {app::LinkOutcome::Status::Opened, {}};
}

}  // namespace klavion::desktop
