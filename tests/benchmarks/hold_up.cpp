// Measures how long a program holds up its window's event loop while a key
// is tapped every 20 ms from the moment its window is mapped. Each tap is
// followed by a _NET_WM_PING, which the toolkit answers from that loop, so
// the longest round trip is the longest time the loop was busy elsewhere.
//   hold_up NAME-PART SECONDS KEY PROGRAM [ARGS...]
// KEY is a lower-case letter, or "-" for pings alone (every 20 ms), while
// something else keeps the program busy. Prints "longest <ms> median <ms> pings <n>",
// then stops the program.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include "x_probe.h"

using namespace klavion::probe;

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || std::strlen(argv[3]) != 1) {
        std::fprintf(stderr, "usage: hold_up NAME-PART SECONDS KEY PROGRAM [ARGS...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    xcb_connection_t* connection = Connect();
    if (connection == nullptr)
        return 1;
    const bool tapping = argv[3][0] != '-';
    const xcb_keycode_t key = tapping ? KeycodeOf(connection, static_cast<xcb_keysym_t>(argv[3][0])) : 1;
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
    const Started started = StartAndWaitForMap(connection, argv[1], argv + 4);
    if (started.pid < 0 || key == 0) {
        std::fprintf(stderr, "hold_up: no window, or no key for %s\n", argv[3]);
        return 1;
    }
    Focus(connection, started.window);

    const auto begin = Clock::now();
    std::map<std::uint32_t, Clock::time_point> sentAt;
    std::vector<double> roundTrips;
    std::uint32_t serial = 1;
    double nextTap = 0;
    bool down = false;
    while (MillisecondsSince(begin) < seconds * 1000) {
        const double now = MillisecondsSince(begin);
        if (now >= nextTap) {
            down = !down;
            if (tapping)
                PressKey(connection, key, down);
            if (down) {
                xcb_client_message_event_t message{};
                message.response_type = XCB_CLIENT_MESSAGE;
                message.format = 32;
                message.window = started.window;
                message.type = protocols;
                message.data.data32[0] = ping;
                message.data.data32[1] = serial;
                message.data.data32[2] = started.window;
                sentAt[serial++] = Clock::now();
                xcb_send_event(connection, 0, started.window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&message));
                xcb_flush(connection);
            }
            nextTap += 10;  // pressed for 10 ms, released for 10 ms
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, std::max(0, static_cast<int>(nextTap - MillisecondsSince(begin))));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                const auto sent = sentAt.find(reply->data.data32[1]);
                if (reply->data.data32[0] == ping && sent != sentAt.end()) {
                    roundTrips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent->second).count());
                    sentAt.erase(sent);
                }
            }
            std::free(event);
        }
    }
    if (down && tapping)
        PressKey(connection, key, false);
    // A ping still unanswered counts for as long as it has waited.
    for (const auto& [unused, at] : sentAt)
        roundTrips.push_back(MillisecondsSince(at));
    kill(started.pid, SIGTERM);
    waitpid(started.pid, nullptr, 0);
    std::sort(roundTrips.begin(), roundTrips.end());
    if (roundTrips.empty())
        return 1;
    std::printf("longest %.1f median %.2f pings %zu\n", roundTrips.back(), roundTrips[roundTrips.size() / 2],
                roundTrips.size());
    return 0;
}
