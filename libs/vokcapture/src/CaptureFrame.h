#pragma once

#include <cstdint>

// Pixels of one grab as a capture backend holds them.
struct CaptureFrame
{
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int bitsPerPixel = 0;
};
