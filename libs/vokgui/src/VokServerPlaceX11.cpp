#include "VokServerPlace.h"

#include "VokServerConnection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace VokServerPlace {

std::optional<QPoint> clientTopLeft(const QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return std::nullopt;
    xcb_connection_t* server = VokServerConnection::connection();
    if (!server)
        return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(server);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Errors come back with the reply, for a window gone meanwhile too.
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        server, xcb_translate_coordinates(server, id, screens.data->root, 0, 0), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    // The server counts device pixels; the desktop's coordinates are scaled by one factor
    // for every screen.
    const qreal scale = window.devicePixelRatio();
    const QPoint place(int(std::lround(reply->dst_x / scale)),
                       int(std::lround(reply->dst_y / scale)));
    std::free(reply);
    return place;
}

} // namespace VokServerPlace
