#pragma once

#include <cstdint>

// Describes a captured picture: the classic 40-byte device-independent bitmap header.
// Pictures handed out by the capturers are 32 bits per pixel in blue, green, red order;
// as in any uncompressed 32-bit bitmap the fourth byte is unused and may hold anything.
// Rows are top-down and packed (width * 4 bytes each), despite the positive height.
struct CaptureBitmapHeader
{
    uint32_t size = 0; // sizeof(CaptureBitmapHeader), 40
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;      // 1
    uint16_t bitCount = 0;    // bits per pixel
    uint32_t compression = 0; // 0: uncompressed
    uint32_t sizeImage = 0;   // bytes in the pixel buffer
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

static_assert(sizeof(CaptureBitmapHeader) == 40, "the bitmap header is 40 bytes");
