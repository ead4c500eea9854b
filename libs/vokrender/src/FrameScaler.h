#pragma once

#include "vokrender_export.h"

namespace webrtc {
class I420VideoFrame;
}

// Scales I420 frames from one configured size to another. A source in scale mode 1
// keeps its aspect ratio: it is letterboxed or pillarboxed with black bars.
class VOKRENDER_AUTOTEST_EXPORT FrameScaler
{
public:
    static constexpr int kBoxFilter = 3;

    int Configure(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                  int sourceType, int targetType, int method = kBoxFilter);
    // -1 when the source is empty or not of the configured size, -2 when not configured.
    int ScaleFrame(const webrtc::I420VideoFrame& source, webrtc::I420VideoFrame& target);

private:
    int scaleInto(const webrtc::I420VideoFrame& source, webrtc::I420VideoFrame& target, int x,
                  int chromaX, int y, int chromaY, int width, int height) const;
    void letterbox(const webrtc::I420VideoFrame& source, webrtc::I420VideoFrame& target) const;
    void pillarbox(const webrtc::I420VideoFrame& source, webrtc::I420VideoFrame& target) const;

    int m_method = kBoxFilter;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_set = false;
};
