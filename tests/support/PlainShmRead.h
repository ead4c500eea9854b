#pragma once

#include <memory>

#include <sys/types.h>

// The floor of any screen capture on X11: one XShmGetImage of the whole root of the X
// server in DISPLAY into a shared-memory segment made once, on a connection of its own.
class PlainShmRead
{
public:
    PlainShmRead();
    ~PlainShmRead();
    PlainShmRead(const PlainShmRead&) = delete;
    PlainShmRead& operator=(const PlainShmRead&) = delete;

    // One read of the root; false without a connection or when the server refuses it.
    bool read();
    // The X server's process, as its end of the connection tells; 0 when it cannot
    // (no connection, or not over a local socket).
    pid_t serverProcess() const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
