#pragma once

#include "ConnectionStream.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Where the server's new connections wait for their first request, all watched by one
// thread, so that a client slow to speak, or silent, holds no thread that serves requests:
// a connection is handed on once its request's head has arrived. One whose client closes
// it first, or whose head does not come whole in the time its stream gives it
// (ConnectionStream::receptionEnd), is closed here.
class ConnectionReception
{
public:
    using Handler = std::function<void(std::unique_ptr<ConnectionStream>)>;

    ConnectionReception() = default;
    ~ConnectionReception();

    ConnectionReception(const ConnectionReception&) = delete;
    ConnectionReception& operator=(const ConnectionReception&) = delete;

    // Starts watching; the handler is called on the reception's thread. Should the
    // thread's wake-up channel not be made, the reception does not run.
    void start(Handler handler);
    // Takes a started connection to watch; closes it when the reception does not run.
    void admit(std::unique_ptr<ConnectionStream> stream);
    // Closes the connections still waiting and ends the thread: no handler call after.
    void stop();

private:
    void run();
    void wake();

    std::mutex m_mutex;
    std::vector<std::unique_ptr<ConnectionStream>> m_admitted; // not yet watched
    Handler m_handler;
    std::thread m_thread;
    int m_wake[2] = {-1, -1}; // a pipe whose read end the thread watches too
    bool m_running = false;
};
