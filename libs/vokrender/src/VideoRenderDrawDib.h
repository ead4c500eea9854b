#pragma once

#include "CriticalSectionLock.h"
#include "TimerEvent.h"
#include "WindowRenderer.h"

#include <map>
#include <memory>

class DrawDibChannel;
class RenderSurface;

// The synchronous renderer: every frame is drawn on its stream's thread as it arrives.
class VideoRenderDrawDib : public WindowRenderer
{
public:
    VideoRenderDrawDib(RenderSurface* window, bool fullScreen);
    ~VideoRenderDrawDib() override;
    VideoRenderDrawDib(const VideoRenderDrawDib&) = delete;
    VideoRenderDrawDib& operator=(const VideoRenderDrawDib&) = delete;

    int32_t Init() override;
    VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder, float left,
                                                 float top, float right, float bottom) override;
    int32_t DeleteIncomingRenderStream(uint32_t streamId) override;
    int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder, float& left,
                                              float& top, float& right,
                                              float& bottom) const override;
    int32_t StartRender() override;
    int32_t StopRender() override;
    bool IsFullScreen() const override;
    int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                              float bottom) override;
    int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                              float right, float bottom) override;
    int32_t SetTransparentBackground(bool enable) override;
    int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength, uint32_t textColor,
                    uint32_t backgroundColor, float left, float top, float right,
                    float bottom) override;
    int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                      float right, float bottom) override;
    int32_t ChangeWindow(RenderSurface* window) override;
    int32_t SetKeepAspectRatio(int keep) override;

private:
    int InitDevice();

    mutable CriticalSectionLock m_lock;
    RenderSurface* m_window;
    bool m_fullScreen;
    TimerEvent m_refreshEvent;
    std::map<uint16_t, std::unique_ptr<DrawDibChannel>> m_channels;
};
