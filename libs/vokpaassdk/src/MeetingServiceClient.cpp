/*
 * Posts the meeting service's start and join requests and turns each finished request into a
 * Reply. The constructor relays the dispatcher's finished signal unchanged, but routes network and
 * TLS failures through networkFailed and tlsFailed, which log each one. m_sslFailedRequests links
 * the two: a request whose TLS failure was passed on has its following network error swallowed.
 * send builds the URL from the path table and tags the request with its kind. readReply reads that
 * tag back, deletes the request and maps the JSON reply onto an error or none.
 */
#include "MeetingServiceClient.h"

#include "Log4Qt/Logger.h"
#include "VokLogManage.h"
#include "VokPaasRestfulInfo.h"

#include <QJsonDocument>
#include <QNetworkRequest>

namespace VokPaas {

namespace {

// Module number given to moduleLogger, so the invalid-reply line is also written to that module's
// log.
const int kLogModule = 1;

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

} // namespace

MeetingServiceClient::MeetingServiceClient(VokPaasRestfulInfo* table, QObject* parent)
    : QObject(parent)
    , m_table(table)
{
    // The owner answers this signal by calling readReply, which deletes the request.
    connect(&m_restful, &Vok::VokRestful::signal_requestFinished, this,
            &MeetingServiceClient::signal_requestFinished);
    // Direct connections run the handlers while the dispatcher's signal is still under way, so the
    // request they read has not yet been deleted.
    connect(&m_restful, &Vok::VokRestful::signal_error, this, &MeetingServiceClient::networkFailed,
            Qt::DirectConnection);
    connect(&m_restful, &Vok::VokRestful::signal_sslErrors, this, &MeetingServiceClient::tlsFailed,
            Qt::DirectConnection);
}

void MeetingServiceClient::setRestfulConfig(const QString& path)
{
    // A table that fails to load leaves the CA setup from before untouched.
    if (!m_table->fromConfig(path))
        return;
    const QString caFile = m_table->caFile();
    // An empty CA entry adds no certificate.
    if (!caFile.isEmpty())
        m_restful.addCaCertificateFile(caFile);
}

bool MeetingServiceClient::send(VokPaasDataHelper::HelperType type, const VokPaasInfo& identity,
                                const MeetingInfo& meeting)
{
    // Every kind other than Start is posted to the JoinMeeting path.
    const QString url = m_table->url(
        VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
        VokPaasRestfulInfo::eModule_Conference,
        type == VokPaasDataHelper::eHelperType_Start ? VokPaasRestfulInfo::eFunction_StartMeeting
                                                     : VokPaasRestfulInfo::eFunction_JoinMeeting);
    QNetworkRequest networkRequest{QUrl(url)};
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QStringLiteral("application/x-www-form-urlencoded"));
    // Parented to this client, so a request the dispatcher accepts is still deleted with the
    // client if it never finishes.
    auto* request = new Vok::VokRestfulRequest(
        networkRequest, QNetworkAccessManager::PostOperation,
        VokPaasDataHelper::meetingBody(type, identity, meeting),
        Vok::VokRestfulRequest::eRestfulType_Http, this);
    request->setTimeout(m_table->timeoutMs());
    // The kind travels with the request so that readReply and networkFailed can tell start from
    // join.
    request->setData(Vok::VokRestfulRequest::eRestfulDataRole_Type, QVariant::fromValue(type));
    // A negative id means the dispatcher refused the request; it is deleted here so it does not
    // linger as a child.
    if (m_restful.send(request) < 0) {
        delete request;
        return false;
    }
    return true;
}

MeetingServiceClient::Reply MeetingServiceClient::readReply(Vok::VokRestfulRequest* request,
                                                            VokPaasInfo& identity,
                                                            MeetingInfo& meeting)
{
    // A request with no reply reads as an empty body, which fails to parse and is reported as
    // eMeetingError_ServerConnetError.
    QNetworkReply* reply = request->replayPtr();
    const QByteArray body = reply ? reply->readAll() : QByteArray();
    // The kind is read before the delete below, after which only body and result remain.
    Reply result{request->data(Vok::VokRestfulRequest::eRestfulDataRole_Type)
                     .value<VokPaasDataHelper::HelperType>(),
                 std::nullopt};
    delete request;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A body that is not JSON at all, such as an HTML error page, counts as a connection error,
    // not as a bad reply.
    if (parseError.error != QJsonParseError::NoError) {
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_ServerConnetError"));
        result.error = eMeetingError_ServerConnetError;
        return result;
    }
    QString code;
    switch (VokPaasDataHelper::parseMeetingReply(document, identity, meeting, &code)) {
    case VokPaasDataHelper::eParse_Illegal:
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_ServerReplyIllegal"));
        result.error = eMeetingError_ServerReplyIllegal;
        return result;
    // The reply's code is appended, e.g. "... ServerReplyInvalid 404", and the line goes to both
    // the general and the module log.
    case VokPaasDataHelper::eParse_Invalid: {
        const QString line =
            QStringLiteral(
                "MeetingObject::slot_onRequestFinished eMeetingError_ServerReplyInvalid ")
            + code;
        logger()->warn(line);
        logger()->moduleLogger(kLogModule)->warn(line);
        result.error = eMeetingError_ServerReplyInvalid;
        return result;
    }
    case VokPaasDataHelper::eParse_Success:
        break;
    }

    // A parsed reply whose relay list filtered down to nothing, e.g. ["", "  "], still fills
    // identity and meeting but is reported as RelayMCAddrIsEmpty.
    if (meeting.relaymcAddr().isEmpty()) {
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_RelayMCAddrIsEmpty"));
        result.error = eMeetingError_RelayMCAddrIsEmpty;
    }
    return result;
}

void MeetingServiceClient::networkFailed(Vok::VokRestfulRequest* request,
                                         QNetworkReply::NetworkError error)
{
    // A null request logs as type -1 and uses id 0 for the TLS lookup.
    const int id = request ? request->getId() : 0;
    const int type = request ? request->data(Vok::VokRestfulRequest::eRestfulDataRole_Type).toInt()
                             : -1;
    logger()->warn(
        QStringLiteral("paas onRequestError networkError %1 on %2").arg(int(error)).arg(type));
    // remove returns true only for a request whose TLS failure was already passed on; that entry
    // is cleared and its network error is not reported again.
    if (!m_sslFailedRequests.remove(id))
        emit signal_error(request, error);
}

void MeetingServiceClient::tlsFailed(Vok::VokRestfulRequest* request,
                                     const QList<QSslError>& errors)
{
    QString line = QStringLiteral("paas onRequestError QSslError");
    for (const QSslError& error : errors)
        line += QLatin1Char(' ') + error.errorString();
    logger()->warn(line);
    const int id = request ? request->getId() : 0;
    // A second TLS report for the same request is logged but not passed on.
    if (m_sslFailedRequests.contains(id))
        return;
    m_sslFailedRequests.insert(id);
    emit signal_sslErrors(request, errors);
}

} // namespace VokPaas
