#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads that serve the server's connections. A connection that arrives while no
// thread is free gets a new one, up to a cap: clients that are slow to speak each hold
// their own thread and never keep a new connection waiting. Past the cap, connections wait
// for the next free thread. Threads are kept until shutdown, which first lets whatever
// feeds the pool stop, then joins them all.
class ConnectionPool : public httplib::TaskQueue
{
public:
    ConnectionPool(size_t maxThreads, std::function<void()> beforeShutdown);
    ~ConnectionPool() override;

    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> task) override;
    void shutdown() override;

private:
    void work();

    const size_t m_maxThreads;
    std::function<void()> m_beforeShutdown;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};
