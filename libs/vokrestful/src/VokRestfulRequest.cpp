/*
 * Wraps one REST call: a QNetworkRequest, its operation, an optional body, a role-keyed map of
 * caller data, and a type that decides whether TLS settings are applied. send() builds the final
 * request, starts it on the given manager, logs it with secrets redacted and wires the reply's
 * signals to this object. While the reply arrives, its announced length, its unread bytes and its
 * progress are each checked against kMaxReplyBytes. Past that limit the reply is aborted and its
 * error is reported as kReplyTooLargeError. send() refuses any operation outside the five sendable
 * ones.
 */
#include "VokRestfulRequest.h"

#include "VokLogManage.h"
#include "VokLogRedact.h"

#include <QSslConfiguration>

namespace Vok {

namespace {

// Default time-outs in milliseconds: only the constructor taking a QNetworkRequest and a body uses
// the short one, and every other constructor uses the longer one.
const int kShortTimeoutMs = 1000;
const int kTimeoutMs = 3000;

// The system's store is read once: reading it takes long, far too long for every request.
const QList<QSslCertificate>& systemCaCertificates()
{
    // A function-local static, filled on the first call in a thread-safe way and kept for the life
    // of the program.
    static const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    return certificates;
}

} // namespace

VokRestfulRequest::VokRestfulRequest(const QNetworkRequest& request,
                                     QNetworkAccessManager::Operation operation, QByteArray body,
                                     eRestfulType type, QObject* parent)
    : QObject(parent)
    , m_operation(operation)
    , m_iTimeout(kShortTimeoutMs)
    , m_restfulType(type)
    , m_request(request)
    , m_body(std::move(body))
{
}

VokRestfulRequest::VokRestfulRequest(const QNetworkRequest& request,
                                     QNetworkAccessManager::Operation operation, eRestfulType type,
                                     QObject* parent)
    : QObject(parent)
    , m_operation(operation)
    , m_iTimeout(kTimeoutMs)
    , m_restfulType(type)
    , m_request(request)
{
}

// CustomOperation cannot be sent, so setOperatorType must choose a sendable operation before
// send() will start anything.
VokRestfulRequest::VokRestfulRequest(const QNetworkRequest& request, eRestfulType type,
                                     QObject* parent)
    : VokRestfulRequest(request, QNetworkAccessManager::CustomOperation, type, parent)
{
}

VokRestfulRequest::VokRestfulRequest(const QUrl& url, QNetworkAccessManager::Operation operation,
                                     QByteArray body, eRestfulType type, QObject* parent)
    : VokRestfulRequest(QNetworkRequest(url), operation, type, parent)
{
    // Because this delegates to the body-less constructor, it gets the longer 3000 ms time-out.
    m_body = std::move(body);
}

VokRestfulRequest::VokRestfulRequest(eRestfulType type, QObject* parent)
    : VokRestfulRequest(QNetworkRequest(), QNetworkAccessManager::CustomOperation, type, parent)
{
}

int VokRestfulRequest::getId() const
{
    return m_iId;
}
void VokRestfulRequest::setId(int id)
{
    m_iId = id;
}

QNetworkAccessManager::Operation VokRestfulRequest::operatorType() const
{
    return m_operation;
}
void VokRestfulRequest::setOperatorType(QNetworkAccessManager::Operation operation)
{
    m_operation = operation;
}

int VokRestfulRequest::timeout() const
{
    return m_iTimeout;
}
void VokRestfulRequest::setTimeout(int ms)
{
    m_iTimeout = ms;
}

VokRestfulRequest::eRestfulType VokRestfulRequest::restfulType() const
{
    return m_restfulType;
}
void VokRestfulRequest::setRestfulType(eRestfulType type)
{
    m_restfulType = type;
}

QDateTime VokRestfulRequest::sendDt() const
{
    return m_sendDt;
}

qint64 VokRestfulRequest::elapsedSinceSend() const
{
    // Returns -1 until send() has started the clock, then the milliseconds elapsed since.
    return m_sendClock.isValid() ? m_sendClock.elapsed() : -1;
}

QNetworkReply* VokRestfulRequest::replayPtr() const
{
    return m_reply;
}

bool VokRestfulRequest::isFinished() const
{
    return m_reply && m_reply->isFinished();
}

void VokRestfulRequest::setCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_caCertificates = certificates;
}

QList<QSslCertificate> VokRestfulRequest::caCertificates() const
{
    return m_caCertificates;
}

QNetworkRequest VokRestfulRequest::request()
{
    // TLS settings are applied to an Https request, or to any request that was given extra CAs.
    if (m_restfulType == eRestfulType_Https || !m_caCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The configuration starts from the application's default, but the peer is always verified
        // whatever that default says.
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setProtocol(QSsl::SecureProtocols);
        if (!m_caCertificates.isEmpty())
            ssl.setCaCertificates(systemCaCertificates() + m_caCertificates);
        // In this branch the configuration is rebuilt on every call, replacing any SSL
        // configuration the caller set on m_request.
        m_request.setSslConfiguration(ssl);
    }
    return m_request;
}

QByteArray VokRestfulRequest::byteArray()
{
    return m_body;
}

