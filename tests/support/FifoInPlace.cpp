#include "FifoInPlace.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <fcntl.h>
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
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const QDeadlineTimer deadline(milliseconds);
    while (!done && !deadline.hasExpired())
        QThread::msleep(10);
    const bool ended = done;
    if (!ended) {
        // Both ends opened let a waiting reader or writer go on; the reader then sees the
        // end of the file, and whatever a writer sends is drained.
        const QByteArray native = QFile::encodeName(m_path);
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        char buffer[4096];
        while (!done) {
            if (reader < 0 || ::read(reader, buffer, sizeof buffer) <= 0)
                QThread::msleep(10);
        }
        if (reader >= 0)
            ::close(reader);
    }
    worker.join();
    return ended;
}
