#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <thread>

struct xcb_connection_t;

// Holds one of the desktop's managers (its window manager by default, or its compositing
// manager) still while it lives, or until released: what a program asks of the server
// meanwhile reaches the manager late, all at once, as on a busy machine.
// A manager stopped while it holds the server for itself (as it does while it takes a window
// in) would leave every other client waiting for the server until it runs again: it is let
// run and stopped again until the server answers while it stands still, and let run at once
// when the server stops answering while it is held.
class ManagerHeld
{
public:
    // The window manager's process on the desktop the test runs on; 0 on one without a
    // manager.
    static pid_t manager();
    // The compositing manager's process; 0 on a desktop without one.
    static pid_t compositor();

    explicit ManagerHeld(pid_t held = manager());
    ~ManagerHeld();
    ManagerHeld(const ManagerHeld&) = delete;
    ManagerHeld& operator=(const ManagerHeld&) = delete;

    // Whether the manager stands still (false when it never did without holding the server).
    bool held() const;
    // Lets the manager run again.
    void release();

private:
    void watch();

    pid_t m_manager;
    xcb_connection_t* m_server;
    bool m_held = false;
    // While held, a thread of its own asks the server now and then over m_server.
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
};
