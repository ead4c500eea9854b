#pragma once

#include "controller/DovControlTypes.h"
#include "controller/DovRequest.h"
#include "controller/DovRequestOutcome.h"
#include "controller/DovRequestTable.h"

#include <QHash>
#include <QJsonDocument>
#include <QObject>

class DovReplyHandler;

// Judges every outcome of an account-service request by its type's row of the request table
// and hands it to the part whose flow takes that type: an answer with the success code to
// its reply handling; a refused, invalid or missing answer to its take-back, then its
// failure signal, and reports it by signal_DovError with the code of the request type. Then
// it reports the outcome with the request itself. Outcomes of types no part takes are
// dropped, except that a network error and a time-out are still reported. GUI thread.
class DovReplyRouter : public QObject
{
    Q_OBJECT

public:
    explicit DovReplyRouter(QObject* parent = nullptr);

    // handler takes the answers of the types whose row names the part; it must outlive the
    // router.
    void setHandler(DovRequestTable::ePart part, DovReplyHandler* handler);

    void replied(const DovRequest& request, const QJsonDocument& doc);
    // A network or TLS failure, an HTTP error status or a body that is not JSON.
    void requestFailed(const DovRequest& request);
    void requestTimedOut(const DovRequest& request);

signals:
    void signal_DovError(DovControlTypes::eDovError error);
    void signal_DovTimeout(RestfulConfig::eFuncType type);
    // After every other signal about the request.
    void signal_requestEnded(DovRequestOutcome outcome);

private:
    DovReplyHandler* handlerOf(RestfulConfig::eFuncType type) const;
    // A refused answer (its code and description) or one that is not valid.
    void fail(const DovRequest& request, const DovRequestTable::Row& row,
              DovRequestOutcome::eResult result, const QString& code = QString(),
              const QString& desc = QString());
    void takeBack(RestfulConfig::eFuncType type);
    void report(const DovRequestOutcome& outcome);

    QHash<int, DovReplyHandler*> m_handlers;
};
