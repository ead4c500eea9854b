/*
 * Runs one HTTP/1.1 exchange over a socket the reply owns. The constructor queues connectToServer,
 * and sendRequest writes the head and body once the socket is connected or encrypted. readSocket
 * then feeds each arriving piece through readHead and readBody, and m_stage walks the body framing
 * (fixed length, chunked or until close), moving bytes from m_raw into m_body for readData. Most
 * endings go through end(), which sets m_ended, closes the socket and queues complete() to emit
 * errorOccurred and finished; abort() completes at once instead. After each emit the code checks
 * m_ended and a QPointer, because receivers may abort or delete the reply.
 */
#include "VokRestfulReply.h"

#include "VokRestfulRequest.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <cstring>

namespace Vok {

namespace {

// A reply's head, or a line of its chunked framing, longer than this is no HTTP reply.
const int kMaxHeadBytes = 64 * 1024;

// Any operation not listed, DeleteOperation included, is sent as DELETE.
QByteArray methodOf(QNetworkAccessManager::Operation operation)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    default:
        return "DELETE";
    }
}

// As Qt's own HTTP replies report a status of 400 or more.
QNetworkReply::NetworkError errorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    // Statuses not listed come here: 502 gives UnknownServerError and 429 gives
    // UnknownContentError.
    default:
        return status > 500 ? QNetworkReply::UnknownServerError
                            : QNetworkReply::UnknownContentError;
    }
}

QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError code)
{
    switch (code) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

} // namespace

VokRestfulReply::VokRestfulReply(QNetworkAccessManager::Operation operation,
                                 const QNetworkRequest& request, const QByteArray& body,
                                 QObject* parent)
    : QNetworkReply(parent)
    , m_requestBody(body)
{
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered, so QIODevice keeps no copy of its own and every read goes straight to readData
    // and m_body.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Started from the event loop, as Qt's replies are: whoever asked connects first.
    QMetaObject::invokeMethod(this, &VokRestfulReply::connectToServer, Qt::QueuedConnection);
}

void VokRestfulReply::connectToServer()
{
    // An abort() that ran before this queued call has already ended the reply, so no socket is
    // made.
    if (m_ended)
        return;
    const QUrl target = url();
    const bool https = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The URL's own port when it names one, otherwise 443 for https and 80 for http.
    const quint16 port = quint16(target.port(https ? 443 : 80));
    QSslSocket* tls = https ? new QSslSocket(this) : nullptr;
    m_socket = tls ? tls : new QTcpSocket(this);
    // Never more than one piece waits in the socket: the rest waits in the network.
    m_socket->setReadBufferSize(VokRestfulRequest::kReadBytes);
    connect(m_socket, &QAbstractSocket::readyRead, this, &VokRestfulReply::readSocket);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &VokRestfulReply::socketError);
    if (tls) {
        // Over TLS the request is written only once the handshake is done, not on connected.
        connect(tls, &QSslSocket::encrypted, this, &VokRestfulReply::sendRequest);
        connect(tls, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
                &QNetworkReply::sslErrors);
        tls->setSslConfiguration(request().sslConfiguration());
        tls->connectToHostEncrypted(target.host(), port);
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, &VokRestfulReply::sendRequest);
        m_socket->connectToHost(target.host(), port);
    }
}

void VokRestfulReply::sendRequest()
{
    const QUrl target = url();
    QByteArray path = target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority
                                       | QUrl::RemoveFragment);
    if (!path.startsWith('/'))
        path.prepend('/');
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    // A host that holds a colon is an IPv6 address, which the Host line writes in brackets: ::1
    // becomes [::1].
    if (host.contains(':'))
        host = '[' + host + ']';
    if (target.port() != -1)
        host += ':' + QByteArray::number(target.port());

    const QNetworkRequest& asked = request();
    QByteArray head = methodOf(operation()) + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const QByteArray& name : asked.rawHeaderList())
        head += name + ": " + asked.rawHeader(name) + "\r\n";
    if (!asked.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    // Only PUT and POST carry a body here, so only they announce its length, even an empty one
    // (Content-Length: 0).
    if (operation() == QNetworkAccessManager::PutOperation
        || operation() == QNetworkAccessManager::PostOperation)
        head += "Content-Length: " + QByteArray::number(m_requestBody.size()) + "\r\n";
    // Connection: close has the peer close after this one reply, which is how a body with neither
    // a length nor chunking ends.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head + m_requestBody);
}

