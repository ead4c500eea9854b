/*
 * Keeps the X server's mapped state of the program's top-level windows in line with whether their
 * widgets are visible. install attaches one instance to the application, only on the xcb platform,
 * as both a toolkit event filter and a native event filter. An Expose on a window whose widget is
 * hidden leads to withdrawing it again through VokServerConnection. A ReparentNotify that moves a
 * window back to the root schedules showAgain, which maps the window again if its widget is still
 * visible and the server reports it unmapped.
 */
#include "VokWithdrawnWindows.h"

#include "VokLog.h"
#include "VokServerConnection.h"
#include "VokWindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The name and id of a window for the log.
QString describe(const QWidget& window, xcb_window_t id)
{
    return QStringLiteral("%1 0x%2").arg(window.objectName(), QString::number(id, 16));
}

// The top-level widget the server shows as the window.
QWidget* widgetShownAs(xcb_window_t id)
{
    for (QWindow* handle : QGuiApplication::allWindows()) {
        // handle() is tested first because QWindow::winId() creates the platform window when none
        // exists, which would otherwise happen for every window in the list.
        if (handle->handle() && xcb_window_t(handle->winId()) == id)
            return VokWindowPlacement::widgetOf(*handle);
    }
    return nullptr;
}

} // namespace

VokWithdrawnWindows::VokWithdrawnWindows(QObject* parent)
    : QObject(parent)
{
}

void VokWithdrawnWindows::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Returns when there is no application, on any other platform, or when a direct child of this
    // type already exists, so repeated calls install one filter.
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")
        || application->findChild<VokWithdrawnWindows*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* windows = new VokWithdrawnWindows(application);
    application->installEventFilter(windows);
    application->installNativeEventFilter(windows);
}

bool VokWithdrawnWindows::eventFilter(QObject* watched, QEvent* event)
{
    // The server maps a window the toolkit holds hidden only when someone else mapped it.
    if (event->type() != QEvent::Expose || !watched->isWindowType())
        return false;
    auto* handle = static_cast<QWindow*>(watched);
    if (!handle->isExposed() || !handle->handle())
        return false;
    const QWidget* window = VokWindowPlacement::widgetOf(*handle);
    if (!window || !window->isWindow() || window->isVisible())
        return false;
    const QString which = describe(*window, static_cast<xcb_window_t>(handle->winId()));
    if (VokServerConnection::withdraw(static_cast<xcb_window_t>(handle->winId())))
        Vok::logInfo(
            QStringLiteral("window %1 was shown after it was hidden: withdrawn again").arg(which));
    else
        Vok::logWarn(QStringLiteral("window %1 was shown after it was hidden and could not be "
                                    "withdrawn: no connection to the server")
                         .arg(which));
    return false;
}

bool VokWithdrawnWindows::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking with 0x7f drops the bit that marks events sent by another client, so those reparent
    // notices are handled too.
    if ((event->response_type & 0x7f) != XCB_REPARENT_NOTIFY)
        return false;
    // A manager puts a window it lets go back on the root; one that no manager manages is
    // the program's to show.
    const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
    // event equal to window means this copy came from the window's own structure notifications
    // rather than from its parent; override-redirect windows and any parent other than the root
    // are ignored.
    if (reparent->event != reparent->window || reparent->override_redirect
        || reparent->parent != VokServerConnection::root())
        return false;
    // Looked at once the toolkit has taken in the events read with this one.
    const xcb_window_t window = reparent->window;
    // The zero-delay timer defers the check to the event loop; with this as context, the call is
    // dropped if this object is destroyed first.
    QTimer::singleShot(0, this, [this, window] { showAgain(window); });
    return false;
}

void VokWithdrawnWindows::showAgain(unsigned window)
{
    const QWidget* widget = widgetShownAs(window);
    xcb_connection_t* server = VokServerConnection::connection();
    if (!widget || !widget->isWindow() || !widget->isVisible() || !server)
        return;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        server, xcb_get_window_attributes(server, window), nullptr);
    // A null reply, such as for a window already destroyed, counts as not unmapped; xcb allocates
    // the reply and it is released with free.
    const bool unmapped = attributes && !attributes->override_redirect
                          && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    if (!unmapped)
        return;
    xcb_map_window(server, window);
    // Flushing sends the map request now instead of leaving it in the connection's buffer.
    xcb_flush(server);
    Vok::logInfo(QStringLiteral("window %1 was let go by the window manager while shown: shown "
                                "again")
                     .arg(describe(*widget, window)));
}
