#pragma once

#include "RenderClock.h"

#include <atomic>

// A clock the test sets by hand, readable from the stream threads.
class FakeRenderClock : public RenderClock
{
public:
    explicit FakeRenderClock(int64_t nowMs = 100000)
        : m_now(nowMs)
    {
    }
    int64_t NowMs() const override { return m_now; }
    void set(int64_t nowMs) { m_now = nowMs; }
    void advance(int64_t ms) { m_now += ms; }

private:
    std::atomic<int64_t> m_now;
};