void VokRestfulReply::readSocket()
{
    m_raw += m_socket->readAll();
    QPointer<VokRestfulReply> alive(this);
    if (m_stage == Stage::Head) {
        readHead();
        if (m_ended || m_stage == Stage::Head)
            return;
        emit metaDataChanged();
        // A receiver of metaDataChanged may have aborted the reply (m_ended) or deleted it (alive
        // is null); either way the read stops here.
        if (!alive || m_ended)
            return;
    }
    const qint64 before = m_received;
    readBody();
    if (m_ended)
        return;
    // readyRead and downloadProgress go out only when this read added body bytes; m_total stays -1
    // when there is no Content-Length.
    if (m_received > before) {
        emit readyRead();
        if (!alive || m_ended)
            return;
        emit downloadProgress(m_received, m_total);
        if (!alive || m_ended)
            return;
    }
    // Done is acted on only after both emits, so the reply finishes after its last piece has been
    // told.
    if (m_stage == Stage::Done)
        endWithStatus();
}

void VokRestfulReply::socketError(QAbstractSocket::SocketError code)
{
    if (code == QAbstractSocket::RemoteHostClosedError) {
        // What the peer sent before it closed comes first.
        if (m_socket->bytesAvailable() > 0) {
            QPointer<VokRestfulReply> alive(this);
            readSocket();
            if (!alive || m_ended)
                return;
        }
        // Only a body read until close may end at the close; a close in the middle of the head, a
        // length or a chunk is reported as RemoteHostClosedError.
        if (m_stage == Stage::UntilClose) {
            m_stage = Stage::Done;
            endWithStatus();
            return;
        }
    }
    end(errorOfSocket(code), m_socket->errorString());
}

void VokRestfulReply::readHead()
{
    // Interim (1xx) heads are passed over: the reply's own head follows them.
    while (m_stage == Stage::Head && !m_ended) {
        const int headEnd = m_raw.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            // With no blank line within kMaxHeadBytes the reply fails, so m_raw cannot grow
            // without bound while it waits. Body bytes after a complete head stay in m_raw for
            // readBody.
            if (m_raw.size() > kMaxHeadBytes)
                end(QNetworkReply::ProtocolFailure, QStringLiteral("The reply's head is too long"));
            return;
        }
        const QByteArray head = m_raw.left(headEnd);
        m_raw.remove(0, headEnd + 4);
        if (!takeHead(head))
            end(QNetworkReply::ProtocolFailure, QStringLiteral("The reply's head cannot be read"));
    }
}

bool VokRestfulReply::takeHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    const int space = statusLine.indexOf(' ');
    // The status line must start with HTTP/1. and hold a space; for HTTP/1.1 200 OK, rest is 200
    // OK.
    if (!statusLine.startsWith("HTTP/1.") || space < 0)
        return false;
    const QByteArray rest = statusLine.mid(space + 1);
    const QByteArray code = rest.left(3);
    bool numeric = false;
    const int status = code.toInt(&numeric);
    // The code must be exactly three digits, at least 100, followed by a space or by nothing: 200
    // OK and 200 pass, 20 and 2000 fail.
    if (!numeric || code.size() != 3 || status < 100 || (rest.size() > 3 && rest.at(3) != ' '))
        return false;
    // A 1xx head stores nothing and leaves the stage at Head, so the readHead loop goes on to the
    // next head.
    if (status < 200)
        return true;

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A repeated header is joined with a comma: X: a and then X: b give a, b.
        setRawHeader(name, hasRawHeader(name) ? rawHeader(name) + ", " + value : value);
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, rest.mid(4));

    // HEAD replies, 204 and 304 carry no body whatever their headers say, so they are Done at
    // once.
    if (operation() == QNetworkAccessManager::HeadOperation || status == 204 || status == 304) {
        m_stage = Stage::Done;
    } else if (rawHeader("Transfer-Encoding").toLower().contains("chunked")) {
        m_stage = Stage::ChunkSize;
    } else if (hasRawHeader("Content-Length")) {
        bool valid = false;
        m_total = rawHeader("Content-Length").toLongLong(&valid);
        // A Content-Length that is not a whole number, or is negative, makes the head unreadable;
        // 0 is Done at once.
        if (!valid || m_total < 0)
            return false;
        m_remaining = m_total;
        m_stage = m_total == 0 ? Stage::Done : Stage::Length;
    } else {
        // With neither chunking nor a length, the body runs until the peer closes, and socketError
        // turns that close into Done.
        m_stage = Stage::UntilClose;
    }
    return true;
}

