#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovRequest.h"

#include "VokRestful.h"

#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

class ConfigManage;

// The account-and-screen service's client: posts form bodies to the URL of each request
// type and reports each outcome once, by one of three signals carrying the request type.
// The URL and the time-out are read from the configuration when each request is sent; the
// CA file the configuration names is trusted from construction on. GUI thread only.
class DovRestful : public QObject
{
    Q_OBJECT

public:
    using FormItems = QList<QPair<QString, QString>>;

    // config must outlive this object.
    explicit DovRestful(ConfigManage* config, QObject* parent = nullptr);

    // The request sent; its outcome is reported with it.
    DovRequest request(RestfulConfig::eFuncType type, const QByteArray& body,
                       Vok::VokRestfulRequest::eRestfulType restfulType =
                           Vok::VokRestfulRequest::eRestfulType_Http);

    // An application/x-www-form-urlencoded body: the items in their order, each value
    // percent-encoded as UTF-8, so that "&", "=" and the like in a value stay in it.
    static QByteArray formBody(const FormItems& items);

    // The time-out a request gets for a configured value: 5000 ms for 0 or less.
    static int timeoutFor(int configured);

signals:
    // Network or TLS failure, an HTTP error status, or a body that is not JSON.
    void signal_restfulReplayError(RestfulConfig::eFuncType type);
    void signal_restfulReplayTimeOUt(RestfulConfig::eFuncType type);
    void signal_restfulReplay(RestfulConfig::eFuncType type, QJsonDocument doc);
    // The same outcomes, each right after its signal above, with the request.
    void signal_requestFailed(DovRequest request);
    void signal_requestTimedOut(DovRequest request);
    void signal_requestReplied(DovRequest request, QJsonDocument doc);

private slots:
    void slot_onRequestFinished(Vok::VokRestfulRequest* request);
    void slot_onTimeout(Vok::VokRestfulRequest* request);
    void slot_onRequestError(Vok::VokRestfulRequest* request, QNetworkReply::NetworkError code);
    void slot_onRequestSslError(Vok::VokRestfulRequest* request, QList<QSslError> errors);

private:
    static RestfulConfig::eFuncType typeOf(Vok::VokRestfulRequest* request);
    static DovRequest requestOf(Vok::VokRestfulRequest* request);
    void reportFailure(Vok::VokRestfulRequest* request);
    // True the first time a request ends; a time-out is followed by the abort's network
    // error, and a TLS failure by a network error, which are not reported again.
    bool firstOutcome(Vok::VokRestfulRequest* request);

    ConfigManage* m_config;
    Vok::VokRestful m_restful;
    QSet<int> m_ended;
};
