#include "ConnectionPool.h"

#include <utility>

ConnectionPool::ConnectionPool(size_t maxThreads, std::function<void()> beforeShutdown)
    : m_maxThreads(maxThreads)
    , m_beforeShutdown(std::move(beforeShutdown))
{
}

ConnectionPool::~ConnectionPool()
{
    shutdown();
}

void ConnectionPool::enqueue(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // Every waiting task needs a free thread of its own.
        if (m_idle < m_tasks.size() && m_threads.size() < m_maxThreads)
            m_threads.emplace_back(&ConnectionPool::work, this);
    }
    m_wake.notify_one();
}

void ConnectionPool::shutdown()
{
    if (m_beforeShutdown)
        std::exchange(m_beforeShutdown, nullptr)();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping && m_threads.empty())
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads.clear();
}

// Tasks still queued at shutdown are run before the threads end, so that every accepted
// connection is answered and closed.
void ConnectionPool::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        --m_idle;
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}
