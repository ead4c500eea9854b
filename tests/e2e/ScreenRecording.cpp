#include "ScreenRecording.h"

#include "XwdFramebuffer.h"

#include <algorithm>
#include <chrono>

namespace {

// Between two reads: often enough for a picture shown for a fraction of a second, seldom
// enough to leave the machine to the program.
constexpr std::chrono::milliseconds kReadEvery(20);

} // namespace

ScreenRecording::ScreenRecording()
    : m_thread([this] { run(); })
{
}

ScreenRecording::~ScreenRecording()
{
    stop();
}

void ScreenRecording::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<QImage> ScreenRecording::pictures() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_pictures;
}

int ScreenRecording::reads() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_reads;
}

int ScreenRecording::longestGapMs() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_longestGapMs;
}

void ScreenRecording::run()
{
    // The last picture read and when; only this thread reads them.
    QImage last;
    std::chrono::steady_clock::time_point lastRead;
    while (m_running) {
        QImage shown = XwdFramebuffer::read();
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_reads++ > 0) {
                const auto gap =
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - lastRead).count();
                m_longestGapMs = std::max(m_longestGapMs, int(gap));
            }
            if (!shown.isNull() && shown != last) {
                last = shown;
                if (m_pictures.size() == size_t(kMostPictures))
                    m_pictures.erase(m_pictures.begin());
                m_pictures.push_back(std::move(shown));
            }
        }
        lastRead = now;
        std::this_thread::sleep_for(kReadEvery);
    }
}
