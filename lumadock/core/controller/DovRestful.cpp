/*
 * Sends POST requests to the configured URL of each request type and reports each one's end
 * exactly once. request() writes the type into the dispatcher request's data and returns a
 * DovRequest holding the dispatcher's id. The four slots read both back. Each slot first passes
 * firstOutcome, which keeps ended ids in m_ended until the request object is destroyed, so only
 * the first of finished, time-out, network error or TLS error is reported. Every outcome is
 * emitted twice, first with the type alone and then with the request.
 */
#include "controller/DovRestful.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"

#include "VokLogManage.h"

#include <QNetworkRequest>
#include <QUrl>

namespace {

const int kDefaultTimeoutMs = 5000;

void logInfo(const QString& line)
{
    Vok::VokLogManage::instance()->info(line);
}

} // namespace

DovRestful::DovRestful(ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{
    // Registered by name so these types can be carried by queued signal connections and stored in
    // QVariant.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<Vok::VokRestfulRequest*>("Vok::VokRestfulRequest*");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    qRegisterMetaType<DovRequest>("DovRequest");
    connect(&m_restful, &Vok::VokRestful::signal_requestFinished, this,
            &DovRestful::slot_onRequestFinished);
    connect(&m_restful, &Vok::VokRestful::signal_timeout, this, &DovRestful::slot_onTimeout);
    connect(&m_restful, &Vok::VokRestful::signal_error, this, &DovRestful::slot_onRequestError);
    connect(&m_restful, &Vok::VokRestful::signal_sslErrors, this,
            &DovRestful::slot_onRequestSslError);
    // A file that is refused is logged; the service is then verified by the system's CAs.
    const QString caFile = m_config->restfulConfig()->caFile();
    if (!caFile.isEmpty())
        m_restful.addCaCertificateFile(caFile);
}

DovRequest DovRestful::request(RestfulConfig::eFuncType type, const QByteArray& body,
                               Vok::VokRestfulRequest::eRestfulType restfulType)
{
    // TolerantMode accepts a configured URL with stray characters instead of leaving it invalid.
    QNetworkRequest networkRequest(QUrl(m_config->restfulConfig()->url(type), QUrl::TolerantMode));
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QStringLiteral("application/x-www-form-urlencoded"));
    // Parented to this client; the finished slot hands it to deleteLater.
    auto* request = new Vok::VokRestfulRequest(networkRequest, QNetworkAccessManager::PostOperation,
                                               body, restfulType, this);
    // The configured time-out is read again for each request, so a change applies to the next
    // request sent. For example, 0 gives 5000 ms and 3000 gives 3000 ms.
    request->setTimeout(timeoutFor(m_config->privacyConfig()->restfulTimeout()));
    // Stored so the slots can recover the type with typeOf. A request without this data would read
    // as type 0.
    request->setData(Vok::VokRestfulRequest::eRestfulDataRole_Type, QVariant(int(type)));
    return DovRequest(type, m_restful.send(request));
}

QByteArray DovRestful::formBody(const FormItems& items)
{
    QByteArray body;
    for (const auto& item : items) {
        // The separator goes before every item but the first. For example, {{"a","x&y"},{"b","1"}}
        // gives "a=x%26y&b=1", and no items give an empty body.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}

int DovRestful::timeoutFor(int configured)
{
    return configured > 0 ? configured : kDefaultTimeoutMs;
}

RestfulConfig::eFuncType DovRestful::typeOf(Vok::VokRestfulRequest* request)
{
    return RestfulConfig::eFuncType(
        request->data(Vok::VokRestfulRequest::eRestfulDataRole_Type).toInt());
}

// The dispatcher numbers every request it sends.
DovRequest DovRestful::requestOf(Vok::VokRestfulRequest* request)
{
    return DovRequest(typeOf(request), request->getId());
}

void DovRestful::reportFailure(Vok::VokRestfulRequest* request)
{
    emit signal_restfulReplayError(typeOf(request));
    emit signal_requestFailed(requestOf(request));
}

bool DovRestful::firstOutcome(Vok::VokRestfulRequest* request)
{
    const int id = request->getId();
    // A second signal for an id already ended is swallowed here. This covers the abort's network
    // error after a time-out.
    if (m_ended.contains(id))
        return false;
    m_ended.insert(id);
    // The id is freed only when the request object goes. The connection is made once per id,
    // because later calls return before reaching it.
    connect(request, &QObject::destroyed, this, [this, id] { m_ended.remove(id); });
    return true;
}

void DovRestful::slot_onRequestFinished(Vok::VokRestfulRequest* request)
{
    const RestfulConfig::eFuncType type = typeOf(request);
    QNetworkReply* reply = request->replayPtr();
    // With no reply object, the body is empty and is judged by the parse below like any other
    // body.
    const QByteArray bytes = reply ? reply->readAll() : QByteArray();
    // The request is this client's now; it goes once the signal has been handled.
    request->deleteLater();
    if (!firstOutcome(request))
        return;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // A body that is not JSON counts as a failure, not as a reply, so the router never sees it as
    // an answer.
    if (parseError.error != QJsonParseError::NoError) {
        logInfo(QStringLiteral("onRequestFinished replayData is not jsonDocument"));
        reportFailure(request);
        return;
    }
    emit signal_restfulReplay(type, doc);
    emit signal_requestReplied(requestOf(request), doc);
}

void DovRestful::slot_onTimeout(Vok::VokRestfulRequest* request)
{
    if (!firstOutcome(request))
        return;
    const RestfulConfig::eFuncType type = typeOf(request);
    // Only the type's number is logged, not the body.
    logInfo(QStringLiteral("Restful timeout %1").arg(int(type)));
    emit signal_restfulReplayTimeOUt(type);
    emit signal_requestTimedOut(requestOf(request));
}

void DovRestful::slot_onRequestError(Vok::VokRestfulRequest* request,
                                     QNetworkReply::NetworkError code)
{
    if (!firstOutcome(request))
        return;
    logInfo(QStringLiteral("onRequestError networkError %1").arg(int(code)));
    reportFailure(request);
}

void DovRestful::slot_onRequestSslError(Vok::VokRestfulRequest* request, QList<QSslError> errors)
{
    if (!firstOutcome(request))
        return;
    QString line = QStringLiteral("onRequestError QSslError");
    // Every TLS error's text is appended to the one log line, separated by spaces.
    for (const QSslError& error : errors)
        line += QLatin1Char(' ') + error.errorString();
    logInfo(line);
    reportFailure(request);
}
