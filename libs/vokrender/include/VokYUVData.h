#pragma once

#include "vokrender_export.h"

#include <QMutex>
#include <QObject>

#include <vector>

namespace Vok {

// Holds one I420 picture, with conversions between RGB24 and I420.
class VOKRENDER_EXPORT VokYUVData : public QObject
{
    Q_OBJECT

public:
    explicit VokYUVData(QObject* parent = nullptr);

    // Copies the planes in (Y width x height, U and V ((width+1)/2) x ((height+1)/2));
    // nothing changes when a pointer is null or the size is not positive.
    void reset(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width,
               int height);
    // Converts a bottom-up RGB24 picture and stores it; length is the bytes of rgb.
    void reset(const unsigned char* rgb, int width, int height, int length);
    void clear();
    bool isEmpty() const;
    void lock();
    void unlock();

    const unsigned char* y() const { return m_y.empty() ? nullptr : m_y.data(); }
    const unsigned char* u() const { return m_u.empty() ? nullptr : m_u.data(); }
    const unsigned char* v() const { return m_v.empty() ? nullptr : m_v.data(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Writes an I420 picture into output (Y, then U and V of width x height / 4 each) from
    // a bottom-up RGB24 picture (R first); length is the output's size in, the bytes
    // written out. The first three arguments are not written.
    static bool RGB2YUV(unsigned char* y, unsigned char* u, unsigned char* v,
                        const unsigned char* rgb, int width, int height, unsigned char* output,
                        int& length);
    // Writes a bottom-up picture of B, G, R bytes from packed I420; length becomes
    // width x height x 3.
    static bool YUV2RGB(const unsigned char* yuv, int width, int height, unsigned char* rgb,
                        int& length);

private:
    mutable QMutex m_mutex;
    std::vector<unsigned char> m_y;
    std::vector<unsigned char> m_u;
    std::vector<unsigned char> m_v;
    std::vector<unsigned char> m_spare;
    int m_width = 0;
    int m_height = 0;
    bool m_empty = true;
};

} // namespace Vok
