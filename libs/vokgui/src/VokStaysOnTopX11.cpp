#include "VokStaysOnTop.h"

#include "VokServerConnection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Whether the window carries the state for the window manager.
bool carries(xcb_connection_t* server, xcb_window_t window, xcb_atom_t states, xcb_atom_t state)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        server, xcb_get_property(server, 0, window, states, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == state;
    }
    std::free(reply);
    return found;
}

} // namespace

namespace VokStaysOnTop {

bool keep(const QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle()
        || !window.isVisible() || !(window.flags() & Qt::WindowStaysOnTopHint))
        return false;
    xcb_connection_t* server = VokServerConnection::connection();
    if (!server)
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(server));
    if (!screens.rem)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The connection lives as long as the program, and its atoms with it.
    static const xcb_atom_t states = VokServerConnection::atom("_NET_WM_STATE");
    static const xcb_atom_t above = VokServerConnection::atom("_NET_WM_STATE_ABOVE");
    if (states == XCB_ATOM_NONE || above == XCB_ATOM_NONE || carries(server, id, states, above))
        return false;
    // The request as the window manager takes it for a shown window: "add" (1) the state.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = states;
    message.data.data32[0] = 1;
    message.data.data32[1] = above;
    message.data.data32[3] = 1; // from an application
    xcb_send_event(server, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(server);
    return true;
}

} // namespace VokStaysOnTop
