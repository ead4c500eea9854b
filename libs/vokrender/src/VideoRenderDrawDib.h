/*
 * Declares the synchronous renderer. It has one lock shared with its DrawDibChannel objects, a
 * window it does not own, a refresh timer armed by Init, and a map that owns one channel per
 * stream id cut to 16 bits.
 */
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

    VOKRENDER_WINDOW_RENDERER_OPERATIONS(override)

private:
    int InitDevice();

    mutable CriticalSectionLock m_lock;
    RenderSurface* m_window;
    bool m_fullScreen;
    TimerEvent m_refreshEvent;
    std::map<uint16_t, std::unique_ptr<DrawDibChannel>> m_channels;
};
