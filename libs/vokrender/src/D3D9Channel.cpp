/*
 * Holds one stream's picture for the Direct3D 9 renderer and passes it between the stream thread
 * and the present thread. RenderFrame recreates the texture when the frame size changes.
 * DeliverFrame then converts the frame to 32-bit pixels, either into m_texture or into an area of
 * a buffer the renderer offers, and raises m_updated. The present thread draws it and calls
 * RenderOffFrame, which lets the next frame land.
 */
#include "D3D9Channel.h"

#include "CriticalSectionLock.h"
#include "I420VideoFrame.h"
#include "RenderSurface.h"
#include "TimerEvent.h"
#include "Trace.h"
#include "VideoFrameHelpers.h"
#include "VideoRenderDirect3D9.h"

#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;

D3D9Channel::D3D9Channel(CriticalSectionLock& rendererLock, RenderSurface* device,
                         TimerEvent* presentEvent, VideoRenderDirect3D9* renderer)
    : m_lock(rendererLock)
    , m_device(device)
    , m_presentEvent(presentEvent)
    , m_renderer(renderer)
{
}

D3D9Channel::~D3D9Channel() = default;

int32_t D3D9Channel::RenderFrame(uint32_t, webrtc::I420VideoFrame& frame)
{
    // FrameSizeChange and DeliverFrame take m_lock again while this guard still holds it.
    Guard guard(m_lock);
    if (frame.Width() != m_width || frame.Height() != m_height) {
        if (FrameSizeChange(frame.Width(), frame.Height(), 1) == -1)
            return -1;
    }
    return DeliverFrame(frame);
}

int D3D9Channel::FrameSizeChange(int width, int height, int numberOfStreams)
{
    Guard guard(m_lock);
    Trace(kTraceInfo, kTraceVideoRenderer, -1,
          "FrameSizeChange, wifth: %d, height: %d, streams: %d", width, height, numberOfStreams);
    m_width = width;
    m_height = height;
    return RecreateTexture();
}

int D3D9Channel::DeliverFrame(const webrtc::I420VideoFrame& frame)
{
    Guard guard(m_lock);
    Trace(kTraceStream, kTraceVideoRenderer, -1, "DeliverFrame to D3D9Channel");
    if (m_updated) {
        // A frame is never overwritten before it has been drawn once.
        Trace(kTraceStream, kTraceVideoRenderer, -1,
              "Last frame hasn't been rendered yet. Drop this frame.");
        return -1;
    }
    if (!m_device) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "D3D for rendering not initialized.");
        return -1;
    }
    if (m_texture.isNull()) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Texture for rendering not initialized.");
        return -1;
    }
    QRect area;
    // Without a renderer, or when it offers no buffer, the frame goes into the texture and area
    // stays empty, so the write starts at the texture's first pixel.
    RenderSurface::Buffer* target = m_renderer ? m_renderer->DirectTarget(*this, &area) : nullptr;
    QImage& image = target ? target->image : m_texture;
    // Four bytes per pixel: an area at x 10, y 20 in a buffer of 2560 bytes per line starts
    // 20*2560 + 40 = 51240 bytes in.
    uchar* at = image.bits() + qsizetype(area.y()) * image.bytesPerLine() + area.x() * 4;
    // Scaling happens only into a non-empty area of another size, such as a 640x360 frame into a
    // 320x180 area; the texture path converts at the frame's own size.
    const bool scaled = !area.isEmpty() && area.size() != QSize(frame.Width(), frame.Height());
    if (scaled ? !m_scaler.convert(frame, at, image.bytesPerLine(), area.size())
               : webrtc::ConvertFrameTo(frame, webrtc::kARGB, image.bytesPerLine(), at) < 0) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Failed to lock a texture in D3D9 Channel.");
        return -1;
    }
    m_directArea = area;
    m_updated = true;
    if (m_presentEvent)
        m_presentEvent->Signal();
    return 0;
}

void D3D9Channel::RenderOffFrame()
{
    Guard guard(m_lock);
    // Clearing the flag lets DeliverFrame accept the next frame.
    m_updated = false;
    m_directArea = QRect();
}

void D3D9Channel::SetDevice(RenderSurface* device)
{
    Guard guard(m_lock);
    m_device = device;
}

void D3D9Channel::ReleaseTexture()
{
    Guard guard(m_lock);
    m_texture = QImage();
    RenderOffFrame();
}

int D3D9Channel::RecreateTexture()
{
    Guard guard(m_lock);
    // The old texture is dropped first, so any early return leaves it null and DeliverFrame
    // refuses frames until a later recreation succeeds.
    m_texture = QImage();
    RenderOffFrame();
    if (!m_device || m_width <= 0 || m_height <= 0)
        return -1;
    // Opaque video: alpha is always 255, so the texture draws as a plain copy.
    m_texture = RenderSurface::CreateImage(QSize(m_width, m_height), QImage::Format_RGB32);
    return m_texture.isNull() ? -1 : 0;
}

void D3D9Channel::SetStreamSettings(uint16_t streamId, uint32_t zOrder, float left, float top,
                                    float right, float bottom)
{
    Guard guard(m_lock);
    m_streamId = streamId;
    m_region = StreamRegion{zOrder, left, top, right, bottom};
}

void D3D9Channel::GetStreamSettings(uint32_t& zOrder, float& left, float& top, float& right,
                                    float& bottom) const
{
    Guard guard(m_lock);
    m_region.copyTo(zOrder, left, top, right, bottom);
}
