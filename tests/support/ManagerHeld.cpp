#include "ManagerHeld.h"

#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

pid_t ManagerHeld::manager()
{
    return pid_t(qEnvironmentVariableIntValue("LUMADOCK_WINDOW_MANAGER_PID"));
}

pid_t ManagerHeld::compositor()
{
    return pid_t(qEnvironmentVariableIntValue("LUMADOCK_COMPOSITOR_PID"));
}

ManagerHeld::ManagerHeld(pid_t held)
    : m_manager(held)
    , m_server(xcb_connect(nullptr, nullptr))
{
    for (int attempt = 0;
         m_manager > 0 && attempt < 50 && !m_held && !xcb_connection_has_error(m_server);
         ++attempt) {
        ::kill(m_manager, SIGSTOP);
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_server);
        xcb_flush(m_server);
        pollfd answer{xcb_get_file_descriptor(m_server), POLLIN, 0};
        m_held = ::poll(&answer, 1, 500) == 1;
        if (!m_held)
            ::kill(m_manager, SIGCONT);
        // Taken in any case, so that no answer stays pending on the connection.
        std::free(xcb_get_input_focus_reply(m_server, cookie, nullptr));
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
