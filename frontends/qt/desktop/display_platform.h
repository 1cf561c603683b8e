#pragma once
// Which of Qt's window-system platforms the program asks for.
#include <string>

namespace klavion::desktop {

// A Wayland compositor decides where windows go and which keys repeat, so
// the remembered window position and the X11 key-repeat handling are lost
// there. Where an X server is also at hand (XWayland) and the user has not
// chosen a platform, the X11 one is used. Returns the platform to ask Qt
// for, or "" to leave Qt's own choice. Arguments are the values of
// QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY, or null when unset.
std::string PreferredPlatform(const char* qtPlatform, const char* waylandDisplay, const char* x11Display);

// Sets QT_QPA_PLATFORM accordingly; call before the application object.
void ChoosePlatform();

}  // namespace klavion::desktop
