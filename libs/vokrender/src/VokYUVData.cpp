/*
 * Holds one picture as separate Y, U and V planes, with chroma at half width and height rounded
 * up, behind a mutex, and converts between packed 24-bit RGB and planar YUV. The plane reset
 * copies planes in, reallocating only when the size changes; the RGB reset first converts through
 * RGB2YUV into a spare buffer, then hands that to the plane reset. YUV2RGB reads the three planes
 * laid one after another and writes rows bottom-up, using lookup tables built on first use. lock
 * and unlock expose the same mutex so a caller can hold it across several accesses.
 */
#include "VokYUVData.h"

#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Vok {

namespace {

// Offsets added to luma in YUV2RGB, indexed by the raw chroma byte centred at 128, so entry 128 is
// 0 in every table.
struct ChromaTables
{
    std::array<int, 256> blueFromU;
    std::array<int, 256> greenFromU;
    std::array<int, 256> greenFromV;
    std::array<int, 256> redFromV;
};

const ChromaTables& chromaTables()
{
    // Built once; function-local static initialisation is thread-safe, so concurrent first
    // conversions share one table. Example: u = 228 gives c = 100, blueFromU 177 and greenFromU
    // -34.
    static const ChromaTables tables = [] {
        ChromaTables t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i - 128;
            t.blueFromU[size_t(i)] = int(std::lround(1.772 * c));
            t.greenFromU[size_t(i)] = int(std::lround(-0.344 * c));
            t.greenFromV[size_t(i)] = int(std::lround(-0.714 * c));
            t.redFromV[size_t(i)] = int(std::lround(1.402 * c));
        }
        return t;
    }();
    return tables;
}

// Keeps conversion results in 0..255; e.g. luma 200 plus blue offset 177 gives 377, stored as 255.
unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

} // namespace

VokYUVData::VokYUVData(QObject* parent)
    : QObject(parent)
{
}

void VokYUVData::reset(const unsigned char* y, const unsigned char* u, const unsigned char* v,
                       int width, int height)
{
    QMutexLocker locker(&m_mutex);
    if (!y || !u || !v || width <= 0 || height <= 0)
        return;
    // Odd sizes round chroma up: a 5x3 picture has 15 luma bytes and 3 x 2 = 6 bytes per chroma
    // plane.
    const size_t lumaSize = size_t(width) * size_t(height);
    const size_t chromaSize = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    // On an unchanged size the copies below overwrite the existing buffers in place, so callers
    // must pass planes of at least these sizes.
    if (width != m_width || height != m_height) {
        m_y.assign(lumaSize, 0);
        m_u.assign(chromaSize, 0);
        m_v.assign(chromaSize, 0);
    }
    std::memcpy(m_y.data(), y, lumaSize);
    std::memcpy(m_u.data(), u, chromaSize);
    std::memcpy(m_v.data(), v, chromaSize);
    m_width = width;
    m_height = height;
    m_empty = false;
}

void VokYUVData::reset(const unsigned char* rgb, int width, int height, int length)
{
    if (!rgb || width <= 0 || height <= 0 || length < width * height * 3)
        return;
    const int lumaSize = width * height;
    // Room beyond the 3/2 of luma the conversion needs; e.g. 4x2 gives 8 * 3 / 2 = 12 plus 2 * 2 *
    // 1 = 4, so 16 bytes.
    int converted = lumaSize * 3 / 2 + 2 * ((width + 1) / 2) * ((height + 1) / 2);
    m_spare.assign(size_t(converted), 0);
    if (!RGB2YUV(nullptr, nullptr, nullptr, rgb, width, height, m_spare.data(), converted))
        return;
    // The conversion writes chroma areas of width x height / 4 bytes; the planes stored
    // are cut or padded from those areas.
    std::vector<unsigned char> u(size_t(((width + 1) / 2) * ((height + 1) / 2)), 128);
    std::vector<unsigned char> v(u.size(), 128);
    // With an odd size the quarter and the stored plane size differ: 5x3 gives a quarter of 3
    // against 6, so U keeps three converted bytes and three neutral 128 bytes.
    const size_t quarter = size_t(lumaSize / 4);
    std::memcpy(u.data(), m_spare.data() + lumaSize, std::min(quarter, u.size()));
    std::memcpy(v.data(), m_spare.data() + lumaSize + quarter, std::min(quarter, v.size()));
    // The spare buffer doubles as Y, since its first width * height bytes are the converted luma.
    reset(m_spare.data(), u.data(), v.data(), width, height);
}