void VokRestfulReply::readBody()
{
    QByteArray line;
    // Moves from stage to stage until a stage needs more bytes than m_raw holds, the body is Done,
    // or the reply has ended. For example, 5\r\nhello\r\n0\r\n\r\n passes through ChunkSize,
    // ChunkData, ChunkEnd, ChunkSize, Trailer and Done in one call.
    while (!m_ended) {
        switch (m_stage) {
        case Stage::Length:
        case Stage::ChunkData:
            // This takes what is there, up to what the length or chunk still owes: with 3 of 5
            // bytes in, 2 remain and the loop waits for more.
            takeBody(qMin(m_remaining, qint64(m_raw.size())));
            if (m_remaining > 0)
                return;
            m_stage = m_stage == Stage::Length ? Stage::Done : Stage::ChunkEnd;
            break;
        case Stage::UntilClose:
            takeBody(m_raw.size());
            return;
        case Stage::ChunkSize: {
            if (!takeLine(&line))
                return;
            // Extensions after a ';' are passed over.
            const QByteArray digits = line.split(';').first().trimmed();
            bool valid = false;
            // The size is hexadecimal, so 1a means 26 bytes; a size of 0 marks the last chunk,
            // after which the trailer follows.
            m_remaining = digits.toLongLong(&valid, 16);
            if (!valid || m_remaining < 0) {
                end(QNetworkReply::ProtocolFailure,
                    QStringLiteral("A chunk of the reply has no size"));
                return;
            }
            m_stage = m_remaining == 0 ? Stage::Trailer : Stage::ChunkData;
            break;
        }
        case Stage::ChunkEnd:
            // The CRLF after a chunk's data must arrive as an empty line; anything else means the
            // chunk held more data than its size line said.
            if (!takeLine(&line))
                return;
            if (!line.isEmpty()) {
                end(QNetworkReply::ProtocolFailure,
                    QStringLiteral("A chunk of the reply is longer than told"));
                return;
            }
            m_stage = Stage::ChunkSize;
            break;
        case Stage::Trailer:
            // Trailer fields are read and dropped, and the empty line that ends them ends the
            // body.
            if (!takeLine(&line))
                return;
            if (line.isEmpty())
                m_stage = Stage::Done;
            break;
        case Stage::Head:
        case Stage::Done:
            return;
        }
    }
}

bool VokRestfulReply::takeLine(QByteArray* line)
{
    const int lineEnd = m_raw.indexOf("\r\n");
    if (lineEnd < 0) {
        if (m_raw.size() > kMaxHeadBytes)
            end(QNetworkReply::ProtocolFailure, QStringLiteral("A line of the reply is too long"));
        return false;
    }
    *line = m_raw.left(lineEnd);
    m_raw.remove(0, lineEnd + 2);
    return true;
}

void VokRestfulReply::takeBody(qint64 bytes)
{
    m_body.append(m_raw.constData(), int(bytes));
    m_raw.remove(0, int(bytes));
    m_received += bytes;
    m_remaining -= bytes;
}

void VokRestfulReply::endWithStatus()
{
    const int status = attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400) {
        end(QNetworkReply::NoError, QString());
        return;
    }
    // A 404 Not Found, for example, gives ContentNotFoundError and a message naming the URL
    // without its user info or query.
    end(errorOfStatus(status),
        QStringLiteral("Error transferring %1 - server replied: %2")
            .arg(url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                 attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
}

// The error texts go to the log, never before the user: they are not translated.
void VokRestfulReply::end(QNetworkReply::NetworkError code, const QString& message)
{
    // The socket closes at once so nothing more is read, while finished comes later from the event
    // loop, after the current handler has returned.
    closeSocket();
    QMetaObject::invokeMethod(
        this, [this, code, message] { complete(code, message); }, Qt::QueuedConnection);
}

void VokRestfulReply::complete(QNetworkReply::NetworkError code, const QString& message)
{
    // Aborted since it ended.
    if (isFinished())
        return;
    // Finished is set before any signal, so a receiver that checks isFinished() or calls abort()
    // sees the reply as done.
    setFinished(true);
    if (code != QNetworkReply::NoError) {
        setError(code, message);
        QPointer<VokRestfulReply> alive(this);
        emit errorOccurred(code);
        if (!alive)
            return;
    }
    emit finished();
}

void VokRestfulReply::closeSocket()
{
    m_ended = true;
    if (!m_socket)
        return;
    // Every connection from the socket to the reply is dropped first, so no later readyRead or
    // error from the socket reaches the reply.
    m_socket->disconnect(this);
    m_socket->abort();
}

void VokRestfulReply::abort()
{
    if (isFinished())
        return;
    closeSocket();
    // Unlike end(), this completes at once: errorOccurred and finished are emitted before abort()
    // returns.
    complete(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 VokRestfulReply::bytesAvailable() const
{
    return m_body.size() + QNetworkReply::bytesAvailable();
}

bool VokRestfulReply::isSequential() const
{
    return true;
}

qint64 VokRestfulReply::readData(char* data, qint64 maxSize)
{
    if (m_body.isEmpty())
        return isFinished() ? -1 : 0;
    const int bytes = int(qMin(maxSize, qint64(m_body.size())));
    std::memcpy(data, m_body.constData(), size_t(bytes));
    m_body.remove(0, bytes);
    return bytes;
}

} // namespace Vok
