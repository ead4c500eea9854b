#pragma once

#include <cstdint>

class QImage;
class RenderSurface;
class VideoRenderCallback;

// The renderer behind a render module: owns the drawing on the module's surface and
// gives each stream a channel that receives its frames.
class PlatformVideoRenderer
{
public:
    virtual ~PlatformVideoRenderer() = default;

    virtual int32_t Init() = 0;
    virtual int32_t ChangeUniqueId(int32_t id) = 0;
    virtual int32_t ChangeWindow(RenderSurface* window) = 0;

    // The channel for the stream, owned by the renderer; null on failure.
    virtual VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder,
                                                         float left, float top, float right,
                                                         float bottom) = 0;
    virtual int32_t DeleteIncomingRenderStream(uint32_t streamId) = 0;
    virtual int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                      float& left, float& top, float& right,
                                                      float& bottom) const = 0;

    virtual int32_t StartRender() = 0;
    virtual int32_t StopRender() = 0;

    virtual int RenderType() const = 0;
    virtual int PreferredVideoType() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const = 0;
    virtual uint32_t RenderFrameRate(uint32_t streamId) = 0;

    virtual int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                                      float bottom) = 0;
    virtual int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                                      float right, float bottom) = 0;
    virtual int32_t SetTransparentBackground(bool enable) = 0;
    virtual int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength,
                            uint32_t textColor, uint32_t backgroundColor, float left, float top,
                            float right, float bottom) = 0;
    // A null bitmap removes the overlay; colorKey, when given, marks transparent texels.
    virtual int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                              float right, float bottom) = 0;
    virtual int32_t SetKeepAspectRatio(int keep) = 0;
    virtual int32_t SetDisplayZoom(int x, int y, int width, int height) = 0;
};
