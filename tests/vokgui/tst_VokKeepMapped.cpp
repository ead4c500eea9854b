/*
 * Checks VokKeepMapped on X11 through xcb. When the window manager withdraws a window the program
 * still holds shown, it must be mapped and managed again; a window the program hid must stay
 * hidden. Server is a second X connection that acts as another client. LetGoHeard watches the
 * toolkit's own connection for the deletion of WM_STATE on the window, the sign that the window
 * manager let it go. Each branch waits for that deletion before checking anything.
 */
#include "VokKeepMapped.h"
#include "X11WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The test's own connection, beside the toolkit's: the requests another client would make.
class Server
{
public:
    // A null display name makes xcb use the DISPLAY environment variable.
    Server()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~Server() { xcb_disconnect(m_connection); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    xcb_atom_t atom(const char* name)
    {
        // only_if_exists is 0, so the atom is created if needed. A failed request gives
        // XCB_ATOM_NONE, and the reply is freed with free as xcb requires.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    // What a client does to withdraw its window: unmaps it and tells the window manager.
    void withdraw(xcb_window_t window)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_unmap_window(m_connection, window);
        // Under ICCCM, a client withdrawing its window unmaps it and also sends this synthetic
        // UnmapNotify to the root with both substructure masks, so the window manager hears of it.
        xcb_unmap_notify_event_t notice = {};
        notice.response_type = XCB_UNMAP_NOTIFY;
        notice.event = root;
        notice.window = window;
        xcb_send_event(m_connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notice));
        // xcb buffers requests, so nothing reaches the server until this flush.
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
};

// Whether the toolkit's connection heard that the window manager let the window go.
class LetGoHeard : public QAbstractNativeEventFilter
{
public:
    LetGoHeard(xcb_window_t window, xcb_atom_t state)
        : m_window(window)
        , m_state(state)
    {
        qApp->installNativeEventFilter(this);
    }

    bool heard() const { return m_heard; }

    bool nativeEventFilter(const QByteArray&, void* message, long*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        // Masking with 0x7f clears the bit that marks events sent with SendEvent, so both
        // synthetic and real notifications match.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == m_window
            && change->atom == m_state && change->state == XCB_PROPERTY_DELETE)
            m_heard = true;
        // Returning false leaves the event to the toolkit as usual.
        return false;
    }

private:
    xcb_window_t m_window;
    xcb_atom_t m_state;
    bool m_heard = false;
};

} // namespace

// A window the window manager lets go while the program holds it shown comes back on the
// screen; one the program hides stays hidden.
class tst_VokKeepMapped : public QObject
{
    Q_OBJECT

private slots:
    void windowLetGoWhileShownIsMappedAgain_data()
    {
        QTest::addColumn<bool>("hiddenByTheProgram");
        QTest::newRow("let go by the window manager") << false;
        QTest::newRow("hidden by the program") << true;
    }

    void windowLetGoWhileShownIsMappedAgain()
    {
        QFETCH(bool, hiddenByTheProgram);
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.setGeometry(200, 150, 320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VokKeepMapped::watch(*window.windowHandle());
        const auto id = xcb_window_t(window.winId());
        Server server;
        // VokKeepMapped::watch is called first; the withdrawal is only tried once
        // X11WindowFrame::managed reports the id, so the window manager is really holding the
        // window.
        QTRY_VERIFY(X11WindowFrame::managed(id));

        LetGoHeard letGo(id, server.atom("WM_STATE"));
        if (hiddenByTheProgram)
            window.hide();
        else
            server.withdraw(id);
        QTRY_VERIFY(letGo.heard());
        if (hiddenByTheProgram) {
            // The window was hidden by the program, so it must still be unviewable right after the
            // window manager lets it go.
            QVERIFY(!X11WindowFrame::viewable(id));
            return;
        }
        // A window that was withdrawn while shown must come back both managed and viewable, and
        // then be exposed again.
        QTRY_VERIFY(X11WindowFrame::managed(id) && X11WindowFrame::viewable(id));
        QTRY_VERIFY(window.windowHandle()->isExposed());
    }
};

QTEST_MAIN(tst_VokKeepMapped)
#include "tst_VokKeepMapped.moc"
