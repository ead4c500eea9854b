/*
 * Composites the frames of several streams into one window surface. Each stream has a D3D9Channel
 * keyed by its id cut to 16 bits. A multimap orders the streams by z-order, and all of this shares
 * m_lock with the channels. After Init, a present thread wakes on a timer at the display's refresh
 * period or when signalled. Each wake-up either rebuilds the device when the window size has
 * changed, or draws the updated channels into the back buffer and presents it. One stream with no
 * overlay picture takes a fast path. In that path the frame is scaled with libyuv or was already
 * converted in place through DirectTarget, and only stale parts of the buffer are blackened. Every
 * other case is painted with QPainter. The destructor stops the thread before it closes the device
 * and frees the channels.
 */
#include "VideoRenderDirect3D9.h"

#include "D3D9Channel.h"
#include "RenderSurface.h"
#include "RenderThread.h"
#include "Trace.h"
#include "VideoFrameHelpers.h"

#include <QPainter>
#include <QRegion>

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <cstring>
#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;

namespace {

// The longest one pass waits for the timer or a signal. After that it runs anyway, so shutdown and
// size changes are still noticed.
constexpr unsigned long kPresentWaitMs = 100;
// With this fallback the present timer period is 1000 / 60 = 16 ms, using integer division.
constexpr int kDefaultRefreshRate = 60;

void traceNotSupported()
{
    Trace(kTraceError, kTraceVideoRenderer, -1, "Not supported.");
}

// libyuv writes this as one 32-bit ARGB value: full alpha, zero colour.
constexpr uint32_t kOpaqueBlack = 0xff000000u;

// rect must lie inside image. An empty rect is skipped, including the inverted ones blackenAround
// builds when keep touches an edge of drawn.
void fillBlack(QImage& image, const QRect& rect)
{
    if (!rect.isEmpty())
        libyuv::ARGBRect(image.bits(), image.bytesPerLine(), rect.x(), rect.y(), rect.width(),
                         rect.height(), kOpaqueBlack);
}

// Makes everything of the buffer outside keep black, painting only where something else
// was drawn before; keep is then all that is drawn.
void blackenAround(RenderSurface::Buffer& buffer, const QRect& keep)
{
    // This is copied before buffer.drawn is overwritten at the end.
    const QRect drawn = buffer.drawn;
    const QRect inner = keep & drawn;
    // No overlap means everything drawn last time is now stale.
    if (inner.isEmpty()) {
        fillBlack(buffer.image, drawn);
    } else {
        // Four bands around inner, each inside drawn. For drawn (0,0)-(99,99) and keep at (10,20)
        // size 50x30, the bands are rows 0-19, rows 50-99, columns 0-9 of rows 20-49, and columns
        // 60-99 of rows 20-49.
        fillBlack(buffer.image,
                  QRect(QPoint(drawn.left(), drawn.top()), QPoint(drawn.right(), inner.top() - 1)));
        fillBlack(buffer.image, QRect(QPoint(drawn.left(), inner.bottom() + 1),
                                      QPoint(drawn.right(), drawn.bottom())));
        fillBlack(buffer.image, QRect(QPoint(drawn.left(), inner.top()),
                                      QPoint(inner.left() - 1, inner.bottom())));
        fillBlack(buffer.image, QRect(QPoint(inner.right() + 1, inner.top()),
                                      QPoint(drawn.right(), inner.bottom())));
    }
    // Records keep, not inner: the caller paints keep itself. An empty keep leaves nothing to
    // blacken on the next call.
    buffer.drawn = keep;
}

} // namespace

// The thread is only created here. Init starts it, and it calls PresentThreadFunction with this
// object.
VideoRenderDirect3D9::VideoRenderDirect3D9(RenderSurface* window, bool fullScreen)
    : m_window(window)
    , m_fullScreen(fullScreen)
    , m_presentThread(std::make_unique<RenderThread>(&VideoRenderDirect3D9::PresentThreadFunction,
                                                     this, RenderThread::kRealtimePriority,
                                                     nullptr))
{
}

// The thread is taken out under the lock, so a running pass sees it null and returns false. Stop
// runs without the lock because each pass takes m_lock.
VideoRenderDirect3D9::~VideoRenderDirect3D9()
{
    std::unique_ptr<RenderThread> thread;
    {
        Guard guard(m_lock);
        thread = std::move(m_presentThread);
    }
    if (thread) {
        thread->RequestEnd();
        // Stops the periodic wake-ups, and the signal ends a pass waiting in WaitSignal at once
        // instead of after kPresentWaitMs.
        m_presentEvent.DisarmTimer();
        m_presentEvent.Signal();
        // The thread ends after its current pass, which reads no more than this object.
        thread->Stop();
    }
    // The device is closed only after the thread has ended, so no pass can draw to it any more.
    Guard guard(m_lock);
    CloseDevice();
    m_channels.clear();
    m_zOrder.clear();
}

