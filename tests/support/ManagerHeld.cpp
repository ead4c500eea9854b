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
        // first question at the latest; a grab of the server among it leaves the second one
        // unanswered.
        m_held = still;
        for (int question = 0; question < 2 && m_held; ++question) {
            const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_server);
            xcb_flush(m_server);
            pollfd answer{xcb_get_file_descriptor(m_server), POLLIN, 0};
            m_held = ::poll(&answer, 1, 500) == 1;
            if (!m_held)
                ::kill(m_manager, SIGCONT);
            // Taken in any case, so that no answer stays pending on the connection.
            std::free(xcb_get_input_focus_reply(m_server, cookie, nullptr));
        }
        if (!still)
            ::kill(m_manager, SIGCONT);
    }
}

ManagerHeld::~ManagerHeld()
{
    release();
    xcb_disconnect(m_server);
}

bool ManagerHeld::held() const
{
    return m_held;
}

void ManagerHeld::release()
{
    if (m_held)
        ::kill(m_manager, SIGCONT);
    m_held = false;
}
