#pragma once

#include <cstdint>

class QImage;
class RenderSurface;
class VideoRenderCallback;

// Declares every operation of a window renderer, each with the given ending: "= 0" in the
// interface below, "override" in a renderer, which implements them all. The list stands
// here once, so an operation is added or changed in one place for every renderer.
// - AddIncomingRenderStream: the channel for the stream, owned by the renderer; null on
//   failure.
// - SetBitmap: a null bitmap removes the overlay; colorKey, when given, marks transparent
//   texels.
#define VOKRENDER_WINDOW_RENDERER_OPERATIONS(ending)                                               \
    virtual int32_t Init() ending;                                                                 \
    virtual VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder,       \
                                                         float left, float top, float right,       \
                                                         float bottom) ending;                     \
    virtual int32_t DeleteIncomingRenderStream(uint32_t streamId) ending;                          \
    virtual int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,         \
                                                      float& left, float& top, float& right,       \
                                                      float& bottom) const ending;                 \
    virtual int32_t StartRender() ending;                                                          \
    virtual int32_t StopRender() ending;                                                           \
    virtual bool IsFullScreen() const ending;                                                      \
    virtual int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,       \
                                      float bottom) ending;                                        \
    virtual int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,   \
                                      float right, float bottom) ending;                           \
    virtual int32_t SetTransparentBackground(bool enable) ending;                                  \
    virtual int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength,               \
                            uint32_t textColor, uint32_t backgroundColor, float left, float top,   \
                            float right, float bottom) ending;                                     \
    virtual int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left,          \
                              float top, float right, float bottom) ending;                        \
    virtual int32_t ChangeWindow(RenderSurface* window) ending;                                    \
    virtual int32_t SetKeepAspectRatio(int keep) ending;

// A renderer drawing into one surface, with one channel per stream: the Direct3D 9
// equivalent or the DrawDib one, and every platform renderer in front of them.
class WindowRenderer
{
public:
    virtual ~WindowRenderer() = default;

    VOKRENDER_WINDOW_RENDERER_OPERATIONS(= 0)
};
