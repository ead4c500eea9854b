/*
 * Keeps one lazily opened XCB connection for the program and answers small requests on it:
 * interning an atom, finding the first screen's root window and withdrawing a window. Each helper
 * calls connection() first and returns a none value or false when no connection could be made.
 */
#include "VokServerConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Deleter that lets the unique_ptr close the connection with xcb_disconnect when the program ends.
struct ConnectionClose
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

} // namespace

namespace VokServerConnection {

xcb_connection_t* connection()
{
    // A function-local static is initialised once, on the first call. A failed connect is stored
    // as null and never tried again.
    static const std::unique_ptr<xcb_connection_t, ConnectionClose> made([] {
        xcb_connection_t* opened = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even when it fails, and that object must still be
        // disconnected before null is returned.
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        return opened;
    }());
    return made.get();
}

xcb_atom_t atom(const char* name)
{
    xcb_connection_t* server = connection();
    if (!server)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        server, xcb_intern_atom(server, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

xcb_window_t root()
{
    xcb_connection_t* server = connection();
    if (!server)
        return XCB_WINDOW_NONE;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(server));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool withdraw(xcb_window_t window)
{
    xcb_connection_t* server = connection();
    const xcb_window_t root = VokServerConnection::root();
    if (!server || root == XCB_WINDOW_NONE)
        return false;
    xcb_unmap_window(server, window);
    // A synthetic UnmapNotify sent to the root with the substructure masks, as the ICCCM asks of a
    // withdrawing client, reaches the manager even after the unmap itself.
    xcb_unmap_notify_event_t notice = {};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = root;
    notice.window = window;
    notice.from_configure = 0;
    // The event is sent as 32 bytes, whatever the structure's own size.
    char sent[32] = {};
    static_assert(sizeof(notice) <= sizeof(sent), "an event is 32 bytes");
    memcpy(sent, &notice, sizeof(notice));
    xcb_send_event(server, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, sent);
    xcb_flush(server);
    return true;
}

} // namespace VokServerConnection
