#pragma once

#include "ScreenCapturer.h"

#include <vector>

// A capturer that hands out a solid picture of a fixed size, for runs without an X server.
// It can lend its buffer as its shared picture (then opaque), or lend a picture of some
// other buffer.
class SyntheticCapturer : public ScreenCapturer
{
public:
    enum class Lends { Nothing, ItsBuffer, AnotherPicture };

    SyntheticCapturer(int width, int height, Lends lends = Lends::Nothing);

    bool Start(Callback* callback) override;
    void Capture(const QRect& rect) override;
    QImage sharedPicture() const override;

    // How often it was asked for a picture, started or not.
    int captures() const;
    bool started() const;
    const uint8_t* pixels() const;

private:
    Callback* m_callback = nullptr;
    CaptureBitmapHeader m_header;
    std::vector<uint8_t> m_pixels;
    QImage m_lent;
    int m_captures = 0;
};
