/*
 * Dispatches HTTP requests and watches them until they end. send numbers a request, wires its
 * signals here, adds the dispatcher's CA certificates, sends it and records it by id. A clean
 * finish is passed on and its entry dropped at once. Errors are only passed on. A 200 ms timer
 * sweeps the records: it drops deleted requests, reports and aborts late ones, and deletes
 * finished ones still recorded.
 */
#include "VokRestful.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"
#include "VokRestfulAccessManager.h"

#include <QFile>
#include <QFileInfo>
#include <QTimerEvent>

#include <atomic>

namespace Vok {

namespace {

const int kTickMs = 200;

// Shared by every dispatcher of the process.
std::atomic<int>& requestCounter()
{
    // The function-local static is initialised on first use. With the pre-increment in send, the
    // first id is 1.
    static std::atomic<int> counter{0};
    return counter;
}

} // namespace

VokRestful::VokRestful(QObject* parent)
    : QObject(parent)
    , m_iTimerId(startTimer(kTickMs, Qt::CoarseTimer))
{
}

// Requests still watched belong to their parents; only the watch ends here.
VokRestful::~VokRestful() = default;

void VokRestful::addCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_caCertificates += certificates;
}

bool VokRestful::addCaCertificateFile(const QString& path)
{
    VokLogManage* log = VokLogManage::instance();
    // Only a regular file is opened: a FIFO in its place would block the caller for ever.
    if (!VokPrivateFiles::isMissingOrRegular(path)) {
        log->warn(
            QStringLiteral("Vok::VokRestful CA file refused, it is no regular file: %1").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log->warn(QStringLiteral("Vok::VokRestful CA file refused, it cannot be read: %1 (%2)")
                      .arg(path, file.errorString()));
        return false;
    }
    const QByteArray pem = file.readAll();
    // The parser passes over a block it cannot read: every block must come back.
    const int blocks = pem.count("-----BEGIN CERTIFICATE-----");
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (blocks == 0 || certificates.size() != blocks) {
        log->warn(QStringLiteral("Vok::VokRestful CA file refused, it holds %1 certificate "
                                 "blocks of which %2 parse: %3")
                      .arg(blocks)
                      .arg(certificates.size())
                      .arg(path));
        return false;
    }
    addCaCertificates(certificates);
    log->info(QStringLiteral("Vok::VokRestful trusts %1 certificates of the CA file %2")
                  .arg(certificates.size())
                  .arg(path));
    return true;
}

int VokRestful::send(VokRestfulRequest* request)
{
    if (!request) {
        VokLogManage::instance()->debug(QStringLiteral(" File:%1 Fun:%2 Line:%3 , pRequest is NULL")
                                            .arg(QFileInfo(QStringLiteral(__FILE__)).fileName(),
                                                 QStringLiteral("Vok::VokRestful::send"))
                                            .arg(__LINE__));
        return -1;
    }
    // The check runs before an id is drawn, so a refused request uses no id and gets no
    // connections.
    if (!VokRestfulRequest::isSendable(request->operatorType())) {
        VokLogManage::instance()->warn(
            QStringLiteral("Vok::VokRestful::send refused: operation %1 cannot be sent")
                .arg(int(request->operatorType())));
        return -1;
    }

    request->setId(++requestCounter());
    // Direct connections run these slots inside the request's emit, so sender() is the request.
    connect(request, &VokRestfulRequest::signal_finished, this, &VokRestful::slot_finished,
            Qt::DirectConnection);
    connect(request, &VokRestfulRequest::signal_error, this, &VokRestful::slot_error,
            Qt::DirectConnection);
    connect(request, &VokRestfulRequest::signal_sslErrors, this, &VokRestful::slot_sslError,
            Qt::DirectConnection);

    // The dispatcher's certificates are appended to the request's own. Certificates added to the
    // dispatcher later never reach requests already sent.
    if (!m_caCertificates.isEmpty())
        request->setCaCertificates(request->caCertificates() + m_caCertificates);
    request->send(new VokRestfulAccessManager(request));

    if (!m_sendMap.contains(request->getId()))
        m_sendMap.insert(request->getId(), request);
    VokLogManage::instance()->info(
        QStringLiteral("VokRestful::processSendList count %1").arg(m_sendMap.size()));
    return request->getId();
}

void VokRestful::slot_finished()
{
    VokRestfulRequest* request = qobject_cast<VokRestfulRequest*>(sender());
    if (!request)
        return;
    QNetworkReply* reply = request->replayPtr();
    // A failed reply is not reported as finished. Its entry stays for the sweep.
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    // Reply bytes may hold secrets: only their count is logged.
    VokLogManage::instance()->info(
        QStringLiteral("VokRestful::slot_finished replay bytesAvailable %1")
            .arg(reply->bytesAvailable()));
    // The id is saved before the emit because the receiver deletes the request in its handler.
    const int id = request->getId();
    emit signal_requestFinished(request);
    m_sendMap.remove(id);
}

void VokRestful::slot_error(QNetworkReply::NetworkError code)
{
    if (VokRestfulRequest* request = qobject_cast<VokRestfulRequest*>(sender()))
        emit signal_error(request, code);
}

void VokRestful::slot_sslError(const QList<QSslError>& errors)
{
    if (VokRestfulRequest* request = qobject_cast<VokRestfulRequest*>(sender()))
        emit signal_sslErrors(request, errors);
}

void VokRestful::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iTimerId) {
        QObject::timerEvent(event);
        return;
    }
    // The map is passed by value, so the sweep walks a snapshot while it removes entries from
    // m_sendMap.
    timeoutProcess(m_sendMap);
}

void VokRestful::timeoutProcess(SendMap sendMap)
{
    for (auto it = sendMap.cbegin(); it != sendMap.cend(); ++it) {
        VokRestfulRequest* request = it.value();
        if (!request) {
            // Deleted by its owner meanwhile.
            m_sendMap.remove(it.key());
            continue;
        }
        if (!request->isFinished()) {
            // The check runs once per tick. With a 5000 ms time-out, a request is reported at the
            // first tick after 5000 ms, so as late as about 5200 ms.
            if (request->elapsedSinceSend() > request->timeout()) {
                emit signal_timeout(request);
                // A receiver of signal_timeout may delete the request. The snapshot's QPointer
                // then reads null, and the abort is skipped.
                if (it.value())
                    request->toAbort();
            }
        } else {
            // Ended in an error or a time-out: the dispatcher releases it, read or not.
            m_sendMap.remove(it.key());
            // Deletion is deferred to the event loop rather than done during the sweep.
            request->deleteLater();
        }
    }
}

} // namespace Vok
