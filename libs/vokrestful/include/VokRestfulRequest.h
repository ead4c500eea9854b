#pragma once

#include "vokrestful_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QUrl>
#include <QVariant>

namespace Vok {

// One HTTP request: what to send, how long to wait for it, the caller's tags and, once
// sent, the reply. A dispatcher (Vok::VokRestful) numbers and sends it. Replies are
// asked uncompressed, and one longer than kMaxReplyBytes is cut off as soon as its
// announced length or the bytes received pass the limit: the request then ends with
// kReplyTooLargeError. GUI thread (the thread that sends it).
class VOKRESTFUL_EXPORT VokRestfulRequest : public QObject
{
    Q_OBJECT
public:
    // Every reply the services give is a few kilobytes of JSON.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    // Bytes read from the connection at a time: a reply cut off has held at most
    // kMaxReplyBytes + kReadBytes of its body.
    static constexpr qint64 kReadBytes = 64 * 1024;
    // "Invalid or unexpected response".
    static constexpr QNetworkReply::NetworkError kReplyTooLargeError =
        QNetworkReply::ProtocolFailure;

    enum eRestfulType {
        eRestfulType_Http = 0,
        // Kept for callers that ask for it; the peer is verified like any other HTTPS request.
        eRestfulType_Https = 1,
    };
    Q_ENUM(eRestfulType)

    enum eRestfulDataRole {
        eRestfulDataRole_Type = 2, // the caller's kind of request
    };

    VokRestfulRequest(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                      QByteArray body, eRestfulType type, QObject* parent = nullptr);
    VokRestfulRequest(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                      eRestfulType type, QObject* parent = nullptr);
    VokRestfulRequest(const QNetworkRequest& request, eRestfulType type, QObject* parent = nullptr);
    VokRestfulRequest(const QUrl& url, QNetworkAccessManager::Operation operation, QByteArray body,
                      eRestfulType type, QObject* parent = nullptr);
    explicit VokRestfulRequest(eRestfulType type, QObject* parent = nullptr);

    int getId() const;
    void setId(int id);
    QNetworkAccessManager::Operation operatorType() const;
    void setOperatorType(QNetworkAccessManager::Operation operation);
    int timeout() const;
    void setTimeout(int ms);
    eRestfulType restfulType() const;
    void setRestfulType(eRestfulType type);
    QDateTime sendDt() const;
    // Milliseconds since send() on a monotonic clock; -1 before.
    qint64 elapsedSinceSend() const;
    QNetworkReply* replayPtr() const;
    bool isFinished() const;

    // CA certificates trusted for this request besides the system's.
    void setCaCertificates(const QList<QSslCertificate>& certificates);
    QList<QSslCertificate> caCertificates() const;

    // The network request to send: for HTTPS it carries a configuration that verifies
    // the peer against the system CA store plus caCertificates().
    virtual QNetworkRequest request();
    virtual QByteArray byteArray();

    QVariant data(eRestfulDataRole role) const;
    void setData(eRestfulDataRole role, const QVariant& value);

    // Sends with the given manager; false when the operation is not one that can be
    // sent (head, get, put, post, delete).
    bool send(QNetworkAccessManager* manager);
    void toAbort();

    static bool isSendable(QNetworkAccessManager::Operation operation);

signals:
    void signal_timeout(Vok::VokRestfulRequest* request);
    void signal_finished();
    void signal_error(QNetworkReply::NetworkError code);
    void signal_sslErrors(const QList<QSslError>& errors);

private slots:
    // Cuts the reply off once it has received, or announced, more than the limit.
    void slot_updateDataReadProgress(qint64 received, qint64 total);

private:
    void slot_replyError(QNetworkReply::NetworkError code);
    void cutOffPastTheLimit(qint64 received, qint64 announced);

    int m_iId = 0;
    QNetworkAccessManager::Operation m_operation;
    QDateTime m_sendDt;
    int m_iTimeout;
    eRestfulType m_restfulType;
    QNetworkRequest m_request;
    QByteArray m_body;
    QNetworkReply* m_reply = nullptr;
    QMap<int, QVariant> m_data;
    QElapsedTimer m_sendClock;
    QList<QSslCertificate> m_caCertificates;
    bool m_cutOff = false;
};

} // namespace Vok
