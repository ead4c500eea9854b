#pragma once

#include "vokrender_export.h"
#include "RenderClock.h"

#include <atomic>
#include <cstdint>
#include <functional>

// The system's 32-bit millisecond tick counter extended to 64 bits. Each reading is
// compared with the previous one; a reading that is smaller while the previous lay above
// 0xF0000000 and the new one below 0x0FFFFFFF counts one wrap of the counter.
class VOKRENDER_AUTOTEST_EXPORT TickClock : public RenderClock
{
public:
    using TickSource = std::function<uint32_t()>;

    // Reads the monotonic clock when no source is given.
    explicit TickClock(TickSource source = TickSource());

    int64_t NowMs() const override;

    // Extends one 32-bit reading; what NowMs does with the source's value.
    int64_t Extend(uint32_t tick) const;

    // The process-wide clock over the monotonic system clock.
    static const TickClock& system();

    static uint32_t MonotonicTick();

private:
    TickSource m_source;
    mutable std::atomic<uint32_t> m_last{0};
    mutable std::atomic<uint32_t> m_wraps{0};
};

// Milliseconds since system start, extended to 64 bits.
VOKRENDER_AUTOTEST_EXPORT int64_t TickTime64();
