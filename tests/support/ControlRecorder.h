#pragma once

#include "controller/DovControl.h"

#include <QObject>
#include <QStringList>

#include <mutex>

// Writes every signal of a controller as one line ("DovError 4", "loginFailed 10004|desc"),
// in the order of emission. Frame signals are recorded on the thread that emits them.
class ControlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ControlRecorder(DovControl* control);

    QStringList events() const;
    // Lines that start with prefix.
    QStringList events(const QString& prefix) const;
    int count(const QString& line) const;
    void clear();
    // Runs the event loop until line was recorded (or timeoutMs passed).
    bool waitFor(const QString& line, int timeoutMs = 10000) const;

private:
    void add(const QString& line);

    mutable std::mutex m_mutex;
    QStringList m_events;
};
