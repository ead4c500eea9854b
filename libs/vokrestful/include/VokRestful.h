#pragma once

#include "vokrestful_export.h"
#include "VokRestfulRequest.h"

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>

namespace Vok {

// Sends requests and reports by signal when each has finished, failed or run out of time.
//
// A request belongs to the dispatcher from send() until signal_requestFinished, after which
// the receiver deletes it. A request that ends in an error or a time-out stays the
// dispatcher's, which deletes it on a later tick; receivers never delete a request on
// signal_error, signal_timeout or signal_sslErrors. Request ids come from one counter
// shared by every dispatcher of the process; the first request sent gets id 1.
class VOKRESTFUL_EXPORT VokRestful : public QObject
{
    Q_OBJECT
public:
    explicit VokRestful(QObject* parent = nullptr);
    ~VokRestful() override;

    // Returns the request's new id, or -1 for a null request or one whose operation
    // cannot be sent (nothing is sent then and the caller keeps the request).
    int send(Vok::VokRestfulRequest* request);

    // CA certificates trusted for HTTPS besides the system's, for every later request.
    void addCaCertificates(const QList<QSslCertificate>& certificates);
    // The same for the PEM certificates of a file. A path that names no regular file, a
    // file that cannot be read, holds no certificate or a certificate that does not parse
    // is refused whole, at once, and logged as a warning; false then.
    bool addCaCertificateFile(const QString& path);

signals:
    void signal_requestFinished(Vok::VokRestfulRequest* request);
    void signal_timeout(Vok::VokRestfulRequest* request);
    void signal_error(Vok::VokRestfulRequest* request, QNetworkReply::NetworkError code);
    void signal_sslErrors(Vok::VokRestfulRequest* request, const QList<QSslError>& errors);

private slots:
    void slot_finished();
    void slot_error(QNetworkReply::NetworkError code);
    void slot_sslError(const QList<QSslError>& errors);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using SendMap = QMap<int, QPointer<VokRestfulRequest>>;

    // Runs over a copy: the sweep removes entries from m_sendMap as it goes.
    void timeoutProcess(SendMap sendMap);

    SendMap m_sendMap;
    QList<QSslCertificate> m_caCertificates;
    int m_iTimerId = 0;
};

} // namespace Vok
