#include "VokServerConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct ConnectionClose
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

} // namespace

namespace VokServerConnection {

xcb_connection_t* connection()
{
    static const std::unique_ptr<xcb_connection_t, ConnectionClose> made([] {
        xcb_connection_t* opened = xcb_connect(nullptr, nullptr);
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

} // namespace VokServerConnection
