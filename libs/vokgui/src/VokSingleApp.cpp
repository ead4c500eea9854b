#include "VokSingleApp.h"

#include "VokLogManage.h"
#include "VokReadQssFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTextStream>

#include <cstring>

namespace {

constexpr int kConnectWaitMs = 5000;
constexpr int kWriteWaitMs = 30000;
constexpr int kReadWaitMs = 1000;
constexpr int kSegmentSize = 1024;
constexpr int kPollIntervalMs = 1000;

void debugLine(const QString& text)
{
    Vok::VokLogManage::instance()->debug(text);
}

} // namespace

VokSingleApp::VokSingleApp(const QString& name, int& argc, char** argv)
    : QApplication(argc, argv)
{
    initVariable();
    debugLine(QStringLiteral("localsocket initVariable"));

    m_bIsRunning = verifyRunningState(name);
    debugLine(QStringLiteral("localsocket m_bIsRunning:%1").arg(m_bIsRunning));
    if (m_bIsRunning)
        return;
    startServer(name);
}

VokSingleApp::~VokSingleApp() = default;

bool VokSingleApp::isRunning() const
{
    return m_bIsRunning;
}

QString VokSingleApp::userServerName(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return name;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

bool VokSingleApp::verifyRunningState(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(userServerName(name), QIODevice::ReadWrite);
    debugLine(QStringLiteral("server name %1").arg(name));
    debugLine(QStringLiteral("waitTime : %1").arg(kConnectWaitMs));
    if (!socket.waitForConnected(kConnectWaitMs)) {
        debugLine(QStringLiteral("Can't connect to server , build a server"));
        debugLine(QStringLiteral("verifyRunningState socket error %1").arg(socket.errorString()));
        return false;
    }
    debugLine(QStringLiteral("localSck connected!!!!"));
    {
        QTextStream stream(&socket);
        stream.setCodec(QTextCodec::codecForLocale());
        const QStringList forwarded = arguments().mid(1);
        if (forwarded.isEmpty())
            stream << QString() << Qt::endl;
        else
            stream << forwarded.join(QLatin1Char(' '));
        stream.flush();
    }
    debugLine(QStringLiteral(" Connect server , program will quit "));
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
    return true;
}

QString VokSingleApp::readQssFiles(const QString& folder)
{
    VokReadQssFile reader;
    return reader.readAllQssFile(folder);
}

void VokSingleApp::receiveNewConnect(const QStringList& arguments)
{
    Q_UNUSED(arguments);
}

void VokSingleApp::initVariable()
{
    m_bIsRunning = false;
    m_pServer = nullptr;
}

// Called only after no instance answered under the name, so a socket that is still
// in the way was left by an instance that died: it is cleared and listening retried.
void VokSingleApp::startServer(const QString& name)
{
    if (m_pServer)
        return;
    const QString serverName = userServerName(name);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &VokSingleApp::newLocalConnection);
    bool listening = m_pServer->listen(serverName);
    if (!listening && m_pServer->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(serverName);
        listening = m_pServer->listen(serverName);
    }
    if (listening) {
        debugLine(QStringLiteral("fullServerName () %1").arg(m_pServer->fullServerName()));
    }
    debugLine(
        QStringLiteral("localSocket m_pServer->serverError():%1").arg(m_pServer->serverError()));
}

void VokSingleApp::newLocalConnection()
{
    if (!m_pServer)
        return;
    QLocalSocket* socket = m_pServer->nextPendingConnection();
    if (!socket)
        return;

    // Read what the peer sends until it hangs up, for at most the read wait.
    QByteArray bytes;
    const QDeadlineTimer deadline(kReadWaitMs);
    while (socket->state() == QLocalSocket::ConnectedState
           && socket->waitForReadyRead(int(deadline.remainingTime()))) {
        bytes += socket->readAll();
    }
    bytes += socket->readAll();
    delete socket;

    QTextStream stream(bytes);
    stream.setCodec(QTextCodec::codecForLocale());
    const QString text = stream.readAll();
    debugLine(QStringLiteral("The value is: %1").arg(text));

    QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 1
        && parts.first().compare(QLatin1String("forcequit"), Qt::CaseInsensitive) == 0) {
        debugLine(QStringLiteral(" Connect server , program will force quit! "));
        QCoreApplication::exit(0);
    }
    emit signal_new_connection(text);
    parts.prepend(QCoreApplication::applicationFilePath());
    receiveNewConnect(parts);
}

bool VokSingleApp::verifySharedMemory(const QString& name, int argc, char** argv)
{
    connect(&m_timer, &QTimer::timeout, this, &VokSingleApp::slot_timeout, Qt::UniqueConnection);
    delete m_pSharedMemory;
    m_pSharedMemory = new QSharedMemory(name, this);

    if (m_pSharedMemory->create(kSegmentSize, QSharedMemory::ReadWrite)) {
        m_pSharedMemory->lock();
        std::memset(m_pSharedMemory->data(), 0, size_t(m_pSharedMemory->size()));
        m_pSharedMemory->unlock();
        m_timer.start(kPollIntervalMs);
        return false;
    }
    if (!m_pSharedMemory->attach(QSharedMemory::ReadWrite))
        return true;

    QStringList words;
    for (int i = 0; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    QString text = words.join(QLatin1Char(','));
    // The reader stops at the first zero byte: keep one byte free for it, cutting
    // whole characters from the end.
    const int limit = m_pSharedMemory->size() - 1;
    text.truncate(limit);
    QByteArray bytes = text.toLocal8Bit();
    while (bytes.size() > limit) {
        text.chop(1);
        bytes = text.toLocal8Bit();
    }
    m_pSharedMemory->lock();
    char* segment = static_cast<char*>(m_pSharedMemory->data());
    std::memcpy(segment, bytes.constData(), size_t(bytes.size()));
    segment[bytes.size()] = '\0';
    m_pSharedMemory->unlock();
    m_pSharedMemory->detach();
    return true;
}

void VokSingleApp::slot_timeout()
{
    if (!m_pSharedMemory || !m_pSharedMemory->lock())
        return;
    char* segment = static_cast<char*>(m_pSharedMemory->data());
    const int size = m_pSharedMemory->size();
    const void* zero = std::memchr(segment, 0, size_t(size));
    const int length = zero ? int(static_cast<const char*>(zero) - segment) : size;
    const QString text = QString::fromUtf8(segment, length);
    std::memset(segment, 0, size_t(length));
    m_pSharedMemory->unlock();

    if (text.isEmpty())
        return;
    receiveNewConnect(text.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive));
}
