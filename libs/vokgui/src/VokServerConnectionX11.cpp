#include "VokServerConnection.h"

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

} // namespace VokServerConnection