void VokYUVData::clear()
{
    QMutexLocker locker(&m_mutex);
    m_y.clear();
    m_u.clear();
    m_v.clear();
    m_spare.clear();
    // A later reset reallocates, because the stored size is now 0 and every accepted size is
    // positive.
    m_width = 0;
    m_height = 0;
    m_empty = true;
}

bool VokYUVData::isEmpty() const
{
    QMutexLocker locker(&m_mutex);
    return m_empty;
}

void VokYUVData::lock()
{
    m_mutex.lock();
}

void VokYUVData::unlock()
{
    m_mutex.unlock();
}

bool VokYUVData::RGB2YUV(unsigned char*, unsigned char*, unsigned char*, const unsigned char* rgb,
                         int width, int height, unsigned char* output, int& length)
{
    const int lumaSize = width * height;
    // Only 3/2 of the luma size is written: Y, then U and V areas of width * height / 4 each; e.g.
    // 4x2 gives 8 + 2 + 2 = 12 bytes.
    const int needed = lumaSize * 3 / 2;
    if (!rgb || !output || width <= 0 || height <= 0 || length < needed)
        return false;
    std::memset(output, 0, size_t(length));
    unsigned char* yOut = output;
    unsigned char* uOut = output + lumaSize;
    unsigned char* vOut = uOut + lumaSize / 4;
    unsigned char* const uEnd = vOut;
    unsigned char* const vEnd = vOut + lumaSize / 4;
    for (int row = 0; row < height; ++row) {
        // Row index 0 is the bottom row of the picture.
        const unsigned char* pixel = rgb + size_t(row) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, pixel += 3) {
            const int r = pixel[0];
            const int g = pixel[1];
            const int b = pixel[2];
            *yOut++ = clampByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            // Chroma is sampled from even columns only, U from even rows and V from odd rows; for
            // 4x2 that is two U samples from row 0 and two V samples from row 1.
            if (x % 2 != 0)
                continue;
            // The red difference belongs to V and the blue difference to U.
            if (row % 2 != 0) {
                if (vOut < vEnd)
                    *vOut++ = clampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            } else if (uOut < uEnd) {
                *uOut++ = clampByte(((112 * b - 74 * g - 38 * r + 128) >> 8) + 128);
            }
        }
    }
    length = needed;
    return true;
}

bool VokYUVData::YUV2RGB(const unsigned char* yuv, int width, int height, unsigned char* rgb,
                         int& length)
{
    // Set before the checks, so a failing call still reports the RGB size needed.
    length = width * height * 3;
    if (!yuv || !rgb || width * height <= 0 || width <= 1)
        return false;
    const ChromaTables& t = chromaTables();
    const int halfWidth = (width + 1) / 2;
    const unsigned char* yPlane = yuv;
    const unsigned char* uPlane = yuv + width * height;
    // V starts after a U plane of rounded-up half size, the layout reset stores: for 5x3, U is 6
    // bytes at offset 15 and V starts at 21.
    const unsigned char* vPlane = uPlane + halfWidth * ((height + 1) / 2);
    for (int row = 0; row < height; ++row) {
        // Bottom-up output: the picture's top row is written last.
        unsigned char* out = rgb + size_t(height - 1 - row) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const int y = yPlane[row * width + x];
            // Each 2x2 block shares one U and one V sample: pixel at row 3, x 5 reads chroma index
            // 1 * halfWidth + 2.
            const int u = uPlane[(row / 2) * halfWidth + x / 2];
            const int v = vPlane[(row / 2) * halfWidth + x / 2];
            *out++ = clampByte(y + t.blueFromU[size_t(u)]);
            *out++ = clampByte(y + t.greenFromU[size_t(u)] + t.greenFromV[size_t(v)]);
            *out++ = clampByte(y + t.redFromV[size_t(v)]);
        }
    }
    return true;
}

} // namespace Vok
