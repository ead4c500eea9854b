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

void LogCapture::write(Vok::LogLevel, int, const QString& line)
{
    QMutexLocker lock(&m_mutex);
    m_lines.append(line);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

bool LogCapture::contains(const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    for (const QString& line : m_lines)
        if (line.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}
