/*
 * Watches the X server for windows going above the shown overlay layers and emits signal_covered
 * when one does. setActive opens its own xcb connection, subscribes to the root's substructure
 * events and reads them through a socket notifier. Map, configure, circulate and reparent events
 * queue a single look on the event loop. look asks covered, which compares the root's stacking
 * order with VokOverlayLayer's shown windows, and stops emitting once more than kRaisesPerSecond
 * covered looks come within one second.
 */
#include "VokOverlayStack.h"

#include "VokLogManage.h"
#include "VokOverlayLayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A window manager that keeps raising its window above the layers, as fast as they go back
// up, is let win after this many raises a second rather than fought without end.
constexpr int kRaisesPerSecond = 20;

QSet<xcb_window_t> shownLayers()
{
    QSet<xcb_window_t> layers;
    for (QWidget* window : VokOverlayLayer::shown())
        layers.insert(xcb_window_t(window->windowHandle()->winId()));
    return layers;
}

} // namespace

struct VokOverlayStack::Hearing
{
    // The notifier is dropped before the connection closes, so it never watches a closed
    // descriptor.
    ~Hearing()
    {
        notifier.reset();
        if (server)
            xcb_disconnect(server);
    }

    xcb_connection_t* server = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
    QElapsedTimer second;
    // Counts covered looks since second last restarted; giveUpLogged limits the warning to one per
    // activation.
    int raises = 0;
    bool giveUpLogged = false;
};

VokOverlayStack::VokOverlayStack(QObject* parent)
    : QObject(parent)
{
}

VokOverlayStack::~VokOverlayStack() = default;

bool VokOverlayStack::isActive() const
{
    return m_hearing != nullptr;
}

void VokOverlayStack::setActive(bool active)
{
    if (active == isActive())
        return;
    if (!active) {
        m_hearing.reset();
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto hearing = std::make_unique<Hearing>();
    hearing->server = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(hearing->server)) {
        xcb_disconnect(hearing->server);
        hearing->server = nullptr;
        return;
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(hearing->server));
    // With no screen, the half-made state is dropped and its destructor disconnects, so the stack
    // stays inactive.
    if (!screens.rem)
        return;
    hearing->root = screens.data->root;
    // Every window of the root shown, moved or restacked.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(hearing->server, hearing->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(hearing->server);
    hearing->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(hearing->server),
                                                          QSocketNotifier::Read);
    connect(hearing->notifier.get(), &QSocketNotifier::activated, this, [this] {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_hearing->server)) {
            // The high bit only marks events sent by another client, so it is masked off to get
            // the kind.
            const uint8_t kind = event->response_type & 0x7f;
            changed |= kind == XCB_MAP_NOTIFY || kind == XCB_CONFIGURE_NOTIFY
                       || kind == XCB_CIRCULATE_NOTIFY || kind == XCB_REPARENT_NOTIFY;
            std::free(event);
        }
        if (xcb_connection_has_error(m_hearing->server)) {
            m_hearing.reset();
            return;
        }
        // Many changes at once are looked at once, after the program took its own turn.
        if (changed && !m_lookQueued) {
            m_lookQueued = true;
            QTimer::singleShot(0, this, &VokOverlayStack::look);
        }
    });
    hearing->second.start();
    m_hearing = std::move(hearing);
}

void VokOverlayStack::look()
{
    m_lookQueued = false;
    if (!m_hearing || !covered())
        return;
    // The count restarts only when a covered look finds more than a second gone since the last
    // restart.
    if (m_hearing->second.elapsed() > 1000) {
        m_hearing->second.restart();
        m_hearing->raises = 0;
    }
    // The 21st covered look within a second gets no signal, and later ones get none until the
    // second rolls over.
    if (++m_hearing->raises > kRaisesPerSecond) {
        if (!m_hearing->giveUpLogged)
            Vok::VokLogManage::instance()->warn(QStringLiteral(
                "VokOverlayStack: another window keeps going above the overlay; left there"));
        m_hearing->giveUpLogged = true;
        return;
    }
    emit signal_covered();
}

bool VokOverlayStack::covered() const
{
    if (!m_hearing)
        return false;
    const QSet<xcb_window_t> layers = shownLayers();
    if (layers.isEmpty())
        return false;
    xcb_connection_t* server = m_hearing->server;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        server, xcb_query_tree(server, m_hearing->root), nullptr);
    if (!tree)
        return false;
    // The root's children from the bottom up: the windows above the lowest layer.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // lowest stays at count when no layer is a child of the root, so nothing is asked. For
    // children a, L, b, c from the bottom, with L a layer, lowest is 1 and b and c are asked.
    int lowest = count;
    for (int i = 0; i < count && lowest == count; ++i) {
        if (layers.contains(children[i]))
            lowest = i;
    }
    // All requests go out before any reply is awaited, so their answers come back together rather
    // than one round trip each.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (int i = lowest + 1; i < count; ++i) {
        if (!layers.contains(children[i]))
            asked.push_back(xcb_get_window_attributes(server, children[i]));
    }
    std::free(tree);
    bool found = false;
    for (const xcb_get_window_attributes_cookie_t& cookie : asked) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            server, cookie, nullptr);
        // Override-redirect windows, which bypass the window manager, and windows that are not
        // viewable do not count as covering.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && !attributes->override_redirect)
            found = true;
        std::free(attributes);
    }
    return found;
}
