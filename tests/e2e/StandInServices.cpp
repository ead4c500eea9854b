#include "StandInServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

StandInServices::StandInServices(const QString& folder)
    : m_folder(folder)
{
}

StandInServices::~StandInServices()
{
    stop();
}

bool StandInServices::start(QString* error)
{
    // Every start appends to the one request log.
    m_process.setStandardErrorFile(QDir(m_folder).filePath("services.log"), QIODevice::Append);
    m_process.start(QCoreApplication::applicationDirPath() + "/lumadock-services",
                    {"--port", QString::number(m_port), "--seed", QFINDTESTDATA("seed.json")});
    if (!m_process.waitForStarted()) {
        *error = "lumadock-services did not start: " + m_process.errorString();
        return false;
    }
    const QRegularExpression listening("^listening on 127\\.0\\.0\\.1:(\\d+)$");
    const QDeadlineTimer deadline(30000);
    quint16 port = 0;
    while (port == 0 && !deadline.hasExpired()) {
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
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

QStringList StandInServices::requests(const QString& path) const
{
    QFile log(QDir(m_folder).filePath("services.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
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
    static const QRegularExpression code(" code=(\\S+)");
    return code.match(lines.last()).captured(1);
}
