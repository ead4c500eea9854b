#include "VokSingleApp.h"

#include "VokLocalTrust.h"
#include "VokLogManage.h"
#include "VokReadQssFile.h"
#include "VokSingleAppReader.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QStandardPaths>

#include <cstring>

namespace {

constexpr int kConnectWaitMs = 5000;
constexpr int kWriteWaitMs = 30000;
// How long a later start has to deliver its whole message once connected.
constexpr int kReadWaitMs = 1000;
// A message holds one command line. No single argument the system passes on is longer
// than 128 KiB; a program's own commands and links are a few hundred bytes.
constexpr int kMaxMessageBytes = 128 * 1024;
constexpr int kSegmentSize = 1024;
constexpr int kPollIntervalMs = 1000;

void debugLine(const QString& text)
{
    Vok::VokLogManage::instance()->debug(text);
}

// What a log line may tell of a handed-over text: the option's name, or a link without
// its query; the values (accounts, passwords, screen names) stay out.
QString commandName(const QString& text)
{
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    const QString name = first.startsWith(QLatin1Char('-')) ? first
                                                            : first.section(QLatin1Char('?'), 0, 0);
    return Vok::VokLogManage::cut(name, 64);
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

// The socket lives in a folder of the user's own inside the user's runtime folder, or
// the temporary folder when there is none (another user may have taken the runtime
// folder's fallback): nobody else can listen in its place there. Empty, with the reason,
// when no such folder can be had.
QString VokSingleApp::userServerName(const QString& name, QString* problem)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = VokLocalTrust::privateFolder(
        base, QStringLiteral("%1-%2").arg(name).arg(VokLocalTrust::userId()), problem);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool VokSingleApp::verifyRunningState(const QString& name)
{
    QString problem;
    const QString serverName = userServerName(name, &problem);
    if (serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    debugLine(QStringLiteral("server name %1").arg(name));
    debugLine(QStringLiteral("waitTime : %1").arg(kConnectWaitMs));
    if (!socket.waitForConnected(kConnectWaitMs)) {
        debugLine(QStringLiteral("Can't connect to server , build a server"));
        debugLine(QStringLiteral("verifyRunningState socket error %1").arg(socket.errorString()));
        return false;
    }
    // The folder is the user's own; a server of another user there is none of this
    // program's instances and gets nothing.
    if (!VokLocalTrust::isSameUser(socket.socketDescriptor())) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: the server under %1 runs as another user; the "
                           "arguments stay here")
                .arg(serverName));
        return false;
    }
    debugLine(QStringLiteral("localSck connected!!!!"));
    const QStringList forwarded = arguments().mid(1);
    const QByteArray frame = VokSingleAppReader::frame(
        forwarded.isEmpty() ? QStringLiteral("\n") : forwarded.join(QLatin1Char(' ')),
        kMaxMessageBytes);
    if (frame.isEmpty()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: the arguments are longer than %1 bytes and were not "
                           "handed over")
                .arg(kMaxMessageBytes));
    } else {
        socket.write(frame);
        debugLine(QStringLiteral(" Connect server , program will quit "));
        socket.waitForBytesWritten(kWriteWaitMs);
    }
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

// Called only after no instance of the user answered under the name, so a socket that is
// still in the way was left by an instance that died: it is cleared and listening retried.
void VokSingleApp::startServer(const QString& name)
{
    if (m_pServer)
        return;
    QString problem;
    const QString serverName = userServerName(name, &problem);
    if (serverName.isEmpty()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: no private place for the instance socket (%1); this "
                           "instance runs on its own and later starts do not reach it")
                .arg(problem));
        return;
    }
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

// Each later start gets a reader of its own, so a slow or silent one holds nothing up.
void VokSingleApp::newLocalConnection()
{
    if (!m_pServer)
        return;
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        if (!VokLocalTrust::isSameUser(socket->socketDescriptor())) {
            Vok::VokLogManage::instance()->warn(
                QStringLiteral("VokSingleApp: a connection of another user was refused"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* reader = new VokSingleAppReader(socket, kMaxMessageBytes, kReadWaitMs, this);
        connect(reader, &VokSingleAppReader::signal_message, this, &VokSingleApp::takeMessage);
        connect(reader, &VokSingleAppReader::signal_dropped, this, [](const QString& reason) {
            Vok::VokLogManage::instance()->warn(
                QStringLiteral("VokSingleApp: a later start's message was dropped: %1")
                    .arg(reason));
        });
    }
}

void VokSingleApp::takeMessage(const QString& text)
{
    debugLine(QStringLiteral("The value is: %1").arg(commandName(text)));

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
