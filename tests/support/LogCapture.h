#pragma once

#include "VokLogSink.h"

#include <QMutex>
#include <QStringList>

// Collects every log line written while it lives. Thread-safe.
class LogCapture : public Vok::VokLogSink
{
public:
    LogCapture();
    ~LogCapture() override;

    void write(Vok::LogLevel level, int module, const QString& line) override;

    QStringList lines() const;
    bool contains(const QString& text) const;  // some line contains text
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};
