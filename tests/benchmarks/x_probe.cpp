/*
 * Watches and drives another X program over one xcb connection. Connect asks the root window for
 * map events, which StartAndWaitForMap then blocks on, so it needs a connection made there. The
 * window id it returns, or one from FindWindow, goes to Focus, and codes from KeycodeOf go to
 * PressKey. xcb allocates replies and events with malloc, so they are released with std::free.
 */
#include "x_probe.h"

#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace klavion::probe {

namespace {

std::string WindowName(xcb_connection_t* connection, xcb_window_t window)
{
    // The length counts 32-bit units, so at most 4096 bytes of a title are fetched.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    // The value has no terminating null, so its length must be passed.
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

}  // namespace

xcb_connection_t* Connect()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a non-null object even on failure, so the error state has to be asked
    // for.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Maps are seen as substructure events; the toolkit answers pings to
    // the root window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return connection;
}

Started StartAndWaitForMap(xcb_connection_t* connection, const std::string& namePart, char** argv)
{
    Started started;
    // Taken before the fork, so the result includes process creation and exec.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own output would keep the caller's pipe open.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv);
        // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit marks events sent by a client, so it is masked off before comparing.
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
        std::free(event);
        // The title is read once, at the map event, so it must be set by then.
        if (mapped && WindowName(connection, window).find(namePart) != std::string::npos) {
            started.millisecondsToMap = MillisecondsSince(start);
            started.pid = child;
            started.window = window;
            return started;
        }
    }
    return started;
}

xcb_window_t FindWindow(xcb_connection_t* connection, const std::string& namePart)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &std::free);
        // attributes is null when the window has gone since the tree was queried.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            WindowName(connection, children[i]).find(namePart) != std::string::npos)
            return children[i];
    }
    return 0;
}

xcb_keycode_t KeycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr),
        &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKey = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        // Column 0 of each row is the key without modifiers. With codes 8 to 255 there are 248
        // rows, and a match in row 30 gives 38.
        if (symbols[i * perKey] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    return 0;
}

void PressKey(xcb_connection_t* connection, xcb_keycode_t key, bool down)
{
    // The time is a delay here, and XCB_CURRENT_TIME is 0, so the key acts at once. It stays down
    // until a call with down false.
    xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

void Focus(xcb_connection_t* connection, xcb_window_t window)
{
    // The window must be viewable; if it later stops being so, focus reverts to the pointer root.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace klavion::probe
