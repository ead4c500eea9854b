/*
 * Extends a 32-bit millisecond counter to 64 bits by counting wraps between readings; the atomics
 * let concurrent readers share one clock.
 */
#include "TickClock.h"

#include <chrono>

TickClock::TickClock(TickSource source)
    : m_source(std::move(source))
{
    // Seeds the previous reading, so the first NowMs compares against a real value.
    m_last = m_source ? m_source() : MonotonicTick();
}

int64_t TickClock::NowMs() const
{
    return Extend(m_source ? m_source() : MonotonicTick());
}

int64_t TickClock::Extend(uint32_t tick) const
{
    const uint32_t last = m_last.exchange(tick);
    uint32_t wraps = m_wraps.load();
    // Example: last 0xFFFFFF00 and tick 0x100 count one wrap and give 0x100000100.
    if (tick < last && last > 0xF0000000u && tick < 0x0FFFFFFFu)
        wraps = m_wraps.fetch_add(1) + 1;
    return (static_cast<int64_t>(wraps) << 32) | tick;
}

// Never destroyed: render threads of windows that outlive main read it while the
// program's static objects are torn down.
const TickClock& TickClock::system()
{
    static const TickClock* const clock = new TickClock;
    return *clock;
}

uint32_t TickClock::MonotonicTick()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

int64_t TickTime64()
{
    return TickClock::system().NowMs();
}
