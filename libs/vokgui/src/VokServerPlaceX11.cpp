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
    const xcb_window_t root = VokServerConnection::root();
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The toolkit talks to the server on a connection of its own and sends its requests
    // when it gets round to it: the server deals with a hide, move or show the program
    // asked for before it is asked here, so that the answer is never older than the ask.
    QGuiApplication::sync();
    // Until a window manager maps the window shown again, the server has it where the
    // manager left it at its hiding, not where it will be.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        server, xcb_get_window_attributes(server, id), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable)
        return std::nullopt;
    // Errors come back with the reply, for a window gone meanwhile too.
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        server, xcb_translate_coordinates(server, id, root, 0, 0), &error);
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

bool frameShown(const QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return false;
    xcb_connection_t* server = VokServerConnection::connection();
    if (!server)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Up to the root's child that holds the window.
    xcb_window_t topLevel = id;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
            server, xcb_query_tree(server, topLevel), nullptr);
        if (!tree)
            return false;
        const bool atRoot = tree->parent == tree->root || tree->parent == XCB_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (atRoot)
            break;
        topLevel = parent;
    }
    if (topLevel == id)
        return false;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        server, xcb_get_window_attributes(server, topLevel), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return shown;
}

} // namespace VokServerPlace
