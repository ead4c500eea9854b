#pragma once

#include "voklog_export.h"
#include "VokLogSink.h"

#include <QFile>
#include <QHash>
#include <mutex>
#include <QString>
#include <QVector>

namespace Log4Qt {
class Logger;
}

namespace Vok {

// Process-wide logger. Lines go to a dated log file under the user's data folder
// ("logs/<application>_<yyyyMMdd>.log") and to stderr from the stderr level up
// (debug unless LUMADOCK_LOG_STDERR names another level or "off"). Control characters and
// invisible format characters in a text are written as escapes ("\n", "\x1b", "\u202e",
// ...), so every text is one line that reads as it is; sinks get the text as the log has
// it.
class VOKLOG_EXPORT VokLogManage
{
public:
    static VokLogManage* instance();

    void debug(const QString& text);
    void info(const QString& text);
    void warn(const QString& text);
    void error(const QString& text);

    // One logger per module number, owned by this object.
    Log4Qt::Logger* moduleLogger(int module);

    void write(LogLevel level, int module, const QString& text);

    // A value from outside for a log line: long ones are cut, with their length told.
    static QString cut(const QString& value, int maxLength = 256);

    void addSink(VokLogSink* sink);
    void removeSink(VokLogSink* sink);

    // Folder of the log file; the default is the user's data folder plus "logs".
    void setLogFolder(const QString& folder);
    QString logFilePath() const;

    VokLogManage(const VokLogManage&) = delete;
    VokLogManage& operator=(const VokLogManage&) = delete;

private:
    VokLogManage();
    ~VokLogManage();
    static QString filePathFor(QString folder);
    void openFileLocked();
    void writeFileLocked(const QByteArray& line);

    // A std::mutex, which the thread sanitizer can follow (QMutex locks inside Qt).
    mutable std::mutex m_mutex;
    QHash<int, Log4Qt::Logger*> m_loggers;
    QVector<VokLogSink*> m_sinks;
    QString m_folder;
    QFile m_file;
    bool m_fileTried = false;
    int m_stderrLevel = 0;
};

} // namespace Vok
