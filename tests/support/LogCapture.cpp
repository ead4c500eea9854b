/*
 * Registers itself with the log manager as a sink for its whole lifetime and keeps each written
 * line under a mutex, so write() may come from any logging thread. Readers take a copy of the list
 * under the same lock.
 */
#include "LogCapture.h"

#include "VokLogManage.h"

LogCapture::LogCapture()
{
    Vok::VokLogManage::instance()->addSink(this);
}

LogCapture::~LogCapture()
{
    Vok::VokLogManage::instance()->removeSink(this);
}

void LogCapture::write(Vok::LogLevel level, int module, const QString& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.append(Entry{level, module, line});
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

QStringList LogCapture::lines() const
{
    QStringList lines;
    // Iterates the copy from entries(), so the lock is not held while the list is built.
    for (const Entry& entry : entries())
        lines.append(entry.line);
    return lines;
}

bool LogCapture::contains(const QString& text) const
{
    for (const Entry& entry : entries())
        if (entry.line.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}
