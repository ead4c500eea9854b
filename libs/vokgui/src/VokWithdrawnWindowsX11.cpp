#include "VokWithdrawnWindows.h"

#include "VokLog.h"
#include "VokServerConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace {

// Unmaps the window and tells the window manager it is withdrawn, as the toolkit does when
// it hides a window: a manager may have framed it meanwhile. False without a connection to
// the server.
bool withdraw(xcb_window_t window)
{
    xcb_connection_t* server = VokServerConnection::connection();
    const xcb_window_t root = VokServerConnection::root();
    if (!server || root == XCB_WINDOW_NONE)
        return false;
    xcb_unmap_window(server, window);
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

} // namespace

VokWithdrawnWindows::VokWithdrawnWindows(QObject* parent)
    : QObject(parent)
{
}

void VokWithdrawnWindows::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")
        || application->findChild<VokWithdrawnWindows*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new VokWithdrawnWindows(application));
}

bool VokWithdrawnWindows::eventFilter(QObject* watched, QEvent* event)
{
    // The server maps a window the toolkit holds hidden only when someone else mapped it.
    if (event->type() != QEvent::Expose || !watched->isWindowType())
        return false;
    auto* handle = static_cast<QWindow*>(watched);
    if (!handle->isExposed() || !handle->handle())
        return false;
    const QWidget* window = QWidget::find(handle->winId());
    if (!window || !window->isWindow() || window->isVisible())
        return false;
    const QString which = QStringLiteral("%1 0x%2").arg(window->objectName(),
                                                        QString::number(handle->winId(), 16));
    if (withdraw(static_cast<xcb_window_t>(handle->winId())))
        Vok::logInfo(
            QStringLiteral("window %1 was shown after it was hidden: withdrawn again").arg(which));
    else
        Vok::logWarn(QStringLiteral("window %1 was shown after it was hidden and could not be "
                                    "withdrawn: no connection to the server")
                         .arg(which));
    return false;
}