bool VideoRenderDirect3D9::PresentThreadFunction(void* object)
{
    return static_cast<VideoRenderDirect3D9*>(object)->ProcessPresent();
}

// Starts the present thread once, arms the present timer at the window's refresh period, then
// binds the device. m_presentThreadRunning holds Start's result, so a failed start is tried again
// by the next Init. The thread keeps running even when InitDevice fails, and its passes retry the
// device.
int32_t VideoRenderDirect3D9::Init()
{
    Trace(kTraceInfo, kTraceVideoRenderer, -1, "VideoRenderDirect3D9::Init");
    Guard guard(m_lock);
    // Only the destructor empties this.
    if (!m_presentThread) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Thread not created");
        return -1;
    }
    if (!m_presentThreadRunning) {
        unsigned long threadId = 0;
        m_presentThreadRunning = m_presentThread->Start(threadId);
    }
    // No window gives 0 here, so the default rate is used.
    int rate = m_window ? m_window->refreshRate() : 0;
    // Some systems report 0 or 1 for the hardware default.
    if (rate <= 1)
        rate = kDefaultRefreshRate;
    // For example, a 75 Hz display gives a period of 1000 / 75 = 13 ms.
    m_presentEvent.ArmTimer(true, static_cast<unsigned long>(1000 / rate));
    return InitDevice();
}

// The window itself serves as the device. m_backBuffer records the size at binding, which
// ProcessPresent compares against to detect a resize. On an empty size the device is left as it
// was, which is null after CloseDevice, and -1 is returned.
int VideoRenderDirect3D9::InitDevice()
{
    const QSize size = m_window ? m_window->clientSize() : QSize();
    if (size.isEmpty()) {
        Trace(kTraceError, kTraceVideoRenderer, -1,
              "VideoRenderDirect3D9::InitDevice Could not get window size");
        return -1;
    }
    m_backBuffer = size;
    m_device = m_window;
    for (auto& channel : m_channels)
        channel.second->SetDevice(m_device);
    return 0;
}

// Once the device is null, each present pass takes ProcessPresent's retry path until InitDevice
// succeeds.
void VideoRenderDirect3D9::CloseDevice()
{
    Trace(kTraceInfo, kTraceVideoRenderer, -1, "VideoRenderDirect3D9::CloseDevice");
    m_device = nullptr;
    for (auto& channel : m_channels)
        channel.second->SetDevice(nullptr);
}

// Textures are released before the device goes and rebuilt only after it is bound again. If
// InitDevice fails, the textures stay released and the device null, and ProcessPresent recreates
// them once a later InitDevice succeeds.
int VideoRenderDirect3D9::ResetDevice()
{
    Trace(kTraceInfo, kTraceVideoRenderer, -1, "VideoRenderDirect3D9::ResetDevice");
    for (auto& channel : m_channels)
        channel.second->ReleaseTexture();
    CloseDevice();
    if (InitDevice() != 0) {
        Trace(kTraceError, kTraceVideoRenderer, -1,
              "VideoRenderDirect3D9::ResetDevice failed to InitDevice");
        return -1;
    }
    for (auto& channel : m_channels)
        channel.second->RecreateTexture();
    return 0;
}

bool VideoRenderDirect3D9::ProcessPresent()
{
    // The wait happens without the lock, so frames can be added while the thread idles.
    m_presentEvent.WaitSignal(kPresentWaitMs);
    Guard guard(m_lock);
    // Teardown has started. Returning false ends the thread.
    if (!m_presentThread)
        return false;
    if (!m_device) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "d3dDevice not created.");
        // A window that had no size at start, or lost it, may have one now; its channels
        // then need their textures again, as after a reset.
        if (InitDevice() == 0) {
            for (auto& channel : m_channels)
                channel.second->RecreateTexture();
        }
        return true;
    }
    m_window->refresh();
    // The device stays usable while the window keeps its size; a new size needs a reset.
    if (m_window->clientSize() == m_backBuffer)
        UpdateRenderSurface();
    else
        ResetDevice();
    return true;
}

