/*
 * Runs a plain function pointer over and over on a std::thread until it returns false or the alive
 * flag drops. Start launches body and waits on a TimerEvent that body signals once its thread id,
 * priority and name are set. Stop clears the flag and waits on a condition variable for body to
 * mark itself dead before joining; the mutex pairs that dead flag with the wait. The destructor
 * joins without a limit.
 */
#include "RenderThread.h"

#include "Trace.h"

#include <chrono>
#include <system_error>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxNameLength = 63;

unsigned long currentThreadId()
{
    return static_cast<unsigned long>(syscall(SYS_gettid));
}

} // namespace

RenderThread::RenderThread(RunFunction run, void* object, int priority, const char* name,
                           int stopTimeoutMs)
    : m_run(run)
    , m_object(object)
    , m_priority(priority)
    , m_name(name ? std::string(name).substr(0, kMaxNameLength) : std::string())
    , m_stopTimeoutMs(stopTimeoutMs)
{
}

RenderThread::~RenderThread()
{
    if (m_thread.joinable()) {
        RequestEnd();
        m_thread.join();
    }
}

bool RenderThread::Start(unsigned long& threadId)
{
    if (!m_run || m_thread.joinable())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Cleared under the lock, so a Stop after a restart waits for the new thread's end, not
        // the old one's.
        m_dead = false;
    }
    // Set before the thread starts; otherwise body's loop could end at once.
    m_alive = true;
    try {
        // std::thread's stack follows the process default (8 MiB here), above the 1 MiB
        // the renderers need.
        m_thread = std::thread(&RenderThread::body, this);
    } catch (const std::system_error&) {
        m_alive = false;
        Trace(kTraceError, kTraceUtility, -1, "Could not create a thread");
        return false;
    }
    if (m_started.WaitSignal(static_cast<unsigned long>(m_stopTimeoutMs))
        != TimerEvent::kSignaled) {
        // The thread is told to end but left running; the destructor joins it.
        m_alive = false;
        return false;
    }
    // body stored the id before signalling, so it is set by now.
    threadId = m_threadId;
    return true;
}

void RenderThread::RequestEnd()
{
    m_alive = false;
}

bool RenderThread::PinToProcessors(const int* processorNumbers, unsigned int count)
{
    if (!m_thread.joinable())
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned int i = 0; i < count; ++i)
        CPU_SET(processorNumbers[i] & 31, &set);
    return pthread_setaffinity_np(m_thread.native_handle(), sizeof(set), &set) == 0;
}

bool RenderThread::Stop()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    m_alive = false;
    // A thread that was never started, or has already been joined, counts as stopped.
    if (!m_thread.joinable())
        return true;
    // The wait releases the lock, so the thread can mark itself dead.
    if (!m_ended.wait_for(guard, std::chrono::milliseconds(m_stopTimeoutMs),
                          [this] { return m_dead; }))
        return false;
    // Unlocked before joining, because body takes the same lock on its way out. On a time-out
    // above, the thread stays joinable.
    guard.unlock();
    m_thread.join();
    return true;
}

void RenderThread::body()
{
    m_threadId = currentThreadId();
    applyPriority();
    if (!m_name.empty()) {
        // The kernel keeps at most 15 characters of a thread's name.
        pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
        Trace(kTraceStateInfo, kTraceUtility, -1, "Thread with name:%s started ", m_name.c_str());
    } else {
        Trace(kTraceStateInfo, kTraceUtility, -1, "Thread without name started");
    }
    m_started.Signal();

    // Both conditions are checked before every call, so a request to end takes effect only between
    // calls.
    while (m_alive && m_run(m_object)) { }

    if (!m_name.empty())
        Trace(kTraceStateInfo, kTraceUtility, -1, "Thread with name:%s stopped", m_name.c_str());
    else
        Trace(kTraceStateInfo, kTraceUtility, -1, "Thread without name stopped");
    // Set and notified under the lock, so Stop's predicate cannot miss the change.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_dead = true;
    m_ended.notify_all();
}

void RenderThread::applyPriority()
{
    // Raising a thread above normal needs rights an ordinary user may not have; the
    // thread then keeps running at normal priority.
    int nice = 0;
    switch (m_priority) {
    case kLowPriority:
        nice = 5;
        break;
    case kHighPriority:
        nice = -5;
        break;
    case kHighestPriority:
        nice = -10;
        break;
    case kRealtimePriority: {
        sched_param param{};
        // Realtime asks for round-robin scheduling at its lowest priority; if that is refused, it
        // falls back to nice -15.
        param.sched_priority = sched_get_priority_min(SCHED_RR);
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0)
            return;
        nice = -15;
        break;
    }
    // Normal and unknown priorities leave the thread as created.
    default:
        return;
    }
    // On Linux, setpriority with a thread id changes only that thread's nice value.
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_threadId.load()), nice);
}
