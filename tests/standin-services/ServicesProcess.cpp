#include "ServicesProcess.h"

#include "TestHttpServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>

#include <memory>

#include <signal.h>

namespace {

// This is the time allowed for starting, ending, and each wait for a stdout line.
const int kWaitMs = 20000;

std::unique_ptr<httplib::Client> clientFor(int port, bool https,
                                           int waitMs = ServicesProcess::kAnswerWaitMs)
{
    auto client = std::make_unique<httplib::Client>(
        QStringLiteral("%1://127.0.0.1:%2")
            .arg(https ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(port)
            .toStdString());
    if (https)
        client->set_ca_cert_path(TestHttpServer::caCertificateFile().toStdString());
    // The timeout is set in whole seconds, so 1500 ms waits 1 s.
    client->set_read_timeout(waitMs / 1000, 0);
    return client;
}

// When no answer came, status stays 0 and failure holds httplib's error text. Otherwise status and
// body are copied, and a body that is not a JSON object leaves json empty.
ServicesProcess::Reply toReply(const httplib::Result& result)
{
    ServicesProcess::Reply reply;
    if (!result) {
        reply.failure = QString::fromStdString(httplib::to_string(result.error()));
        return reply;
    }
    reply.status = result->status;
    reply.body = QByteArray::fromStdString(result->body);
    reply.json = QJsonDocument::fromJson(reply.body).object();
    return reply;
}

} // namespace

ServicesProcess::ServicesProcess()
{
    m_process.setProgram(QStringLiteral(LUMADOCK_SERVICES_PROGRAM));
    // This is set before any start, so the log never fills the pipe.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")));
}

ServicesProcess::~ServicesProcess()
{
    // The process is killed and waited for so that it has ended before the members, the temporary
    // folder among them, are destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
}

// The wait restarts for each chunk of data, so a line arriving in pieces can take longer than
// timeoutMs in all. It returns false once a wait passes with no data.
bool ServicesProcess::readLine(int timeoutMs)
{
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(timeoutMs))
            return false;
    }
    m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    return true;
}

bool ServicesProcess::start(const QStringList& extraArguments)
{
    // HTTPS is chosen only when "--cert" is among the arguments.
    m_https = extraArguments.contains(QStringLiteral("--cert"));
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")}
                           + extraArguments);
    m_process.start();
    if (!m_process.waitForStarted(kWaitMs) || !readLine(kWaitMs))
        return false;
    static const QRegularExpression listening(
        QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
    // The first stored line exists because readLine succeeded. Any other text leaves the port 0,
    // so start returns false.
    const QRegularExpressionMatch match = listening.match(m_lines.first());
    m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
    return m_port > 0;
}

int ServicesProcess::runToEnd(const QStringList& arguments)
{
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForFinished(kWaitMs) || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    // The lines are read only after the program has ended; a timeout or crash returns -1 before
    // this.
    while (m_process.canReadLine())
        m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    return m_process.exitCode();
}

int ServicesProcess::terminate()
{
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(kWaitMs) || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

bool ServicesProcess::switchNetwork(const QString& expectedLine)
{
    ::kill(pid_t(m_process.processId()), SIGUSR2);
    // Lines before the expected one stay in m_lines for later searches.
    while (readLine(kWaitMs)) {
        if (m_lines.last() == expectedLine)
            return true;
    }
    return false;
}

QString ServicesProcess::errorOutput() const
{
    // This reads the whole log so far, on every call.
    QFile file(m_dir.filePath(QStringLiteral("stderr.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ServicesProcess::md5(const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// For example, {("a b", "1&2"), ("c", "")} gives "a%20b=1%262&c=". An empty list gives an empty
// body.
QByteArray ServicesProcess::encode(const Items& items)
{
    QByteArray body;
    for (const auto& item : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}

ServicesProcess::Reply ServicesProcess::post(const QString& path, const Items& items)
{
    return postRaw(path, encode(items));
}

ServicesProcess::Reply ServicesProcess::postRaw(const QString& path, const QByteArray& body,
                                                int waitMs)
{
    return toReply(
        clientFor(m_port, m_https, waitMs)
            ->Post(path.toStdString(), body.toStdString(), "application/x-www-form-urlencoded"));
}

ServicesProcess::Reply ServicesProcess::get(const QString& path)
{
    return toReply(clientFor(m_port, m_https)->Get(path.toStdString()));
}

QString ServicesProcess::waitForCode(const QString& phone)
{
    // For example, "verification code 5550100 0427" yields "0427" for phone "5550100".
    static const QRegularExpression codeLine(QStringLiteral("^verification code (\\S+) (\\d{4})$"));
    for (;;) {
        // m_codeLinesSeen persists across calls, so a consumed line, including one for another
        // phone, is never matched again.
        while (m_codeLinesSeen < m_lines.size()) {
            const QRegularExpressionMatch match = codeLine.match(m_lines.at(m_codeLinesSeen++));
            if (match.hasMatch() && match.captured(1) == phone)
                return match.captured(2);
        }
        if (!readLine(kWaitMs))
            return QString();
    }
}

bool ServicesProcess::waitForLine(const QString& text)
{
    // The scan starts at 0 on each call, so lines read earlier, even by other waits, count.
    int seen = 0;
    for (;;) {
        for (; seen < m_lines.size(); ++seen) {
            if (m_lines.at(seen).contains(text))
                return true;
        }
        if (!readLine(kWaitMs))
            return false;
    }
}