// Only the first channel reporting an update is asked: the || stops asking the rest. With no
// channels, or no device, nothing is drawn and -1 is returned.
int VideoRenderDirect3D9::UpdateRenderSurface()
{
    Guard guard(m_lock);
    bool updated = false;
    for (const auto& channel : m_channels)
        updated = updated || channel.second->IsUpdated();
    if (!updated || !m_device)
        return -1;

    RenderSurface::Buffer& target = m_device->backBuffer(m_backBuffer);
    // These are the same conditions as in DirectTarget. A frame converted straight into the buffer
    // is therefore only ever drawn by drawSingle, which trusts its DirectArea.
    if (m_channels.size() == 1 && m_bitmap.isNull())
        drawSingle(*m_channels.begin()->second, target);
    else
        drawAll(target);
    m_device->present();
    return 0;
}

// A non-empty DirectArea means the channel already wrote its frame into target there. Otherwise
// the texture is scaled bilinearly into the clipped picture area. If there is neither, area
// becomes empty and the whole buffer is blackened.
void VideoRenderDirect3D9::drawSingle(D3D9Channel& channel, RenderSurface::Buffer& target)
{
    QRect area = channel.DirectArea();
    if (area.isEmpty()) {
        area = pictureArea(channel);
        const QImage& texture = channel.Texture();
        if (texture.isNull() || area.isEmpty()) {
            area = QRect();
        } else {
            // Byte offset of the area's top-left pixel, at 4 bytes per ARGB pixel. For (10,20)
            // with 2560-byte lines it is 20*2560 + 40.
            uchar* at = target.image.bits() + qsizetype(area.y()) * target.image.bytesPerLine()
                        + area.x() * 4;
            libyuv::ARGBScale(texture.constBits(), texture.bytesPerLine(), texture.width(),
                              texture.height(), at, target.image.bytesPerLine(), area.width(),
                              area.height(), libyuv::kFilterBilinear);
        }
    }
    blackenAround(target, area);
    if (!area.isEmpty())
        Trace(kTraceStream, kTraceVideoRenderer, -1, "Frame has been rendered to the screen.");
    // This is called whether or not anything was drawn.
    channel.RenderOffFrame();
}

void VideoRenderDirect3D9::drawAll(RenderSurface::Buffer& target)
{
    // Black only where no picture will cover the buffer.
    QRegion bars(target.image.rect());
    for (const auto& channel : m_channels) {
        const QRect direct = channel.second->DirectArea();
        if (!direct.isEmpty())
            bars -= direct;
        else if (!channel.second->Texture().isNull())
            bars -= channelRect(*channel.second).toAlignedRect().adjusted(1, 1, -1, -1);
    }
    QPainter painter(&target.image);
    // Source mode writes the black pixels outright, alpha included, instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    // Blending is switched back on for the pictures, so transparent texels of the overlay bitmap
    // show what lies below.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Highest z-order first, so streams of lower z-order lie on top.
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        // A z-order entry whose channel is gone is skipped.
        auto found = m_channels.find(it->second);
        if (found == m_channels.end())
            continue;
        D3D9Channel& channel = *found->second;
        // A picture converted straight into the buffer is in place already.
        if (channel.DirectArea().isEmpty() && !channel.Texture().isNull()) {
            painter.drawImage(channelRect(channel), channel.Texture());
            Trace(kTraceStream, kTraceVideoRenderer, -1, "Frame has been rendered to the screen.");
        }
        channel.RenderOffFrame();
    }
    // The overlay is drawn last and is stretched to its region: keepAspect is false.
    if (!m_bitmap.isNull()) {
        const QRectF quad = QuadRect(m_bitmapLeft, m_bitmapTop, m_bitmapRight, m_bitmapBottom,
                                     m_backBuffer, m_bitmap.size(), false);
        painter.drawImage(quad, m_bitmap);
    }
    painter.end();
    // The bars and pictures together cover the whole image, so a later drawSingle checks all of it
    // for stale pixels.
    target.drawn = target.image.rect();
}

// This takes m_lock, so a channel can call it while it holds no other lock. The buffer returned is
// the one the next present pass draws and presents. area is written only when a buffer is
// returned.
RenderSurface::Buffer* VideoRenderDirect3D9::DirectTarget(const D3D9Channel& channel, QRect* area)
{
    Guard guard(m_lock);
    if (!m_device || m_channels.size() != 1 || !m_bitmap.isNull())
        return nullptr;
    const QRect picture = pictureArea(channel);
    if (picture.isEmpty())
        return nullptr;
    *area = picture;
    return &m_device->backBuffer(m_backBuffer);
}

