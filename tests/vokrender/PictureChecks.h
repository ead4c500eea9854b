#pragma once

#include "VokGLVideoRender.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

// Pictures to hand to a render widget and checks of what it shows.

// An I420 picture: the upper half white, the lower half black, no colour.
struct Picture
{
    Picture(int w, int h, uint8_t top = 235, uint8_t bottom = 16)
        : width(w)
        , height(h)
        , y(size_t(w * h))
        , u(size_t(((w + 1) / 2) * ((h + 1) / 2)), 128)
        , v(u.size(), 128)
    {
        for (int row = 0; row < h; ++row)
            std::fill_n(y.begin() + row * w, w, row < h / 2 ? top : bottom);
    }
    void feed(Vok::VokGLVideoRender& widget) const
    {
        widget.setYUVData(y.data(), u.data(), v.data(), width, height);
    }
    int width;
    int height;
    std::vector<uint8_t> y, u, v;
};

inline bool isWhite(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

inline bool isBlack(QRgb c)
{
    return qRed(c) < 25 && qGreen(c) < 25 && qBlue(c) < 25;
}

// Pixels of the text colour (40, 180, 215), allowing for antialiasing.
inline bool hasTextPixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qBlue(c) > qRed(c) + 60 && qGreen(c) > qRed(c) + 40)
                return true;
        }
    }
    return false;
}
