/*
 * Routes the end of each account-service request to the handler registered for its part of the
 * request table and turns it into a DovRequestOutcome. replied() checks, in this order, that the
 * answer is a JSON object, that no field is overlong, that respCode is "200", and that the handler
 * accepts the answer. The first check that fails takes the flow back and reports an invalid or
 * refused outcome. Network failures and timeouts also take the flow back first. Every outcome
 * except a reply of a type without a handler ends in signal_requestEnded.
 */
#include "controller/DovReplyRouter.h"

#include "controller/DovReply.h"
#include "controller/DovReplyHandler.h"

#include "VokLogManage.h"

#include <QJsonObject>

namespace {

// Compared as text, so a respCode sent as the number 200 or as the string "200" both become "200"
// through DovReply::text and match.
const QString kOk = QStringLiteral("200");

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

} // namespace

DovReplyRouter::DovReplyRouter(QObject* parent)
    : QObject(parent)
{
}

void DovReplyRouter::setHandler(DovRequestTable::ePart part, DovReplyHandler* handler)
{
    m_handlers.insert(int(part), handler);
}

DovReplyHandler* DovReplyRouter::handlerOf(RestfulConfig::eFuncType type) const
{
    const DovRequestTable::Row* row = DovRequestTable::row(type);
    // Null for a type missing from the table, or for a part that has no handler set, since
    // QHash::value yields a null pointer then.
    return row ? m_handlers.value(int(row->part)) : nullptr;
}

void DovReplyRouter::replied(const DovRequest& request, const QJsonDocument& doc)
{
    DovReplyHandler* handler = handlerOf(request.type());
    // A reply of an unrouted type is dropped with no outcome and no signal.
    if (!handler)
        return;
    // The row exists here, because handlerOf only returns a handler after finding it.
    const DovRequestTable::Row& row = *DovRequestTable::row(request.type());
    if (!doc.isObject()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replayData is not jsonObject"));
        fail(request, row, DovRequestOutcome::eResult_Invalid);
        return;
    }
    const DovReply reply(doc.object());
    const QString overlong = DovRequestTable::overlongField(row, reply);
    if (!overlong.isEmpty()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay is not valid: %1 is too long")
                .arg(overlong));
        fail(request, row, DovRequestOutcome::eResult_Invalid);
        return;
    }
    const QString code = reply.text("respCode");
    if (row.logsCode)
        logger()->debug(QStringLiteral("code ::::::::::::::::::::: %1").arg(code));
    if (code != kOk) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay code is %1").arg(code));
        fail(request, row, DovRequestOutcome::eResult_Refused, code, reply.text("codeDesc"));
        return;
    }
    // A handler that returns false turns an answer with the success code into an invalid one, and
    // its flow is taken back.
    if (!handler->takeReply(request.type(), reply)) {
        fail(request, row, DovRequestOutcome::eResult_Invalid);
        return;
    }
    DovRequestOutcome outcome(request, DovRequestOutcome::eResult_Succeeded);
    // When the row names a value field, that field's text travels with the outcome to the window.
    if (row.value)
        outcome.setValue(reply.text(row.value));
    emit signal_requestEnded(outcome);
}

void DovReplyRouter::requestFailed(const DovRequest& request)
{
    // No answer arrived; the error is always eDovError_Network, so signal_DovError fires before
    // signal_requestEnded.
    takeBack(request.type());
    DovRequestOutcome outcome(request, DovRequestOutcome::eResult_NetworkError);
    outcome.setError(DovControlTypes::eDovError_Network);
    report(outcome);
}

void DovReplyRouter::requestTimedOut(const DovRequest& request)
{
    takeBack(request.type());
    // A timeout carries no error code, so it raises signal_DovTimeout but never signal_DovError.
    emit signal_DovTimeout(request.type());
    emit signal_requestEnded(DovRequestOutcome(request, DovRequestOutcome::eResult_TimedOut));
}

// Each failed answer takes back the flow that sent it, then reports the failure: by the
// operation's own failure signal (for a refusal) and by signal_DovError.
void DovReplyRouter::fail(const DovRequest& request, const DovRequestTable::Row& row,
                          DovRequestOutcome::eResult result, const QString& code,
                          const QString& desc)
{
    takeBack(request.type());
    const bool refused = result == DovRequestOutcome::eResult_Refused;
    DovRequestOutcome outcome(request, result);
    if (refused) {
        // handlerOf is non-null here because fail is only reached from replied after a handler was
        // found; reportRefusal comes after takeBack, as the handler interface expects.
        handlerOf(request.type())->reportRefusal(request.type(), code, desc);
        outcome.setRefusal(code, desc);
    }
    // The request table picks the error from the row, from whether the answer was refused, and
    // from the code; a zero here makes report() skip signal_DovError.
    outcome.setError(DovRequestTable::failureError(row, refused, code));
    report(outcome);
}

void DovReplyRouter::takeBack(RestfulConfig::eFuncType type)
{
    if (DovReplyHandler* handler = handlerOf(type))
        handler->takeBack(type);
}

void DovReplyRouter::report(const DovRequestOutcome& outcome)
{
    // Zero means no error, so only the request-ended signal goes out.
    if (outcome.error())
        emit signal_DovError(outcome.error());
    emit signal_requestEnded(outcome);
}
