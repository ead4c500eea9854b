#include "ScreenRecording.h"

#include "XwdFramebuffer.h"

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

void ScreenRecording::run()
{
    // The last picture read; only this thread reads it.
    QImage last;
    while (m_running) {
        QImage shown = XwdFramebuffer::read();
        if (!shown.isNull() && shown != last) {
            last = shown;
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_pictures.size() == size_t(kMostPictures))
                m_pictures.erase(m_pictures.begin());
            m_pictures.push_back(std::move(shown));
        }
        std::this_thread::sleep_for(kReadEvery);
    }
}
