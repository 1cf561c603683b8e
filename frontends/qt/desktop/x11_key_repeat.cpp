/*
 * Asks Qt for its own X connection and sends two XKB requests over it, waiting for each reply;
 * without the X11 platform plugin it sends nothing.
 */
#include "frontends/qt/desktop/x11_key_repeat.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The XKB header names a field `explicit`, which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace klavion::desktop {

void UseDetectableKeyRepeat()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    // The XKB version, here 1.0, has to be agreed before other XKB requests. The caller frees an
    // xcb reply; a failed request gives null, which free accepts.
    std::free(xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    const auto flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // `flag` goes in twice: as the mask of flags to change and as their new value.
    std::free(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

}  // namespace klavion::desktop
