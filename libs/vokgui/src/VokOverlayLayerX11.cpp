#include "VokOverlayLayer.h"

#include "VokLog.h"
#include "VokServerConnection.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const char kFormerFlags[] = "_vok_overlay_former_flags";
const char kKeyboard[] = "_vok_overlay_keyboard";
// On the native window of a layer that takes the keyboard, shown and not yet given it.
const char kAwaitsKeyboard[] = "_vok_overlay_awaits_keyboard";

// The connection to the server that shows the toolkit's windows; null off X11.
xcb_connection_t* serverOfWindows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return VokServerConnection::connection();
}

// A window of this connection's own, never shown, under the root.
xcb_window_t hiddenWindow(xcb_connection_t* server)
{
    static const xcb_window_t made = [server] {
        const xcb_window_t id = xcb_generate_id(server);
        xcb_create_window(server, XCB_COPY_FROM_PARENT, id, VokServerConnection::root(), -1, -1, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        return id;
    }();
    return made;
}

// A compositing manager that reads a window's type only as the window comes under the root,
// made there or put there (one that casts a shadow under every other window, a layer covering
// the desktop too), can read it before it is written, while the toolkit makes the window: the
// window leaves the root and comes back to its place, where it is read again. Done once the
// server has done it, before the toolkit maps the window.
void putUnderTheRootAgain(xcb_connection_t* server, xcb_window_t id)
{
    xcb_get_geometry_reply_t* place = xcb_get_geometry_reply(server, xcb_get_geometry(server, id),
                                                             nullptr);
    if (!place)
        return;
    const xcb_window_t root = place->root;
    const int16_t x = place->x;
    const int16_t y = place->y;
    std::free(place);
    xcb_reparent_window(server, id, hiddenWindow(server), 0, 0);
    xcb_reparent_window(server, id, root, x, y);
    std::free(xcb_get_input_focus_reply(server, xcb_get_input_focus(server), nullptr));
}

// What compositing managers read of the window: written before the window is mapped, when a
// compositor first looks at it. A desktop window is one that compositors draw plainly and
// count as focused; the type is the window's own, since no window manager reads it for a
// window it does not manage.
void describeToCompositors(const QWidget& window)
{
    xcb_connection_t* server = serverOfWindows();
    if (!server)
        return;
    static const xcb_atom_t type = VokServerConnection::atom("_NET_WM_WINDOW_TYPE");
    static const xcb_atom_t desktop = VokServerConnection::atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    static const xcb_atom_t opacity = VokServerConnection::atom("_NET_WM_WINDOW_OPACITY");
    if (type == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE || opacity == XCB_ATOM_NONE)
        return;
    // The native window's own id: the widget's can name one the toolkit replaced when the
    // window's flags changed.
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    xcb_change_property(server, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &desktop);
    // A window that asks to be see-through keeps the opacity the toolkit gave it.
    if (window.windowOpacity() >= 1.0) {
        const uint32_t opaque = 0xffffffffu;
        xcb_change_property(server, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32, 1,
                            &opaque);
    }
    putUnderTheRootAgain(server, id);
}

// Whether a window is a program's (its client window carries WM_STATE) or holds one (a window
// manager's frame, the client within it a level or two down) or lies within one.
bool nearProgramWindow(xcb_connection_t* server, xcb_window_t window, xcb_atom_t state,
                       int levelsDown, bool lookUp)
{
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        server, xcb_get_property(server, 0, window, state, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr);
    const bool carries = property && property->type != XCB_ATOM_NONE;
    std::free(property);
    if (carries)
        return true;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(server, xcb_query_tree(server, window),
                                                        nullptr);
    if (!tree)
        return false;
    bool near = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; levelsDown > 0 && !near && i < xcb_query_tree_children_length(tree); ++i)
        near = nearProgramWindow(server, children[i], state, levelsDown - 1, false);
    if (!near && lookUp && tree->parent != tree->root && tree->parent != XCB_WINDOW_NONE)
        near = nearProgramWindow(server, tree->parent, state, 0, true);
    std::free(tree);
    return near;
}

// Whether the keyboard has gone to no program's window: to none, to the root, or to a window
// manager's own window, where some managers put it when a window they show refuses it.
bool keyboardWithNobody()
{
    xcb_connection_t* server = serverOfWindows();
    static const xcb_atom_t state = VokServerConnection::atom("WM_STATE");
    if (!server || state == XCB_ATOM_NONE)
        return false;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(
        server, xcb_get_input_focus(server), nullptr);
    const xcb_window_t holder = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(focus);
    if (holder == XCB_WINDOW_NONE || holder == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(server));
    for (xcb_screen_iterator_t screen = screens; screen.rem; xcb_screen_next(&screen)) {
        if (screen.data->root == holder)
            return true;
    }
    return !nearProgramWindow(server, holder, state, 2, true);
}

// The keyboard to a shown layer. No manager hands it over, and one that took it a moment
// before with the server's time would have a request of the toolkit's older time refused:
// the request takes the server's time. Off X11 the toolkit activates the window.
void giveKeyboard(QWindow& handle, const char* why)
{
    Vok::logDebug(
        QStringLiteral("keyboard to %1 0x%2 (%3)")
            .arg(handle.objectName(), QString::number(handle.winId(), 16), QLatin1String(why)));
    xcb_connection_t* server = serverOfWindows();
    if (!server) {
        handle.requestActivate();
        return;
    }
    xcb_set_input_focus(server, XCB_INPUT_FOCUS_PARENT, xcb_window_t(handle.winId()),
                        XCB_CURRENT_TIME);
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

QList<QWidget*> VokOverlayLayer::shown()
{
    QList<QWidget*> layers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowHandle() && isLayer(*window))
            layers << window;
    }
    return layers;
}

QMetaObject::Connection VokOverlayLayer::whenALayerHides(QObject* context,
                                                         std::function<void()> reaction)
{
    return connect(&filter(), &VokOverlayLayer::layerHidden, context, std::move(reaction),
                   Qt::QueuedConnection);
}

bool VokOverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !window->windowHandle())
            return false;
        // The native window exists and is not mapped yet.
        describeToCompositors(*window);
        if (window->property(kKeyboard).toBool()) {
            window->windowHandle()->setProperty(kAwaitsKeyboard, true);
            window->windowHandle()->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Hide) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow())
            emit layerHidden();
    } else if (event->type() == QEvent::Expose) {
        // Focus can go only to a window the server shows; once there, it is given once.
        auto* handle = qobject_cast<QWindow*>(watched);
        if (handle && handle->isExposed() && handle->property(kAwaitsKeyboard).toBool()) {
            handle->setProperty(kAwaitsKeyboard, false);
            giveKeyboard(*handle, "exposed");
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The toolkit activates no such window on a click: a click gives it the keyboard back
        // after another window had it.
        if (auto* handle = qobject_cast<QWindow*>(watched))
            giveKeyboard(*handle, "clicked");
    } else if (event->type() == QEvent::FocusOut) {
        // A manager that knows no window has the keyboard, this one being none of its, may
        // put it on a window of its own when it shows a window that refuses it: it comes
        // back here. A window of another program the user picked keeps it. (The widget,
        // which hears of losing the focus too, is left to its native window.)
        auto* handle = qobject_cast<QWindow*>(watched);
        if (handle && handle->isVisible() && handle->isExposed()
            && !handle->property(kAwaitsKeyboard).toBool() && !QGuiApplication::focusWindow()
            && keyboardWithNobody())
            giveKeyboard(*handle, "taken back");
    }
    return false;
}
