/*
 * Builds one I420 frame for a given size and step: a diagonal grey ramp in the luma plane, a
 * bright vertical bar whose position follows the step, and flat U and V planes whose values also
 * follow the step.
 */
#include "TestPicture.h"

#include <cstddef>

using std::size_t;

std::vector<unsigned char> TestPicture::make(int width, int height, int step)
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    // Luma is width*height, and each chroma plane rounds odd sizes up. For example, 5x3 gives 15 +
    // 2*3*2 = 27 bytes.
    std::vector<unsigned char> picture(static_cast<size_t>(width) * height
                                       + 2 * static_cast<size_t>(chromaWidth) * chromaHeight);
    const int barWidth = width / 8 > 0 ? width / 8 : 1;
    // The bar moves 8 pixels per step and wraps at the width, so at width 64 and step 9 it starts
    // at 72 % 64 = 8. A zero width is divided as 1.
    const int barLeft = (step * 8) % (width > 0 ? width : 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inBar = x >= barLeft && x < barLeft + barWidth;
            // The ramp stays between 16 and 215 because x+y never reaches width+height. The bar is
            // 235, and any part of it past the right edge is simply not drawn.
            picture[static_cast<size_t>(y) * width + x] =
                inBar ? 235 : static_cast<unsigned char>(16 + (x + y) * 200 / (width + height));
        }
    }
    unsigned char* u = picture.data() + static_cast<size_t>(width) * height;
    unsigned char* v = u + static_cast<size_t>(chromaWidth) * chromaHeight;
    for (int i = 0; i < chromaWidth * chromaHeight; ++i) {
        // The chroma values cycle every 64 steps.
        u[i] = static_cast<unsigned char>(96 + step % 64);
        v[i] = static_cast<unsigned char>(160 - step % 64);
    }
    return picture;
}
