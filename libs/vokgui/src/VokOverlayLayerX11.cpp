#include "VokOverlayLayer.h"

#include "VokServerConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

const char kFormerFlags[] = "_vok_overlay_former_flags";
const char kKeyboard[] = "_vok_overlay_keyboard";

// What compositing managers read of the window: written before the window is mapped, when a
// compositor first looks at it. A desktop window is one that compositors draw plainly and
// count as focused; the type is the window's own, since no window manager reads it for a
// window it does not manage.
void describeToCompositors(const QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    xcb_connection_t* server = VokServerConnection::connection();
    if (!server)
        return;
    static const xcb_atom_t type = VokServerConnection::atom("_NET_WM_WINDOW_TYPE");
    static const xcb_atom_t desktop = VokServerConnection::atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    static const xcb_atom_t opacity = VokServerConnection::atom("_NET_WM_WINDOW_OPACITY");
    if (type == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE || opacity == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    xcb_change_property(server, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &desktop);
    // A window that asks to be see-through keeps the opacity the toolkit gave it.
    if (window.windowOpacity() >= 1.0) {
        const uint32_t opaque = 0xffffffffu;
        xcb_change_property(server, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32, 1,
                            &opaque);
    }
    xcb_flush(server);
}

} // namespace

VokOverlayLayer& VokOverlayLayer::filter()
{
    static VokOverlayLayer layer;
    return layer;
}

void VokOverlayLayer::adopt(QWidget& window, Keyboard keyboard)
{
    if (!isLayer(window))
        window.setProperty(kFormerFlags, int(window.windowFlags()));
    window.setProperty(kKeyboard, keyboard == Keyboard::Takes);
    // The toolkit gives such a window no focus when it is clicked.
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    if (window.windowFlags() != flags)
        window.setWindowFlags(flags);
    window.installEventFilter(&filter());
}

void VokOverlayLayer::release(QWidget& window)
{
    if (!isLayer(window))
        return;
    window.removeEventFilter(&filter());
    const auto former = Qt::WindowFlags(window.property(kFormerFlags).toInt());
    window.setProperty(kFormerFlags, QVariant());
    window.setProperty(kKeyboard, QVariant());
    window.setWindowFlags(former);
}

bool VokOverlayLayer::isLayer(const QWidget& window)
{
    return window.property(kFormerFlags).isValid();
}

bool VokOverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !window->windowHandle())
            return false;
        // The native window exists and is not mapped yet.
        describeToCompositors(*window);
        if (window->property(kKeyboard).toBool())
            window->windowHandle()->installEventFilter(this);
    } else if (event->type() == QEvent::Expose) {
        // Focus can go only to a window the server shows; once there, it is given once.
        auto* handle = static_cast<QWindow*>(watched);
        if (handle->isExposed()) {
            handle->removeEventFilter(this);
            handle->requestActivate();
        }
    }
    return false;
}
