#include "VokKeepMapped.h"

#include "VokLogManage.h"
#include "VokServerConnection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QList>
#include <QVector>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Hears, among the events of the toolkit's connection, of the window manager letting a
// watched window go while the toolkit holds it shown, and maps the window again once the
// manager has come to the window's last showing without taking it in. The manager writes
// WM_STATE on each window it manages and takes it away (or marks the window withdrawn) when it
// lets the window go. GUI thread only.
class Keeper : public QAbstractNativeEventFilter
{
public:
    static Keeper& instance()
    {
        static Keeper keeper;
        return keeper;
    }

    void watch(QWindow& window)
    {
        // Installed again, it only stays first.
        qGuiApp->installNativeEventFilter(this);
        m_windows.removeAll(nullptr);
        if (!m_windows.contains(&window))
            m_windows << &window;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t" || m_managerState == XCB_ATOM_NONE)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == m_managerState && shown(change->window) && letGo(change->window)) {
            ask(change->window);
        } else if (change->atom == m_frameExtents && change->state == XCB_PROPERTY_NEW_VALUE
                   && m_marker && change->window == xcb_window_t(m_marker->winId())
                   && !m_asked.isEmpty()) {
            const xcb_window_t window = m_asked.takeFirst();
            if (shown(window) && letGo(window)) {
                Vok::VokLogManage::instance()->info(
                    QStringLiteral("VokKeepMapped window 0x%1 let go while shown: mapped again")
                        .arg(window, 0, 16));
                xcb_map_window(m_server, window);
                xcb_flush(m_server);
            }
        }
        return false;
    }

private:
    Keeper()
        : m_server(VokServerConnection::connection())
        , m_managerState(VokServerConnection::atom("WM_STATE"))
        , m_extentsRequest(VokServerConnection::atom("_NET_REQUEST_FRAME_EXTENTS"))
        , m_frameExtents(VokServerConnection::atom("_NET_FRAME_EXTENTS"))
    {
    }

    bool shown(xcb_window_t id) const
    {
        for (const QPointer<QWindow>& window : m_windows) {
            if (window && window->handle() && window->isVisible()
                && xcb_window_t(window->winId()) == id)
                return true;
        }
        return false;
    }

    // Whether the manager holds the window withdrawn and it is off the screen.
    bool letGo(xcb_window_t window) const
    {
        const xcb_get_property_cookie_t stateAsked = xcb_get_property(
            m_server, 0, window, m_managerState, m_managerState, 0, 1);
        const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(
            m_server, window);
        xcb_get_property_reply_t* state = xcb_get_property_reply(m_server, stateAsked, nullptr);
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_server, attributesAsked, nullptr);
        constexpr uint32_t kWithdrawn = 0;
        const bool withdrawn = !state || xcb_get_property_value_length(state) < 4
                               || *static_cast<const uint32_t*>(xcb_get_property_value(state))
                                      == kWithdrawn;
        const bool off = attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
        std::free(state);
        std::free(attributes);
        return withdrawn && off;
    }

    // A showing the manager has not come to yet looks the same as one it dropped. The manager
    // takes its messages in the order the server gave them: it answers a request for the frame
    // extents of a window of the keeper's own, which nothing else asks about, only after it
    // came to every showing before. The answers come in the order of the requests.
    void ask(xcb_window_t window)
    {
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_server));
        if (!screens.rem || m_extentsRequest == XCB_ATOM_NONE || m_frameExtents == XCB_ATOM_NONE)
            return;
        if (!m_marker) {
            m_marker = std::make_unique<QWindow>();
            m_marker->create();
            // Goes with the application that made it.
            qAddPostRoutine([] {
                instance().m_marker.reset();
                instance().m_asked.clear();
            });
        }
        // A manager that never answers leaves no more than a few questions open.
        constexpr int kMostOpen = 16;
        if (m_asked.size() >= kMostOpen)
            m_asked.removeFirst();
        m_asked << window;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xcb_window_t(m_marker->winId());
        message.type = m_extentsRequest;
        xcb_send_event(m_server, 0, screens.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_server);
    }

    xcb_connection_t* m_server;
    xcb_atom_t m_managerState;
    xcb_atom_t m_extentsRequest;
    xcb_atom_t m_frameExtents;
    QVector<QPointer<QWindow>> m_windows;
    // Never shown: the window the manager is asked about.
    std::unique_ptr<QWindow> m_marker;
    // The windows let go, in the order of the questions not answered yet.
    QList<xcb_window_t> m_asked;
};

} // namespace

namespace VokKeepMapped {

void watch(QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || !VokServerConnection::connection())
        return;
    Keeper::instance().watch(window);
}

} // namespace VokKeepMapped
