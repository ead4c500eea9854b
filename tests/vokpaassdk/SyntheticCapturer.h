#pragma once

#include "ScreenCapturer.h"

#include <vector>

// A capturer that hands out a solid picture of a fixed size, for runs without an X server.
class SyntheticCapturer : public ScreenCapturer
{
public:
    SyntheticCapturer(int width, int height);

    bool Start(Callback* callback) override;
    void Capture(const QRect& rect) override;

    int captures() const;
    bool started() const;

private:
    Callback* m_callback = nullptr;
    CaptureBitmapHeader m_header;
    std::vector<uint8_t> m_pixels;
    int m_captures = 0;
};
