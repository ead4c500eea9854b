#include "VokModalHiding.h"

#include "VokLog.h"
#include "VokServerConnection.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>

namespace {

// How long a window manager is given to unmap the frame of a window withdrawn.
constexpr int kFrameGoneMs = 500;

// The child of the root that holds the window: the frame a window manager put it in, or the
// window itself; XCB_WINDOW_NONE when the server does not know the window.
xcb_window_t outermost(xcb_connection_t* server, xcb_window_t root, xcb_window_t window)
{
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(server, xcb_query_tree(server, window),
                                                            nullptr);
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

// Whether the server tells that the window was unmapped before the deadline; the window's
// structure events are selected on the connection.
bool heardUnmapped(xcb_connection_t* server, xcb_window_t window, const QDeadlineTimer& deadline)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(server)) {
            const bool unmapped =
                (event->response_type & 0x7f) == XCB_UNMAP_NOTIFY
                && reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window;
            std::free(event);
            if (unmapped)
                return true;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0 || xcb_connection_has_error(server))
            return false;
        pollfd readable = {xcb_get_file_descriptor(server), POLLIN, 0};
        poll(&readable, 1, int(left));
    }
}

// Selects the structure events of a window on the connection, or none; false when the window
// is gone.
bool selectStructure(xcb_connection_t* server, xcb_window_t window, bool selected)
{
    const uint32_t mask = selected ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
    xcb_generic_error_t* error = xcb_request_check(
        server, xcb_change_window_attributes_checked(server, window, XCB_CW_EVENT_MASK, &mask));
    std::free(error);
    return !error;
}

bool viewable(xcb_connection_t* server, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        server, xcb_get_window_attributes(server, window), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return shown;
}

} // namespace

VokModalHiding::VokModalHiding(QObject* parent)
    : QObject(parent)
{
}

void VokModalHiding::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")
        || application->findChild<VokModalHiding*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new VokModalHiding(application));
}

bool VokModalHiding::eventFilter(QObject* watched, QEvent* event)
{
    // The toolkit tells that a window hides before it hides it on the server.
    if (event->type() == QEvent::Show && watched->isWindowType())
        connect(static_cast<QWindow*>(watched), &QWindow::visibleChanged, this,
                &VokModalHiding::visibilityChanged, Qt::UniqueConnection);
    return false;
}

void VokModalHiding::visibilityChanged(bool visible)
{
    const auto* window = qobject_cast<const QWindow*>(sender());
    if (visible || !window || !window->isModal() || !window->handle())
        return;
    xcb_connection_t* server = VokServerConnection::connection();
    const xcb_window_t root = VokServerConnection::root();
    if (!server || root == XCB_WINDOW_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t frame = outermost(server, root, id);
    if (frame == XCB_WINDOW_NONE || frame == id || !selectStructure(server, frame, true))
        return;
    if (viewable(server, frame) && VokServerConnection::withdraw(id)
        && !heardUnmapped(server, frame, QDeadlineTimer(kFrameGoneMs)))
        Vok::logInfo(QStringLiteral("modal window %1 0x%2 hidden before the window manager "
                                    "took its frame off the screen")
                         .arg(window->objectName(), QString::number(id, 16)));
    selectStructure(server, frame, false);
}
