#pragma once

#include "vokrender_export.h"
#include "TimerEvent.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A thread that calls its run function until the function returns false or the thread
// is asked to end. Start and Stop wait a bounded time. A thread that Stop could not end
// in time keeps running until its run function returns; destroying the RenderThread
// asks it to end and waits for it without limit, so nothing the thread still uses is
// freed under it: the run function's object must outlive the RenderThread.
class VOKRENDER_AUTOTEST_EXPORT RenderThread
{
public:
    using RunFunction = bool (*)(void*);

    enum Priority {
        kLowPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 3,
        kHighestPriority = 4,
        kRealtimePriority = 5,
    };

    static constexpr int kDefaultStopTimeoutMs = 2000;

    // name may be null; it is cut to 63 characters.
    RenderThread(RunFunction run, void* object, int priority, const char* name,
                 int stopTimeoutMs = kDefaultStopTimeoutMs);
    // Asks a running thread to end and waits for it.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // False without a run function, when the thread is already started, when no thread
    // can be made, or when it did not come up within the stop time-out (it is then
    // asked to end).
    bool Start(unsigned long& threadId);
    void RequestEnd();
    bool PinToProcessors(const int* processorNumbers, unsigned int count);
    bool Stop();

private:
    void body();
    void applyPriority();

    RunFunction m_run;
    void* m_object;
    int m_priority;
    std::string m_name;
    int m_stopTimeoutMs;

    std::atomic<bool> m_alive{false};
    TimerEvent m_started;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_dead = false;
    std::thread m_thread;
    std::atomic<unsigned long> m_threadId{0};
};
