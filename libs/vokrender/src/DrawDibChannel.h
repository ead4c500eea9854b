#pragma once

#include "vokrender_export.h"
#include "FrameScaler.h"
#include "I420VideoFrame.h"
#include "StreamRegion.h"
#include "VideoRenderCallback.h"

#include <QImage>
#include <QSize>

#include <vector>

class CriticalSectionLock;
class RenderSurface;

// One stream of the DrawDib renderer: each frame is drawn at once, on the stream's
// thread, fitted into the window keeping its ratio and centred on black.
class VOKRENDER_AUTOTEST_EXPORT DrawDibChannel : public VideoRenderCallback
{
public:
    DrawDibChannel(CriticalSectionLock& rendererLock, RenderSurface* window, uint32_t streamId,
                   uint32_t zOrder, float left, float top, float right, float bottom);
    ~DrawDibChannel() override;

    int32_t RenderFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) override;
    int FrameSizeChange(int width, int height, int numberOfStreams);
    int DeliverFrame(const webrtc::I420VideoFrame& frame);

    void GetStreamSettings(uint32_t& zOrder, float& left, float& top, float& right,
                           float& bottom) const;

    // The drawing area of a client size: each side rounded down to a multiple of 4;
    // empty when a side is 3 or less.
    static QSize DrawingArea(const QSize& client);
    // The size of a frame fitted into an area keeping its ratio (may reach zero).
    static QSize FitSize(const QSize& frame, const QSize& area);

private:
    // Centres the picture on a black canvas and blits it into the window; under the lock.
    int draw(const webrtc::I420VideoFrame& picture, const QSize& client);

    CriticalSectionLock& m_lock;
    RenderSurface* m_window;
    FrameScaler m_scaler;
    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_canvas;
    QSize m_area;
    std::vector<uint8_t> m_packed;
    webrtc::I420VideoFrame m_turned;
    webrtc::I420VideoFrame m_upsideDown;
    webrtc::I420VideoFrame m_scaled;
    uint32_t m_streamId;
    StreamRegion m_region;
};
