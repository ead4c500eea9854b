#include "FifoInPlace.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

FifoInPlace::FifoInPlace(const QString& path)
    : m_path(path)
    , m_valid(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
{
}

FifoInPlace::~FifoInPlace()
{
    if (m_valid)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool FifoInPlace::isValid() const
{
    return m_valid;
}

QString FifoInPlace::path() const
{
    return m_path;
}

bool FifoInPlace::endsWithin(int milliseconds, const std::function<void()>& work)
{
    std::promise<void> done;
    const std::future<void> end = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    const bool ended = end.wait_for(std::chrono::milliseconds(milliseconds))
                       == std::future_status::ready;
    if (!ended) {
        // Both ends opened let a waiting reader or writer go on; the reader then sees the
        // end of the file, and whatever a writer sends is drained.
        const QByteArray native = QFile::encodeName(m_path);
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        // The reader does not wait: with nothing to drain, wait a little for the work's end.
        char buffer[4096];
        for (;;) {
            const bool drained = reader >= 0 && ::read(reader, buffer, sizeof buffer) > 0;
            if (end.wait_for(std::chrono::milliseconds(drained ? 0 : 10))
                == std::future_status::ready)
                break;
        }
        if (reader >= 0)
            ::close(reader);
    }
    worker.join();
    return ended;
}