// The channel's z-order is read but not used. Aspect keeping follows SetKeepAspectRatio's last
// value at each call.
QRectF VideoRenderDirect3D9::channelRect(const D3D9Channel& channel) const
{
    uint32_t zOrder = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    channel.GetStreamSettings(zOrder, left, top, right, bottom);
    return QuadRect(left, top, right, bottom, m_backBuffer,
                    QSize(channel.FrameWidth(), channel.FrameHeight()), m_keepAspectRatio != 0);
}

QRect VideoRenderDirect3D9::pictureArea(const D3D9Channel& channel) const
{
    const QRectF quad = channelRect(channel);
    return QRect(qRound(quad.x()), qRound(quad.y()), qRound(quad.width()), qRound(quad.height()))
        .intersected(QRect(QPoint(0, 0), m_backBuffer));
}

// Fractions are not checked here; right < left gives a negative width. Worked example: a 1280x720
// buffer, a full region and a 640x480 frame. Since 480*1280 > 640*720, the width becomes
// 640*720/480 = 960, giving (160,0,960,720). A 1920x800 frame instead keeps the width and gets
// height 800*1280/1920 ≈ 533.3, centred at y ≈ 93.3.
QRectF VideoRenderDirect3D9::QuadRect(float left, float top, float right, float bottom,
                                      const QSize& backBuffer, const QSize& frame, bool keepAspect)
{
    const double width = backBuffer.width();
    const double height = backBuffer.height();
    const double regionWidth = (double(right) - left) * width;
    const double regionHeight = (double(bottom) - top) * height;
    if (!keepAspect || frame.isEmpty())
        return QRectF(left * width, top * height, regionWidth, regionHeight);
    const double frameWidth = frame.width();
    const double frameHeight = frame.height();
    double pictureWidth = regionWidth;
    double pictureHeight = regionHeight;
    if (frameHeight * regionWidth > frameWidth * regionHeight)
        pictureWidth = frameWidth * regionHeight / frameHeight;
    else
        pictureHeight = frameHeight * regionWidth / frameWidth;
    return QRectF(left * width + (regionWidth - pictureWidth) / 2,
                  top * height + (regionHeight - pictureHeight) / 2, pictureWidth, pictureHeight);
}

VideoRenderCallback* VideoRenderDirect3D9::AddIncomingRenderStream(uint32_t streamId,
                                                                   uint32_t zOrder, float left,
                                                                   float top, float right,
                                                                   float bottom)
{
    Guard guard(m_lock);
    // Ids are cut to 16 bits, so 0x10001 and 1 name the same stream.
    const auto id = static_cast<uint16_t>(streamId);
    // Adding an existing id replaces its channel and its z-order entry.
    DeleteIncomingRenderStream(streamId);
    // The channel shares this renderer's lock and present event and gets the current device, which
    // may still be null.
    auto channel = std::make_unique<D3D9Channel>(m_lock, m_device, &m_presentEvent, this);
    channel->SetStreamSettings(id, zOrder, left, top, right, bottom);
    D3D9Channel* entry = channel.get();
    m_channels[id] = std::move(channel);
    m_zOrder.emplace(zOrder, id);
    // The pointer stays owned by m_channels. It is valid until the stream is deleted or added
    // again.
    return entry;
}

int32_t VideoRenderDirect3D9::DeleteIncomingRenderStream(uint32_t streamId)
{
    Guard guard(m_lock);
    const auto id = static_cast<uint16_t>(streamId);
    // The multimap is keyed by z-order, so the stream's entry is found by scanning. Only the first
    // entry with the id is removed.
    for (auto it = m_zOrder.begin(); it != m_zOrder.end(); ++it) {
        if (it->second == id) {
            m_zOrder.erase(it);
            break;
        }
    }
    // Returns -1 when no channel had the id. The z-order scan above has run either way.
    return m_channels.erase(id) ? 0 : -1;
}

int32_t VideoRenderDirect3D9::GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                                float& left, float& top,
                                                                float& right, float& bottom) const
{
    Guard guard(m_lock);
    auto it = m_channels.find(static_cast<uint16_t>(streamId));
    if (it == m_channels.end()) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Direct3D render failed to find channel");
        return -1;
    }
    it->second->GetStreamSettings(zOrder, left, top, right, bottom);
    return 0;
}

// This reports the call as unsupported but returns 0. Rendering runs from Init regardless.
int32_t VideoRenderDirect3D9::StartRender()
{
    traceNotSupported();
    return 0;
}

int32_t VideoRenderDirect3D9::StopRender()
{
    traceNotSupported();
    return 0;
}

bool VideoRenderDirect3D9::IsFullScreen() const
{
    return m_fullScreen;
}

