#pragma once

#include "I420VideoFrame.h"
#include "VideoRenderCallback.h"

#include <QVector>

#include <mutex>

// A frame receiver that records the time stamps and sizes of what it is given.
class FrameRecorder : public VideoRenderCallback
{
public:
    int32_t RenderFrame(uint32_t, webrtc::I420VideoFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_timestamps.append(frame.Timestamp());
        m_lastWidth = frame.Width();
        return 0;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timestamps.size();
    }
    QVector<uint32_t> timestamps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timestamps;
    }
    int lastWidth() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastWidth;
    }

private:
    // A std::mutex, which the thread sanitizer sees (Qt's own locks it does not).
    mutable std::mutex m_mutex;
    QVector<uint32_t> m_timestamps;
    int m_lastWidth = 0;
};
