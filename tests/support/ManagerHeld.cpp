#include "ManagerHeld.h"

#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

pid_t ManagerHeld::manager()
{
    return pid_t(qEnvironmentVariableIntValue("LUMADOCK_WINDOW_MANAGER_PID"));
}

pid_t ManagerHeld::compositor()
{
    return pid_t(qEnvironmentVariableIntValue("LUMADOCK_COMPOSITOR_PID"));
}

namespace {

// Waits (a second at most) until the process stands still: a stop takes effect at its next
// step, and until then it can still send the server a request.
bool stopped(pid_t process)
{
    const QByteArray path = "/proc/" + QByteArray::number(process) + "/stat";
    for (int look = 0; look < 200; ++look) {
        QFile stat(QString::fromLatin1(path));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) state ...": the state follows the name's closing bracket.
        const QByteArray line = stat.readAll();
        const int state = line.lastIndexOf(')') + 2;
        if (state >= 2 && state < line.size() && line.at(state) == 'T')
            return true;
        ::usleep(5000);
    }
    return false;
}

// Whether the server answers a question within half a second; the manager is let run when
// it does not, as it then holds the server for itself.
bool answers(xcb_connection_t* server, pid_t manager)
{
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(server);
    xcb_flush(server);
    pollfd answer{xcb_get_file_descriptor(server), POLLIN, 0};
    const bool answered = ::poll(&answer, 1, 500) == 1;
    if (!answered)
        ::kill(manager, SIGCONT);
    // Taken in any case, so that no answer stays pending on the connection.
    std::free(xcb_get_input_focus_reply(server, cookie, nullptr));
    return answered;
}

} // namespace

ManagerHeld::ManagerHeld(pid_t held)
    : m_manager(held)
    , m_server(xcb_connect(nullptr, nullptr))
{
    for (int attempt = 0;
         m_manager > 0 && attempt < 50 && !m_held && !xcb_connection_has_error(m_server);
         ++attempt) {
        ::kill(m_manager, SIGSTOP);
        const bool still = stopped(m_manager);
        // The server reads what the manager sent before it stopped by the time it answers the
        // first question, as a rule; a grab of the server among it leaves the second one
        // unanswered.
        m_held = still && answers(m_server, m_manager) && answers(m_server, m_manager);
        if (!still)
            ::kill(m_manager, SIGCONT);
    }
    if (m_held)
        m_watch = std::thread([this] { watch(); });
}

ManagerHeld::~ManagerHeld()
{
    release();
    xcb_disconnect(m_server);
}

// A busy server can take longer to read what the manager sent before it stopped: a grab
// among it would leave every other client waiting for ever. The manager is let run as soon
// as the server stops answering.
void ManagerHeld::watch()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cv.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; }))
                return;
        }
        if (!answers(m_server, m_manager))
            return;
    }
}

bool ManagerHeld::held() const
{
    return m_held;
}

void ManagerHeld::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_watch.joinable())
        m_watch.join();
    if (m_held)
        ::kill(m_manager, SIGCONT);
    m_held = false;
}
