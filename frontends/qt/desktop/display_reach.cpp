#include "frontends/qt/desktop/display_reach.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace klavion::desktop {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// Whether a Unix socket at `path` takes a connection; an `abstract` one
// lives in Linux's abstract namespace rather than in the file system.
bool Answers(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return answered;
}

bool X11Answers(const std::string& display)
{
    char* host = nullptr;
    int number = 0;
    if (xcb_parse_display(display.c_str(), &host, &number, nullptr) == 0)
        return false;
    const std::string hostName = host;
    std::free(host);
    // A display over the network (ssh -X forwards one to localhost:10) is
    // left to Qt: reaching it may take a name look-up.
    if (!hostName.empty() && hostName != "unix")
        return true;
    // The X server listens on both; either will do.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    return Answers(path, true) || Answers(path, false);
}

bool WaylandAnswers(const std::string& display)
{
    if (display.front() == '/')
        return Answers(display, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return Set(runtime) && Answers(std::string(runtime) + "/" + display, false);
}

}  // namespace

bool CanShowWindows(const char* qtPlatform, const char* waylandDisplay, const char* x11Display,
                    const DisplayProbes& probes)
{
    bool x11 = false;
    bool wayland = false;
    // Asked for by name, Wayland goes where its library goes by default.
    const char* waylandDefault = "wayland-0";
    if (Set(qtPlatform)) {
        // A list such as "wayland;xcb" is tried in order.
        std::istringstream names(qtPlatform);
        for (std::string name; std::getline(names, name, ';');) {
            if (name == "xcb")
                x11 = true;
            else if (name.rfind("wayland", 0) == 0)
                wayland = true;
            else
                return true;
        }
    } else {
        x11 = wayland = true;
        waylandDefault = nullptr;
    }
    if (Set(waylandDisplay))
        waylandDefault = waylandDisplay;
    return (x11 && Set(x11Display) && probes.x11(x11Display)) ||
           (wayland && Set(waylandDefault) && probes.wayland(waylandDefault));
}

bool CanShowWindows()
{
    return CanShowWindows(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                          {X11Answers, WaylandAnswers});
}

}  // namespace klavion::desktop
