/*
 * Runs lumadock-services as a child process and works with it three ways: by reading the lines it
 * prints on standard output until a wanted one or a deadline (start, switchNetwork,
 * nextVerificationCode), by sending it POSIX signals (pause, resume, stop, switchNetwork), and by
 * scanning its request log file (requests, lastCode). The printed lines form one stream, so a line
 * read while one method waits is gone for the others. Each start passes m_port (zero before any
 * start) and keeps the port the services report.
 */
#include "StandInServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

#include <signal.h>

namespace {

// Limit on each wait for the services' answer: a switch line, a verification code or a posted
// form's reply.
const int kAnswerMs = 30000;

} // namespace

StandInServices::StandInServices(const QString& folder)
    : m_folder(folder)
{
}

StandInServices::~StandInServices()
{
    stop();
}

bool StandInServices::start(QString* error, const QStringList& options)
{
    // Every start appends to the one request log.
    m_process.setStandardErrorFile(QDir(m_folder).filePath("services.log"), QIODevice::Append);
    // The binary and seed.json are looked for beside the test executable.
    const QString folder = QCoreApplication::applicationDirPath();
    m_process.start(folder + "/lumadock-services",
                    QStringList{"--port", QString::number(m_port), "--seed", folder + "/seed.json"}
                        + options);
    if (!m_process.waitForStarted()) {
        *error = "lumadock-services did not start: " + m_process.errorString();
        return false;
    }
    const QRegularExpression listening("^listening on 127\\.0\\.0\\.1:(\\d+)$");
    const QDeadlineTimer deadline(30000);
    quint16 port = 0;
    while (port == 0 && !deadline.hasExpired()) {
        // Waits only when no whole line is buffered; a wait that fails or times out ends the loop
        // with port still 0.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (m_process.canReadLine()) {
            const QRegularExpressionMatch match = listening.match(
                QString::fromUtf8(m_process.readLine()).trimmed());
            if (match.hasMatch())
                port = quint16(match.captured(1).toUInt());
        }
    }
    if (port == 0) {
        *error = "lumadock-services did not say where it listens";
        return false;
    }
    m_port = port;
    return true;
}

void StandInServices::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Continued first, because a process stopped by SIGSTOP would not handle the terminate until
    // continued.
    resume();
    m_process.terminate();
    // Killed after 10 seconds without exit; the last wait reaps it.
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

void StandInServices::pause()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void StandInServices::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

bool StandInServices::takeOffline(QString* error)
{
    return switchNetwork(QStringLiteral("not listening"), error);
}

bool StandInServices::bringOnline(QString* error)
{
    return switchNetwork(QStringLiteral("listening on 127.0.0.1:%1").arg(m_port), error);
}

bool StandInServices::switchNetwork(const QString& expectedLine, QString* error)
{
    if (m_process.state() != QProcess::Running) {
        *error = "lumadock-services does not run";
        return false;
    }
    ::kill(pid_t(m_process.processId()), SIGUSR2);
    const QDeadlineTimer deadline(kAnswerMs);
    while (!deadline.hasExpired()) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (m_process.canReadLine()) {
            if (QString::fromUtf8(m_process.readLine()).trimmed() == expectedLine)
                return true;
        }
    }
    *error = "lumadock-services did not say \"" + expectedLine + "\"";
    return false;
}

QStringList StandInServices::requests(const QString& path) const
{
    QFile log(QDir(m_folder).filePath("services.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // The leading space and the trailing " status=" keep a longer path that contains this one,
    // such as "/x/dov/v1/user/login", from matching.
    const QString marker = ' ' + path + " status=";
    QStringList lines;
    for (const QString& line : QString::fromUtf8(log.readAll()).split('\n')) {
        if (line.contains(marker))
            lines.append(line);
    }
    return lines;
}

QString StandInServices::lastCode(const QString& path) const
{
    const QStringList lines = requests(path);
    if (lines.isEmpty())
        return QString();
    // Empty when the last line has no code= field.
    static const QRegularExpression code(" code=(\\S+)");
    return code.match(lines.last()).captured(1);
}

QString StandInServices::nextVerificationCode(const QString& phone)
{
    const QRegularExpression codeLine("^verification code (\\S+) (\\d+)$");
    const QDeadlineTimer deadline(kAnswerMs);
    while (!deadline.hasExpired()) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (m_process.canReadLine()) {
            const QRegularExpressionMatch match = codeLine.match(
                QString::fromUtf8(m_process.readLine()).trimmed());
            // Lines for other phones, and any other lines, are consumed here and lost to later
            // reads.
            if (match.hasMatch() && match.captured(1) == phone)
                return match.captured(2);
        }
    }
    return QString();
}

QJsonObject StandInServices::post(const QString& path, const QList<QPair<QString, QString>>& items)
{
    // Form-encoded: ("phone", "+1 2") becomes "phone=%2B1%202"; pairs are joined by '&'.
    QByteArray body;
    for (const auto& item : items)
        body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(item.first) + '='
                + QUrl::toPercentEncoding(item.second);
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkAccessManager network;
    // The reply is owned here and, declared after the local manager, is deleted before it.
    std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // Checking isFinished first avoids waiting for a signal already emitted; a timeout gives an
    // empty object, as does an answer that is not a JSON object.
    if (!reply->isFinished() && !finished.wait(kAnswerMs))
        return QJsonObject();
    return QJsonDocument::fromJson(reply->readAll()).object();
}