int32_t VideoRenderDirect3D9::SetStreamCropping(uint32_t, float, float, float, float)
{
    traceNotSupported();
    return 0;
}

// The stream's z-order entry is moved to its new key, so drawAll picks up the new stacking on its
// next pass.
int32_t VideoRenderDirect3D9::ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left,
                                                float top, float right, float bottom)
{
    Guard guard(m_lock);
    const auto id = static_cast<uint16_t>(streamId);
    auto it = m_channels.find(id);
    if (it == m_channels.end()) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Direct3D render failed to find channel");
        return -1;
    }
    for (auto z = m_zOrder.begin(); z != m_zOrder.end(); ++z) {
        if (z->second == id) {
            m_zOrder.erase(z);
            break;
        }
    }
    m_zOrder.emplace(zOrder, id);
    it->second->SetStreamSettings(id, zOrder, left, top, right, bottom);
    return 0;
}

int32_t VideoRenderDirect3D9::SetTransparentBackground(bool)
{
    traceNotSupported();
    return 0;
}

int32_t VideoRenderDirect3D9::SetText(uint8_t, const uint8_t*, int32_t, uint32_t, uint32_t, float,
                                      float, float, float)
{
    traceNotSupported();
    return 0;
}

// A null or empty bitmap removes the overlay; with a single stream, drawing returns to drawSingle.
// Otherwise the fractions must lie in [0,1] with left < right and top < bottom. The depth must be
// 24 or 32. The pixels are copied into a new ARGB32 image, so the caller's image is not referenced
// afterwards.
int32_t VideoRenderDirect3D9::SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left,
                                        float top, float right, float bottom)
{
    Guard guard(m_lock);
    if (!bitmap || bitmap->isNull()) {
        Trace(kTraceInfo, kTraceVideoRenderer, -1, "Remove bitmap.");
        m_bitmap = QImage();
        return 0;
    }
    auto inRange = [](float value) { return value >= 0.0f && value <= 1.0f; };
    if (!inRange(left) || !inRange(top) || !inRange(right) || !inRange(bottom) || top >= bottom
        || left >= right) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Direct3D SetBitmap invalid parameter");
        return -1;
    }
    const int depth = bitmap->depth();
    if (depth != 24 && depth != 32) {
        Trace(kTraceError, kTraceVideoRenderer, -1,
              "Direct3D failed to SetBitmap invalid bit depth");
        return -1;
    }
    QImage texture = RenderSurface::CreateImage(bitmap->size(), QImage::Format_ARGB32);
    if (texture.isNull()) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "Texture for rendering not initialized.");
        return -1;
    }
    if (depth == 24) {
        // Rows of blue, green, red bytes.
        const QImage rows = bitmap->convertToFormat(QImage::Format_BGR888);
        for (int y = 0; y < rows.height(); ++y)
            webrtc::ExpandRgb24ToArgb(rows.constScanLine(y), texture.scanLine(y), rows.width(), 1,
                                      0);
    } else {
        const QImage rows = bitmap->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rows.height(); ++y)
            std::memcpy(texture.scanLine(y), rows.constScanLine(y), size_t(rows.width()) * 4);
    }
    // With a colour key, texels whose RGB equals the key's low 24 bits get alpha 0 and all others
    // get full alpha. Any alpha of a 32-bit bitmap is then replaced. Without a key the texels are
    // kept as converted.
    for (int y = 0; colorKey && y < texture.height(); ++y) {
        auto* texel = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb colour = texel[x] & 0x00FFFFFFu;
            texel[x] = colour | (colour == (*colorKey & 0x00FFFFFFu) ? 0u : 0xFF000000u);
        }
    }
    m_bitmap = texture;
    m_bitmapLeft = left;
    m_bitmapTop = top;
    m_bitmapRight = right;
    m_bitmapBottom = bottom;
    return 0;
}

// Unlike the other unsupported calls, this one returns -1.
int32_t VideoRenderDirect3D9::ChangeWindow(RenderSurface*)
{
    traceNotSupported();
    return -1;
}

// Any nonzero value keeps the ratio, from the next pass's channelRect on.
int32_t VideoRenderDirect3D9::SetKeepAspectRatio(int keep)
{
    Guard guard(m_lock);
    m_keepAspectRatio = keep;
    return 0;
}

// There is no figure to report: both values are zeroed and -1 is returned.
int32_t VideoRenderDirect3D9::GraphicsMemoryInfo(int64_t& total, int64_t& available) const
{
    total = 0;
    available = 0;
    return -1;
}
