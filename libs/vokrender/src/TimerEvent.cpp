/*
 * Implements an auto-reset event whose optional timer is checked by the waiter itself, without a
 * timer thread. All state sits under one mutex, and the condition variable wakes the waiter on a
 * signal or when the timer is armed again.
 */
#include "TimerEvent.h"

TimerEvent::~TimerEvent()
{
    DisarmTimer();
}

bool TimerEvent::Signal()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_signaled = true;
    }
    m_wake.notify_one();
    return true;
}

bool TimerEvent::Unsignal()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signaled = false;
    return true;
}

TimerEvent::WaitResult TimerEvent::WaitSignal(unsigned long milliseconds)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (m_signaled || takeExpiryLocked(now)) {
            // A successful wait consumes the signal, which is what makes the event auto-reset.
            m_signaled = false;
            return kSignaled;
        }
        if (now >= giveUp)
            return kTimeout;
        const Clock::time_point until = m_armed && m_expiry < giveUp ? m_expiry : giveUp;
        // Spurious or early wakeups go round the loop again and recheck both deadlines.
        m_wake.wait_until(guard, until);
    }
}

bool TimerEvent::ArmTimer(bool periodic, unsigned long milliseconds)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_armed = true;
        m_periodic = periodic;
        m_period = std::chrono::milliseconds(milliseconds);
        m_expiry = Clock::now() + m_period;
    }
    // A waiter may be sleeping towards a later deadline.
    m_wake.notify_one();
    return true;
}

bool TimerEvent::DisarmTimer()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_armed = false;
    return true;
}

bool TimerEvent::takeExpiryLocked(Clock::time_point now)
{
    if (!m_armed || now < m_expiry)
        return false;
    // A zero or negative period acts as a one-shot timer.
    if (!m_periodic || m_period <= Clock::duration::zero()) {
        m_armed = false;
        return true;
    }
    // Expiries missed while nobody waited collapse into this one, as they do on an
    // auto-reset event.
    const auto missed = (now - m_expiry) / m_period;
    m_expiry += m_period * (missed + 1);
    return true;
}
