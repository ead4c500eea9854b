#pragma once

#include <cstdint>

// Where a stream is placed in the renderer's window: its z-order and the region's
// edges as fractions of the window.
struct StreamRegion
{
    uint32_t zOrder = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;

    void copyTo(uint32_t& outZOrder, float& outLeft, float& outTop, float& outRight,
                float& outBottom) const
    {
        outZOrder = zOrder;
        outLeft = left;
        outTop = top;
        outRight = right;
        outBottom = bottom;
    }
};
