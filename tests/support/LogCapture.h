#pragma once

#include "VokLogSink.h"

#include <QList>
#include <mutex>
#include <QStringList>

// Collects every log line written while it lives. Thread-safe.
class LogCapture : public Vok::VokLogSink
{
public:
    LogCapture();
    ~LogCapture() override;

    struct Entry
    {
        Vok::LogLevel level;
        int module;
        QString line;
    };

    void write(Vok::LogLevel level, int module, const QString& line) override;

    QList<Entry> entries() const;
    QStringList lines() const;
    bool contains(const QString& text) const; // some line contains text
    void clear();

private:
    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
};
