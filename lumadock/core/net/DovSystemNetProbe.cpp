/*
 * Answers the probe's four questions with blocking system calls: a host-name lookup, a TCP
 * connect, a run of the system ping program and a scan of the interface flags. Each call waits in
 * the calling thread until it has its answer or its time runs out, and no state is kept between
 * calls.
 */
#include "net/DovSystemNetProbe.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpSocket>

bool DovSystemNetProbe::resolves(const QString& host)
{
    // A name counts as resolving when the lookup yields at least one address; a failed lookup
    // yields none.
    return !QHostInfo::fromName(host).addresses().isEmpty();
}

bool DovSystemNetProbe::connects(const QString& host, quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.abort();
    socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    const bool connected = socket.waitForConnected(timeoutMs);
    // The connection is dropped at once, whether or not it was made, so the probe only tests that
    // the port accepts and never sends anything.
    socket.abort();
    return connected;
}

bool DovSystemNetProbe::answersPing(const QString& host, int timeoutMs)
{
    QProcess ping;
    ping.start(QStringLiteral("ping"),
               {QStringLiteral("-c"), QStringLiteral("4"), QStringLiteral("--"), host});
    if (!ping.waitForFinished(timeoutMs)) {
        // On timeout the process is killed and then reaped before returning, so no ping is left
        // running behind the answer.
        ping.kill();
        ping.waitForFinished();
        return false;
    }
    return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

bool DovSystemNetProbe::isOnline()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}
