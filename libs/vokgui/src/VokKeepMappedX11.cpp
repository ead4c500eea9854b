#include "VokKeepMapped.h"

#include "VokLogManage.h"
#include "VokServerConnection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QVector>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Hears, among the events of the toolkit's connection, of the window manager letting a
// watched window go, and maps the window again where the toolkit holds it shown. The manager
// writes WM_STATE on each window it manages and takes it away (or marks the window
// withdrawn) when it lets the window go. GUI thread only.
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
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom != m_managerState || m_managerState == XCB_ATOM_NONE)
            return false;
        for (const QPointer<QWindow>& window : qAsConst(m_windows)) {
            if (window && window->handle() && window->isVisible()
                && xcb_window_t(window->winId()) == change->window) {
                mapIfLetGo(change->window);
                break;
            }
        }
        return false;
    }

private:
    Keeper()
        : m_server(VokServerConnection::connection())
        , m_managerState(VokServerConnection::atom("WM_STATE"))
    {
    }

    // Maps the window again where the manager holds it withdrawn and it is off the screen. A
    // showing the manager has not come to yet looks the same: mapped once more, it is one
    // request more for a window the manager takes in anyway.
    void mapIfLetGo(xcb_window_t window)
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
        if (withdrawn && attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
            Vok::VokLogManage::instance()->debug(
                QStringLiteral("VokKeepMapped window 0x%1 withdrawn while shown: mapped again")
                    .arg(window, 0, 16));
            xcb_map_window(m_server, window);
            xcb_flush(m_server);
        }
        std::free(state);
        std::free(attributes);
    }

    xcb_connection_t* m_server;
    xcb_atom_t m_managerState;
    QVector<QPointer<QWindow>> m_windows;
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
