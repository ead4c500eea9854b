#include "VokLogManage.h"

#include "Log4Qt/Logger.h"
#include "VokPrivateFiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace Vok {

namespace {

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Error:
        return "ERROR";
    }
    return "?";
}

int stderrLevelFromEnvironment()
{
    const QByteArray value = qgetenv("LUMADOCK_LOG_STDERR").toLower();
    if (value == "off")
        return 99;
    if (value == "info")
        return int(LogLevel::Info);
    if (value == "warn")
        return int(LogLevel::Warn);
    if (value == "error")
        return int(LogLevel::Error);
    return int(LogLevel::Debug);
}

// Control characters written as escapes (\n, \r, \t, \xHH, \uHHHH, \UHHHHHHHH), so no text
// can end a line early, start a forged one or drive the terminal that shows stderr. Format
// characters (the invisible ones: zero-width spaces, bidirectional overrides and isolates,
// byte order marks) are escaped too: they would make a line read otherwise than it is.
bool isControl(uint code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029
           || QChar::category(code) == QChar::Other_Format;
}

QString escape(uint code)
{
    if (code == '\n')
        return QStringLiteral("\\n");
    if (code == '\r')
        return QStringLiteral("\\r");
    if (code == '\t')
        return QStringLiteral("\\t");
    if (code < 0x100)
        return QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    if (code < 0x10000)
        return QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0'));
}

QString escapedControls(const QString& text)
{
    QString out;
    int copied = 0;
    for (int i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        const int next = i + (pair ? 2 : 1);
        if (isControl(code)) {
            out += text.midRef(copied, i - copied);
            out += escape(code);
            copied = next;
        }
        i = next;
    }
    if (copied == 0)
        return text;
    out += text.midRef(copied);
    return out;
}

} // namespace

QString VokLogManage::cut(const QString& value, int maxLength)
{
    if (value.size() <= maxLength)
        return value;
    return value.left(maxLength) + QStringLiteral("...(%1 characters)").arg(value.size());
}

VokLogManage* VokLogManage::instance()
{
    // Lives until the process ends: loggers may be used from static destructors.
    static VokLogManage* manage = new VokLogManage;
    return manage;
}

VokLogManage::VokLogManage()
    : m_stderrLevel(stderrLevelFromEnvironment())
{
}

VokLogManage::~VokLogManage()
{
    qDeleteAll(m_loggers);
}

void VokLogManage::debug(const QString& text)
{
    write(LogLevel::Debug, 0, text);
}
void VokLogManage::info(const QString& text)
{
    write(LogLevel::Info, 0, text);
}
void VokLogManage::warn(const QString& text)
{
    write(LogLevel::Warn, 0, text);
}
void VokLogManage::error(const QString& text)
{
    write(LogLevel::Error, 0, text);
}

Log4Qt::Logger* VokLogManage::moduleLogger(int module)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Log4Qt::Logger*& logger = m_loggers[module];
    if (!logger)
        logger = new Log4Qt::Logger(module);
    return logger;
}

void VokLogManage::addSink(VokLogSink* sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sink && !m_sinks.contains(sink))
        m_sinks.append(sink);
}

void VokLogManage::removeSink(VokLogSink* sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinks.removeAll(sink);
}

void VokLogManage::setLogFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
    m_file.close();
    m_fileTried = false;
}

QString VokLogManage::logFilePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return filePathFor(m_folder);
}

QString VokLogManage::filePathFor(QString folder)
{
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                 + QStringLiteral("/logs");
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("lumadock");
    return folder + QLatin1Char('/') + app + QLatin1Char('_')
           + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

// The log holds personal data: its folder and file are the user's alone. A file that is
// no regular file (a FIFO would block every writer) is not opened.
void VokLogManage::openFileLocked()
{
    m_fileTried = true;
    const QString path = filePathFor(m_folder);
    m_file.setFileName(path);
    if (!VokPrivateFiles::makeFolder(QFileInfo(path).absolutePath())
        || !VokPrivateFiles::restrictFile(path)
        || !m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "log: cannot open %s; no log file is written\n", qPrintable(path));
}

// A file that takes no more lines (disk full, file made read-only, a FIFO put in its
// place) is told once and written no more: the program goes on without it.
void VokLogManage::writeFileLocked(const QByteArray& line)
{
    if (!m_file.isOpen())
        return;
    // A file removed or replaced since it was opened would take the lines unseen: they go
    // where the path leads now, if that is a regular file.
    if (!VokPrivateFiles::isFileAt(m_file.handle(), m_file.fileName())) {
        m_file.close();
        openFileLocked();
        if (!m_file.isOpen())
            return;
    }
    if (m_file.write(line) == line.size() && m_file.flush())
        return;
    std::fprintf(stderr, "log: cannot write %s (%s); the log file gets no more lines\n",
                 qPrintable(m_file.fileName()), qPrintable(m_file.errorString()));
    m_file.close();
}

void VokLogManage::write(LogLevel level, int module, const QString& raw)
{
    const QString text = escapedControls(raw);
    const QString line = QStringLiteral("%1 [%2] [%3] %4")
                             .arg(QDateTime::currentDateTime().toString(
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                  QLatin1String(levelName(level)))
                             .arg(module)
                             .arg(text);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_fileTried)
        openFileLocked();
    writeFileLocked(line.toUtf8() + '\n');
    if (int(level) >= m_stderrLevel)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    for (VokLogSink* sink : qAsConst(m_sinks))
        sink->write(level, module, text);
}

} // namespace Vok
