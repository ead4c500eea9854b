#pragma once

#include <QImage>

#include <cstdint>

// Pixels of one grab as a capture backend holds them.
struct CaptureFrame
{
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int bitsPerPixel = 0;
    // The same pixels as an opaque ARGB32 image the backend can lend out: while it or a
    // copy of it lives, the backend grabs into other buffers. Null when it cannot.
    QImage image;
};
