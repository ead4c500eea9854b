#ifndef TSK_TASKTHREAD_H
#define TSK_TASKTHREAD_H

#include "tinysak_export.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Tsk {

// One thread that runs posted tasks in due-time order (tasks due at the same moment run
// in posting order). stop() (and the destructor) drops what has not run yet and joins
// the thread; a task never runs after stop() has returned.
class TINYSAK_EXPORT TaskThread
{
public:
    using Task = std::function<void()>;

    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Runs task on the thread once delayMs have passed (0: as soon as possible).
    // Returns false once the thread is stopped.
    bool post(Task task, int delayMs = 0);

    // Drops pending tasks, lets a running task finish and joins the thread. Must not be
    // called from a task.
    void stop();

    // True when the caller is this thread.
    bool isCurrent() const;
    std::thread::id id() const;

private:
    using Clock = std::chrono::steady_clock;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Task> m_tasks;
    std::uint64_t m_sequence = 0;
    bool m_stopping = false;
    std::thread m_thread;
    std::thread::id m_id;
};

} // namespace Tsk

#endif
