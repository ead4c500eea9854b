#pragma once

#include <QImage>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// What the monitor showed over a while: the whole screen (the X server's framebuffer) read
// again and again on a thread of its own from the recording's making until stop(), each
// picture that differs from the one before kept, the last kMostPictures of them. For what
// shows only for a short time, such as a tip, which a look made after it was noticed could
// miss on a busy machine.
class ScreenRecording
{
public:
    static constexpr int kMostPictures = 24;

    ScreenRecording();
    ~ScreenRecording();
    ScreenRecording(const ScreenRecording&) = delete;
    ScreenRecording& operator=(const ScreenRecording&) = delete;

    // Ends the recording.
    void stop();
    // The pictures kept so far, in the screen's device pixels, oldest first. Any time.
    std::vector<QImage> pictures() const;
    // How often the screen was read so far, and the longest time between two reads: a busy
    // machine may leave the recording's thread unrun for longer than a picture shows.
    int reads() const;
    int longestGapMs() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::vector<QImage> m_pictures;
    int m_reads = 0;
    int m_longestGapMs = 0;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};
