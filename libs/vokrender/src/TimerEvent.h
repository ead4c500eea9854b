#pragma once

#include "vokrender_export.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// An auto-reset event with an optional timer that sets it, one-shot or periodic.
// The timer needs no thread of its own: a waiter sleeps until the earlier of its
// time-out and the timer's next expiry, and an expiry counts as a signal. Arming the
// timer again, as the stream thread does every pass, costs no allocation.
class VOKRENDER_AUTOTEST_EXPORT TimerEvent
{
public:
    enum WaitResult { kSignaled = 1, kError = 2, kTimeout = 3 };

    TimerEvent() = default;
    ~TimerEvent();
    TimerEvent(const TimerEvent&) = delete;
    TimerEvent& operator=(const TimerEvent&) = delete;

    bool Signal();
    bool Unsignal();
    WaitResult WaitSignal(unsigned long milliseconds);

    // Replaces a running timer with one of the given period.
    bool ArmTimer(bool periodic, unsigned long milliseconds);
    bool DisarmTimer();

private:
    using Clock = std::chrono::steady_clock;

    // Consumes a timer expiry that lies at or before now; true when one did.
    bool takeExpiryLocked(Clock::time_point now);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_signaled = false;
    bool m_armed = false;
    bool m_periodic = false;
    Clock::duration m_period{};
    Clock::time_point m_expiry{};
};
