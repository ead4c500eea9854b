#pragma once

#include <cstdint>

// Millisecond time source of the render path. The module, its streams and queues read
// the time only through this interface, so tests can drive due times without sleeping.
class RenderClock
{
public:
    virtual ~RenderClock() = default;
    virtual int64_t NowMs() const = 0;
};
