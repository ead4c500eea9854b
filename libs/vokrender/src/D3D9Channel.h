#pragma once

#include "ScalingConverter.h"
#include "StreamRegion.h"
#include "VideoRenderCallback.h"

#include <QImage>
#include <QRect>

class CriticalSectionLock;
class RenderSurface;
class TimerEvent;
class VideoRenderDirect3D9;

// One stream's texture in the Direct3D 9 renderer. The stream thread converts each frame
// into the texture, or, where the renderer allows, straight into the buffer it presents
// next, scaled to its place there as it is converted; the present thread draws it once
// and hands it back.
class D3D9Channel : public VideoRenderCallback
{
public:
    // presentEvent, when given, is set as soon as a frame is converted, so the picture is
    // presented at once instead of at the next periodic wake-up. renderer, when given, is
    // asked where a frame may go without the texture.
    D3D9Channel(CriticalSectionLock& rendererLock, RenderSurface* device,
                TimerEvent* presentEvent = nullptr, VideoRenderDirect3D9* renderer = nullptr);
    ~D3D9Channel() override;

    int32_t RenderFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) override;
    int FrameSizeChange(int width, int height, int numberOfStreams);
    int DeliverFrame(const webrtc::I420VideoFrame& frame);

    // Called by the renderer under its lock.
    void SetDevice(RenderSurface* device);
    void ReleaseTexture();
    int RecreateTexture();
    bool IsUpdated() const { return m_updated; }
    // Where the waiting picture lies in the buffer presented next when it went there
    // straight; empty when it is in the texture.
    QRect DirectArea() const { return m_directArea; }
    void RenderOffFrame();
    const QImage& Texture() const { return m_texture; }
    int FrameWidth() const { return m_width; }
    int FrameHeight() const { return m_height; }

    void SetStreamSettings(uint16_t streamId, uint32_t zOrder, float left, float top, float right,
                           float bottom);
    void GetStreamSettings(uint32_t& zOrder, float& left, float& top, float& right,
                           float& bottom) const;

private:
    CriticalSectionLock& m_lock;
    RenderSurface* m_device;
    TimerEvent* m_presentEvent;
    VideoRenderDirect3D9* m_renderer;
    QImage m_texture;
    ScalingConverter m_scaler;
    bool m_updated = false;
    QRect m_directArea;
    int m_width = 0;
    int m_height = 0;
    uint16_t m_streamId = 0;
    StreamRegion m_region;
};
