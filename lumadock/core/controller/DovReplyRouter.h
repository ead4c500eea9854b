#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovControlTypes.h"

#include <QHash>
#include <QJsonDocument>
#include <QObject>

class DovReplyHandler;

// Judges every outcome of an account-service request and hands it to the class whose flow
// sent a request of that type: an answer with the success code to its reply handling; a
// refused, invalid or missing answer to its take-back, then its failure signal, and reports
// it by signal_DovError with the code of the request type. Outcomes of types no class
// takes are dropped, except that a network error and a time-out are still reported.
class DovReplyRouter : public QObject
{
    Q_OBJECT

public:
    explicit DovReplyRouter(QObject* parent = nullptr);

    // handler must outlive the router.
    void route(RestfulConfig::eFuncType type, DovReplyHandler* handler);

    void replied(RestfulConfig::eFuncType type, const QJsonDocument& doc);
    // A network or TLS failure, an HTTP error status or a body that is not JSON.
    void requestFailed(RestfulConfig::eFuncType type);
    void requestTimedOut(RestfulConfig::eFuncType type);

    // While signal_DovError is emitted: whether it reports the failure of a request of
    // this type. False at any other time.
    bool isFailureOf(RestfulConfig::eFuncType type) const;

signals:
    void signal_DovError(DovControlTypes::eDovError error);
    void signal_DovTimeout(RestfulConfig::eFuncType type);

private:
    // A refused answer (answered: it carried a respCode, held in code and desc) or one that
    // is not valid.
    void fail(RestfulConfig::eFuncType type, bool answered, const QString& code,
              const QString& desc);
    void takeBack(RestfulConfig::eFuncType type);
    // The error code of a failed answer; 0 when the type reports none.
    static DovControlTypes::eDovError failureError(RestfulConfig::eFuncType type, bool answered,
                                                   const QString& code);
    void emitError(RestfulConfig::eFuncType type, DovControlTypes::eDovError error);

    QHash<int, DovReplyHandler*> m_handlers;
    // The type of the request whose failure signal_DovError reports now; -1 outside.
    int m_failingRequest = -1;
};
