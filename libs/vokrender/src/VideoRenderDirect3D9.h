#pragma once

#include "vokrender_export.h"
#include "CriticalSectionLock.h"
#include "RenderSurface.h"
#include "TimerEvent.h"
#include "WindowRenderer.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <map>
#include <memory>

class D3D9Channel;
class RenderThread;

// The compositing renderer: one texture channel per stream, drawn by a present thread
// paced at the display's refresh rate into the surface's back buffer, then presented.
class VOKRENDER_AUTOTEST_EXPORT VideoRenderDirect3D9 : public WindowRenderer
{
public:
    VideoRenderDirect3D9(RenderSurface* window, bool fullScreen);
    ~VideoRenderDirect3D9() override;
    VideoRenderDirect3D9(const VideoRenderDirect3D9&) = delete;
    VideoRenderDirect3D9& operator=(const VideoRenderDirect3D9&) = delete;

    VOKRENDER_WINDOW_RENDERER_OPERATIONS(override)
    int32_t GraphicsMemoryInfo(int64_t& total, int64_t& available) const;

    // The back-buffer rectangle the picture of a frame covers in a region given as
    // fractions; with keepAspect the picture keeps its ratio, centred in the region.
    static QRectF QuadRect(float left, float top, float right, float bottom,
                           const QSize& backBuffer, const QSize& frame, bool keepAspect);

    // One pass of the present thread; false ends the thread.
    bool ProcessPresent();
    // Draws every updated channel and presents; -1 when nothing was updated.
    int UpdateRenderSurface();
    // The buffer presented next when the channel's frame may be converted straight into
    // it: a single stream, no overlay picture and a picture of some size; *area is where
    // it goes, at the frame's size or scaled. Null when the frame goes through the
    // channel's texture.
    RenderSurface::Buffer* DirectTarget(const D3D9Channel& channel, QRect* area);

private:
    static bool PresentThreadFunction(void* object);
    // Where the channel's picture lies in the back buffer.
    QRectF channelRect(const D3D9Channel& channel) const;
    // The same in whole pixels, within the back buffer.
    QRect pictureArea(const D3D9Channel& channel) const;
    // The single stream's picture into target, with black around it.
    void drawSingle(D3D9Channel& channel, RenderSurface::Buffer& target);
    // Every stream by z-order, then the overlay picture, with black around them.
    void drawAll(RenderSurface::Buffer& target);
    int InitDevice();
    void CloseDevice();
    int ResetDevice();

    mutable CriticalSectionLock m_lock;
    RenderSurface* m_window;
    bool m_fullScreen;
    std::unique_ptr<RenderThread> m_presentThread;
    bool m_presentThreadRunning = false;
    TimerEvent m_presentEvent;
    QSize m_backBuffer;
    RenderSurface* m_device = nullptr;
    std::map<uint16_t, std::unique_ptr<D3D9Channel>> m_channels;
    std::multimap<uint32_t, uint16_t> m_zOrder;
    QImage m_bitmap;
    float m_bitmapLeft = 0.0f;
    float m_bitmapTop = 0.0f;
    float m_bitmapRight = 0.0f;
    float m_bitmapBottom = 0.0f;
    int m_keepAspectRatio = 0;
};
