#include "VokSingleApp.h"

#include "VokLocalTrust.h"
#include "VokLogManage.h"
#include "VokReadQssFile.h"
#include "VokSingleAppReader.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QStandardPaths>

#include <cstring>

namespace {

constexpr int kConnectWaitMs = 5000;
// How long a later start waits for the running instance to take its message.
constexpr int kAnswerWaitMs = 30000;
// How long a later start has to deliver its whole message once connected.
constexpr int kReadWaitMs = 1000;
// Connections read at the same time; the others wait in the server's queue, and past it
// in the system's, so a flood of connections holds a bounded number of files.
constexpr int kMaxReaders = 16;
// A start that meets an instance ending asks again.
constexpr int kHandOverRounds = 3;
// How long a start waits for another one to find an instance or start listening.
constexpr int kLockWaitMs = kConnectWaitMs + 1000;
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

    QString problem;
    const QString serverName = userServerName(name, &problem);
    if (serverName.isEmpty()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: no private place for the instance socket (%1); this "
                           "instance runs on its own and later starts do not reach it")
                .arg(problem));
        return;
    }
    // A start that meets an instance ending as it is spoken to asks again: the next time
    // no one answers, and it listens itself.
    bool settled = false;
    for (int round = 0; round < kHandOverRounds && !settled; ++round) {
        // One start at a time looks for an instance and, finding none, listens: two
        // starts at once never both listen.
        QLockFile choosing(serverName + QStringLiteral(".lock"));
        if (!choosing.tryLock(kLockWaitMs))
            debugLine(QStringLiteral("localsocket the start lock is held for long; going on"));
        QLocalSocket socket;
        if (!connectToInstance(socket, serverName)) {
            startServer(serverName);
            break;
        }
        choosing.unlock();
        const HandOver outcome = handOver(socket);
        m_bHandedOver = outcome == HandOver::Taken;
        m_bIsRunning = m_bHandedOver || outcome == HandOver::TooLong;
        settled = outcome != HandOver::Ended;
    }
    if (!settled && !m_pServer)
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: the running instance kept ending before it took the "
                           "arguments; this start runs on its own"));
    debugLine(QStringLiteral("localsocket m_bIsRunning:%1").arg(m_bIsRunning));
}

VokSingleApp::~VokSingleApp() = default;

bool VokSingleApp::isRunning() const
{
    return m_bIsRunning;
}

bool VokSingleApp::isHandedOver() const
{
    return m_bHandedOver;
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
    QLocalSocket socket;
    return !serverName.isEmpty() && connectToInstance(socket, serverName)
           && handOver(socket) == HandOver::Taken;
}

bool VokSingleApp::connectToInstance(QLocalSocket& socket, const QString& serverName)
{
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    debugLine(QStringLiteral("server name %1").arg(QFileInfo(serverName).fileName()));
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
        socket.abort();
        return false;
    }
    debugLine(QStringLiteral("localSck connected!!!!"));
    return true;
}

VokSingleApp::HandOver VokSingleApp::handOver(QLocalSocket& socket)
{
    const QStringList forwarded = arguments().mid(1);
    const QByteArray frame = VokSingleAppReader::frame(
        forwarded.isEmpty() ? QStringLiteral("\n") : forwarded.join(QLatin1Char(' ')),
        kMaxMessageBytes);
    if (frame.isEmpty()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokSingleApp: the arguments are longer than %1 bytes and were not "
                           "handed over")
                .arg(kMaxMessageBytes));
        return HandOver::TooLong;
    }
    socket.write(frame);
    debugLine(QStringLiteral(" Connect server , program will quit "));
    // The instance answers once it has taken the message. A connection closed without
    // the answer was an instance's that ended first.
    if (socket.waitForReadyRead(kAnswerWaitMs) || socket.bytesAvailable() > 0)
        return socket.read(1) == QByteArray(1, VokSingleAppReader::kTaken) ? HandOver::Taken
                                                                           : HandOver::Ended;
    if (socket.state() != QLocalSocket::ConnectedState) {
        debugLine(QStringLiteral("localsocket the instance ended before it took the arguments"));
        return HandOver::Ended;
    }
    Vok::VokLogManage::instance()->warn(
        QStringLiteral("VokSingleApp: the running instance did not take the arguments within "
                       "%1 ms; this start runs on its own")
            .arg(kAnswerWaitMs));
    return HandOver::Unanswered;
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

// Called by the start that holds the start lock, after no instance of the user answered
// under the name: a socket still in the way was left by an instance that died (or is
// another user's, in this user's folder), and is cleared.
void VokSingleApp::startServer(const QString& serverName)
{
    if (m_pServer)
        return;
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

// Each later start gets a reader of its own, so a slow or silent one holds nothing up;
// past the readers' cap, connections wait until a reader is done.
void VokSingleApp::newLocalConnection()
{
    if (!m_pServer)
        return;
    while (m_readers < kMaxReaders) {
        QLocalSocket* socket = m_pServer->nextPendingConnection();
        if (!socket)
            return;
        if (!VokLocalTrust::isSameUser(socket->socketDescriptor())) {
            Vok::VokLogManage::instance()->warn(
                QStringLiteral("VokSingleApp: a connection of another user was refused"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* reader = new VokSingleAppReader(socket, kMaxMessageBytes, kReadWaitMs, this);
        ++m_readers;
        connect(reader, &QObject::destroyed, this, [this] {
            --m_readers;
            newLocalConnection();
        });
        connect(reader, &VokSingleAppReader::signal_message, this,
                [this, reader](const QString& text) {
                    // An ending instance takes nothing more; unanswered, the sender
                    // starts by itself.
                    if (m_bQuitting)
                        return;
                    reader->answer();
                    takeMessage(text);
                });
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
        // Later starts find no one listening, and start by themselves.
        m_bQuitting = true;
        m_pServer->close();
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
