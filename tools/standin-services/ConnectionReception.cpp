#include "ConnectionReception.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = ConnectionStream::Clock;

// How long the thread sleeps at most when no connection waits.
constexpr auto kIdleWait = std::chrono::seconds(1);

int millisecondsUntil(Clock::time_point end)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

} // namespace

ConnectionReception::~ConnectionReception()
{
    stop();
}

void ConnectionReception::start(Handler handler)
{
    stop();
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_handler = std::move(handler);
    m_running = true;
    m_thread = std::thread(&ConnectionReception::run, this);
}

// The wake-up channel is written to under the lock only, while the reception runs: it is
// closed once it no longer does.
void ConnectionReception::admit(std::unique_ptr<ConnectionStream> stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    m_admitted.push_back(std::move(stream));
    wake();
}

void ConnectionReception::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_running = false;
        wake();
    }
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_admitted.clear();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_wake[0] = m_wake[1] = -1;
}

void ConnectionReception::wake()
{
    const char byte = 0;
    // A full pipe wakes the thread all the same.
    (void)!::write(m_wake[1], &byte, 1);
}

void ConnectionReception::run()
{
    std::vector<std::unique_ptr<ConnectionStream>> waiting;
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running)
                return;
            std::move(m_admitted.begin(), m_admitted.end(), std::back_inserter(waiting));
            m_admitted.clear();
        }
        polled.assign(1, pollfd{m_wake[0], POLLIN, 0});
        Clock::time_point next = Clock::now() + kIdleWait;
        for (const auto& stream : waiting) {
            polled.push_back(pollfd{stream->socket(), stream->receptionEvents(), 0});
            next = std::min(next, stream->receptionEnd());
        }
        if (::poll(polled.data(), polled.size(), millisecondsUntil(next)) < 0 && errno != EINTR)
            return;
        char drained[64];
        while (::read(m_wake[0], drained, sizeof drained) > 0) { }
        const Clock::time_point now = Clock::now();
        for (size_t i = 0; i < waiting.size(); ++i) {
            // The socket is looked at once more when its time is up, so that a while in
            // which this thread was not run (a loaded machine) is not taken for silence.
            const bool due = now >= waiting[i]->receptionEnd();
            if (polled[i + 1].revents == 0 && !due)
                continue;
            const ConnectionStream::Head head = waiting[i]->receiveHead();
            if (head == ConnectionStream::Head::Complete)
                m_handler(std::move(waiting[i]));
            else if (head == ConnectionStream::Head::Ended || due)
                waiting[i].reset();
        }
        waiting.erase(std::remove(waiting.begin(), waiting.end(), nullptr), waiting.end());
    }
}
