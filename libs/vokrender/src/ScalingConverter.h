#pragma once

#include "vokrender_export.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace webrtc {
class I420VideoFrame;
}

// Converts an I420 frame into 32-bit ARGB pixels of another size, filtered bilinearly,
// in one pass: each source row is converted once into a small ring of rows, blended with
// its neighbour and filtered across into the target. The picture is the one a conversion
// at the frame's size followed by libyuv's bilinear ARGB scale gives when scaling down,
// without the full-size picture in between; scaling up it differs by rounding only.
// The rows are kept, so converting frames of one width allocates nothing.
class VOKRENDER_AUTOTEST_EXPORT ScalingConverter
{
public:
    ScalingConverter();

    // Writes size pixels at target, bytesPerLine apart; false when there is nothing to
    // convert or the frame is too wide for the filter.
    bool convert(const webrtc::I420VideoFrame& frame, uint8_t* target, int bytesPerLine,
                 const QSize& size);

private:
    using Interpolate = void (*)(uint8_t*, const uint8_t*, ptrdiff_t, int, int);
    using FilterColumns = void (*)(uint8_t*, const uint8_t*, int, int, int);

    // Source row row in ARGB, with its last pixel once more after it: the filter reads
    // one pixel to the right of each position.
    const uint8_t* sourceRow(const webrtc::I420VideoFrame& frame, int row);

    Interpolate m_interpolate;
    FilterColumns m_filterColumns;
    int m_width = 0;
    size_t m_rowBytes = 0;
    // Two converted source rows, an even one and an odd one, then the blended row.
    std::vector<uint8_t> m_rows;
    int m_rowIn[2] = {-1, -1};
};
