#pragma once

#include <cstdint>

class QImage;
class RenderSurface;
class VideoRenderCallback;

// A renderer drawing into one surface: the Direct3D 9 equivalent or the DrawDib one.
class WindowRenderer
{
public:
    virtual ~WindowRenderer() = default;

    virtual int32_t Init() = 0;
    virtual VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder,
                                                         float left, float top, float right,
                                                         float bottom) = 0;
    virtual int32_t DeleteIncomingRenderStream(uint32_t streamId) = 0;
    virtual int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                      float& left, float& top, float& right,
                                                      float& bottom) const = 0;
    virtual int32_t StartRender() = 0;
    virtual int32_t StopRender() = 0;
    virtual bool IsFullScreen() const = 0;
    virtual int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                                      float bottom) = 0;
    virtual int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                                      float right, float bottom) = 0;
    virtual int32_t SetTransparentBackground(bool enable) = 0;
    virtual int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength,
                            uint32_t textColor, uint32_t backgroundColor, float left, float top,
                            float right, float bottom) = 0;
    virtual int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                              float right, float bottom) = 0;
    virtual int32_t ChangeWindow(RenderSurface* window) = 0;
    virtual int32_t SetKeepAspectRatio(int keep) = 0;
};
