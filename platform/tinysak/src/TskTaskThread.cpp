/*
 * Runs posted tasks one at a time on its own thread. Tasks are kept in a map keyed by due time and
 * posting sequence, so map order is run order. The mutex guards the map, the stop flag and the
 * thread id. stop() sets the flag, wakes run() and joins the thread, then empties the map.
 */
#include "TskTaskThread.h"

namespace Tsk {

TaskThread::TaskThread()
    : m_thread([this] { run(); })
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is set under the lock, so isCurrent() called from a task reads it after this store.
    m_id = m_thread.get_id();
}

TaskThread::~TaskThread()
{
    stop();
}

bool TaskThread::post(Task task, int delayMs)
{
    const auto due = Clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return false;
        // The rising sequence number breaks ties between tasks with the same due time, so those
        // run in posting order.
        m_tasks.emplace(std::make_pair(due, m_sequence++), std::move(task));
    }
    m_wake.notify_all();
    return true;
}

void TaskThread::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The map is cleared only after the join, while run() can no longer take a task from it.
    if (m_thread.joinable() && !isCurrent())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.clear();
}

bool TaskThread::isCurrent() const
{
    return std::this_thread::get_id() == id();
}

std::thread::id TaskThread::id() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_id;
}

void TaskThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto first = m_tasks.begin();
        if (first->first.first > Clock::now()) {
            // A post also wakes this wait, and the continue re-checks the map so a newly posted
            // earlier task is found.
            m_wake.wait_until(lock, first->first.first);
            continue;
        }
        Task task = std::move(first->second);
        m_tasks.erase(first);
        // The lock is released while the task runs, so the task can post to this same thread
        // without blocking.
        lock.unlock();
        task();
        task = nullptr; // captured copies die here, before the next task
        lock.lock();
    }
}

} // namespace Tsk
