/*
 * Gives the time in milliseconds from a steady clock, or from a callback installed with
 * tsk_time_set_clock. The manual clock is such a callback, reading a counter that only
 * tsk_time_advance_ms moves.
 */
#include "tsk_time.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

struct ClockSource
{
    std::mutex mutex;
    tsk_time_clock_f clock = nullptr;
    void* context = nullptr;
};

ClockSource& source()
{
    static ClockSource instance;
    return instance;
}

std::atomic<uint64_t>& manualTime()
{
    static std::atomic<uint64_t> instance{0};
    return instance;
}

uint64_t readManualClock(void*)
{
    return manualTime().load();
}

} // namespace

uint64_t tsk_time_now_ms(void)
{
    ClockSource& s = source();
    tsk_time_clock_f clock;
    void* context;
    {
        // Only the copy is made under the lock; the callback runs after the lock is released, so a
        // clock that calls tsk_time_set_clock does not deadlock.
        std::lock_guard<std::mutex> lock(s.mutex);
        clock = s.clock;
        context = s.context;
    }
    if (clock)
        return clock(context);
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t tsk_time_now_s(void)
{
    // Whole seconds, rounded down: 1999 ms gives 1.
    return tsk_time_now_ms() / 1000;
}

void tsk_time_set_clock(tsk_time_clock_f clock, void* context)
{
    ClockSource& s = source();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.clock = clock;
    s.context = clock ? context : nullptr;
}

void tsk_time_use_manual_clock(uint64_t start_ms)
{
    manualTime().store(start_ms);
    tsk_time_set_clock(readManualClock, nullptr);
}

void tsk_time_advance_ms(uint64_t ms)
{
    manualTime().fetch_add(ms);
}