QVariant VokRestfulRequest::data(eRestfulDataRole role) const
{
    // Returns an invalid QVariant for a role that was never set; calling setData again on the same
    // role replaces its value.
    return m_data.value(int(role));
}

void VokRestfulRequest::setData(eRestfulDataRole role, const QVariant& value)
{
    m_data.insert(int(role), value);
}

bool VokRestfulRequest::isSendable(QNetworkAccessManager::Operation operation)
{
    // Only the five operations that send() can start return true; CustomOperation and any other
    // operation is refused.
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
    case QNetworkAccessManager::GetOperation:
    case QNetworkAccessManager::PutOperation:
    case QNetworkAccessManager::PostOperation:
    case QNetworkAccessManager::DeleteOperation:
        return true;
    default:
        return false;
    }
}

bool VokRestfulRequest::send(QNetworkAccessManager* manager)
{
    // With no manager, or with an operation outside the five, nothing is sent and the call returns
    // false.
    if (!manager || !isSendable(m_operation))
        return false;
    // The time-out counts from the request leaving, after its configuration is made.
    QNetworkRequest networkRequest = request();
    // Replies come as sent: a compressed one would be inflated whole, past any limit.
    if (!networkRequest.hasRawHeader("Accept-Encoding"))
        networkRequest.setRawHeader("Accept-Encoding", "identity");
    // m_sendDt records the wall-clock send time, and m_sendClock measures the elapsed time for
    // elapsedSinceSend.
    m_sendDt = QDateTime::currentDateTime();
    m_sendClock.start();
    switch (m_operation) {
    case QNetworkAccessManager::HeadOperation:
        m_reply = manager->head(networkRequest);
        break;
    case QNetworkAccessManager::GetOperation:
        m_reply = manager->get(networkRequest);
        break;
    case QNetworkAccessManager::PutOperation:
        m_reply = manager->put(networkRequest, byteArray());
        break;
    case QNetworkAccessManager::PostOperation:
        m_reply = manager->post(networkRequest, byteArray());
        break;
    default:
        m_reply = manager->deleteResource(networkRequest);
        break;
    }
    // Secrets in the user info, the query or the body never reach the log in clear. The
    // URL stays encoded, so a blank inside a secret value cannot end its redaction early.
    const QByteArray body = byteArray();
    // Only the password is removed here; the user name, the query and the body are left to
    // VokLogRedact.
    const QByteArray url = networkRequest.url().toEncoded(QUrl::RemovePassword);
    // Built in one pass: the redacted texts may hold "%1"-like escapes of their own.
    VokLogManage::instance()->info(QStringLiteral("VokRestfulRequest::send ")
                                   + VokLogRedact::redact(url) + QLatin1Char('?')
                                   + VokLogRedact::redact(body) + QStringLiteral(" (")
                                   + QString::number(body.size()) + QStringLiteral(" bytes)"));

    // The announced Content-Length is checked as soon as the head is in, before any body byte is
    // read; an absent length is passed as -1.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        cutOffPastTheLimit(0, announced.isValid() ? announced.toLongLong() : -1);
    });
    // Every piece of the body is told as it arrives, before the next is read.
    connect(m_reply, &QNetworkReply::readyRead, this,
            [this] { cutOffPastTheLimit(m_reply->bytesAvailable(), -1); });
    // Progress checks the total received against the limit, and any announced total as well.
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            &VokRestfulRequest::slot_updateDataReadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &VokRestfulRequest::signal_finished);
    // Errors pass through slot_replyError, which reports kReplyTooLargeError in their place after
    // a cut-off.
    connect(m_reply, &QNetworkReply::errorOccurred, this, &VokRestfulRequest::slot_replyError);
    connect(m_reply, &QNetworkReply::sslErrors, this, &VokRestfulRequest::signal_sslErrors);
    return true;
}

void VokRestfulRequest::slot_updateDataReadProgress(qint64 received, qint64 total)
{
    cutOffPastTheLimit(received, total);
}

void VokRestfulRequest::cutOffPastTheLimit(qint64 received, qint64 announced)
{
    // A HEAD reply announces the length of a body it does not carry.
    if (m_operation == QNetworkAccessManager::HeadOperation)
        announced = -1;
    // Only the first crossing acts, because m_cutOff keeps the warning and the abort to a single
    // time; a value of -1 never passes the limit.
    if (m_cutOff || !m_reply || (received <= kMaxReplyBytes && announced <= kMaxReplyBytes))
        return;
    // This is set before abort(), so an abort that emits errorOccurred at once, as
    // VokRestfulReply's does, finds it already set.
    m_cutOff = true;
    VokLogManage::instance()->warn(
        QStringLiteral("VokRestfulRequest reply cut off past %1 bytes (%2 announced, %3 "
                       "received): %4")
            .arg(kMaxReplyBytes)
            .arg(announced)
            .arg(received)
            .arg(m_reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
    m_reply->abort();
}

void VokRestfulRequest::slot_replyError(QNetworkReply::NetworkError code)
{
    // A reply cut off for its size reports kReplyTooLargeError instead of the cancel error its
    // abort() produced.
    emit signal_error(m_cutOff ? kReplyTooLargeError : code);
}

void VokRestfulRequest::toAbort()
{
    if (m_reply)
        m_reply->abort();
}

} // namespace Vok
