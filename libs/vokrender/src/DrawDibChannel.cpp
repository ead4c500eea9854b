/*
 * Draws each frame of one stream straight into a window's back buffer on the calling thread.
 * RenderFrame sizes the drawing area from the window's client size and packs the frame. It turns
 * the frame upside down with a 180-degree rotation plus a left-right mirror, and scales it to fit
 * the area when sizes differ. draw then converts the result to RGB24, centres it on a black canvas
 * and blits the canvas into the window before presenting. The conversion buffers are members,
 * reused across frames and reallocated only when the area changes.
 */
#include "DrawDibChannel.h"

#include "CriticalSectionLock.h"
#include "RenderSurface.h"
#include "Trace.h"
#include "VideoFrameHelpers.h"

#include <libyuv/convert_argb.h>

#include <cstring>
#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;
using webrtc::I420VideoFrame;

DrawDibChannel::DrawDibChannel(CriticalSectionLock& rendererLock, RenderSurface* window,
                               uint32_t streamId, uint32_t zOrder, float left, float top,
                               float right, float bottom)
    : m_lock(rendererLock)
    , m_window(window)
    , m_streamId(streamId)
    , m_region{zOrder, left, top, right, bottom}
{
}

DrawDibChannel::~DrawDibChannel() = default;

QSize DrawDibChannel::DrawingArea(const QSize& client)
{
    // Client 643x481 gives 640x480; a side of 3 or less yields an empty size, and RenderFrame then
    // drops the frame.
    if (client.width() <= 3 || client.height() <= 3)
        return QSize();
    return QSize(client.width() & ~3, client.height() & ~3);
}

QSize DrawDibChannel::FitSize(const QSize& frame, const QSize& area)
{
    // Width is matched first: a 640x480 frame in an 800x400 area would need height 600, which is
    // too tall, so height is matched instead, giving 533x400; a 640x360 frame in 640x480 stays
    // 640x360. The unsigned casts truncate.
    const double fitted = frame.height() * (double(area.width()) / frame.width());
    if (fitted > area.height())
        return QSize(int(unsigned(double(area.height()) / frame.height() * frame.width())),
                     area.height());
    return QSize(area.width(), int(unsigned(fitted)));
}

int32_t DrawDibChannel::RenderFrame(uint32_t, I420VideoFrame& frame)
{
    Guard guard(m_lock);
    const QSize client = m_window ? m_window->clientSize() : QSize();
    if (client.isEmpty()) {
        Trace(kTraceError, kTraceVideoRenderer, -1,
              "VideoRenderDrawDib::InitDevice Could not get window size");
        return -1;
    }
    const QSize area = DrawingArea(client);
    if (area.isEmpty())
        return -1;
    if (area != m_area) {
        m_area = area;
        // Three bytes per RGB24 pixel; both buffers keep the area's full size, so any fitted
        // picture fits in them.
        m_picture.assign(size_t(area.width()) * size_t(area.height()) * 3, 0);
        m_canvas.assign(m_picture.size(), 0);
    }

    // A bottom-up bitmap wants the picture upside down: turned half round, then mirrored.
    const int packedSize = webrtc::FrameBufferSize(webrtc::kI420, frame.Width(), frame.Height());
    if (packedSize <= 0)
        return -1;
    m_packed.resize(size_t(packedSize));
    if (webrtc::PackFrame(frame, m_packed.size(), m_packed.data()) < 0)
        return -1;
    if (webrtc::ConvertFrameFrom(webrtc::kI420, m_packed.data(), 0, 0, frame.Width(),
                                 frame.Height(), 0, 180, m_turned)
        != 0)
        return -1;
    const int half = (frame.Width() + 1) / 2;
    if (m_upsideDown.CreateEmpty(frame.Width(), frame.Height(), frame.Width(), half, half) < 0
        || webrtc::MirrorFrameLeftRight(m_turned, m_upsideDown) < 0)
        return -1;

    const I420VideoFrame* picture = &m_upsideDown;
    const QSize frameSize(frame.Width(), frame.Height());
    if (frameSize != area) {
        const QSize fitted = FitSize(frameSize, area);
        // A picture far off the window's ratio can fit to nothing; such a frame is skipped.
        if (fitted.isEmpty())
            return -1;
        if (m_scaler.Configure(frameSize.width(), frameSize.height(), fitted.width(),
                               fitted.height(), webrtc::kI420, webrtc::kI420,
                               FrameScaler::kBoxFilter)
                != 0
            || m_scaler.ScaleFrame(m_upsideDown, m_scaled) != 0)
            return -1;
        picture = &m_scaled;
    }
    return draw(*picture, client);
}

int DrawDibChannel::DeliverFrame(const I420VideoFrame&)
{
    Trace(kTraceStream, kTraceVideoRenderer, -1, "DeliverFrame to DrawDibChannel");
    return 0;
}

int DrawDibChannel::draw(const I420VideoFrame& picture, const QSize& client)
{
    if (picture.Width() > m_area.width() || picture.Height() > m_area.height())
        return -1;
    if (webrtc::ConvertFrameTo(picture, webrtc::kRGB24, 0, m_picture.data()) < 0)
        return -1;

    // Cleared every frame: a fitted picture narrower or shorter than the area leaves borders that
    // must be black, not the last frame's pixels.
    std::fill(m_canvas.begin(), m_canvas.end(), 0);
    const size_t canvasPitch = size_t(m_area.width()) * 3;
    const size_t pictureRow = size_t(picture.Width()) * 3;
    // Centring: a 640x360 picture in a 640x480 area starts at x 0, y 60.
    const int x = (m_area.width() - picture.Width()) / 2;
    const int y = (m_area.height() - picture.Height()) / 2;
    for (int row = 0; row < picture.Height(); ++row)
        std::memcpy(m_canvas.data() + size_t(y + row) * canvasPitch + size_t(x) * 3,
                    m_picture.data() + size_t(row) * pictureRow, pictureRow);

    // The canvas is a bottom-up bitmap at the window's top-left corner.
    RenderSurface::Buffer& target = m_window->backBuffer(client);
    // libyuv reads a negative height bottom-up, which turns the upside-down canvas the right way
    // round in the window.
    libyuv::RGB24ToARGB(m_canvas.data(), int(canvasPitch), target.image.bits(),
                        target.image.bytesPerLine(), m_area.width(), -m_area.height());
    target.drawn = QRect(QPoint(0, 0), m_area);
    m_window->present();
    return 0;
}

// Size changes are handled per frame in RenderFrame, so this has nothing to do.
int DrawDibChannel::FrameSizeChange(int, int, int)
{
    return 0;
}

void DrawDibChannel::GetStreamSettings(uint32_t& zOrder, float& left, float& top, float& right,
                                       float& bottom) const
{
    Guard guard(m_lock);
    m_region.copyTo(zOrder, left, top, right, bottom);
}
