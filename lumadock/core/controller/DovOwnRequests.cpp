/*
 * Matches the controller's request outcomes against the last request a window recorded for each
 * type, then runs that type's reactions. sent() replaces the request remembered for its type.
 * take() drops any outcome that does not belong to the remembered request. It then forgets that
 * request, so its outcome is heard once, and picks the handler by the result.
 */
#include "controller/DovOwnRequests.h"

#include "controller/DovControl.h"

DovOwnRequests::DovOwnRequests(DovControl* control, QObject* parent)
    : QObject(parent)
{
    connect(control, &DovControl::signal_requestEnded, this, &DovOwnRequests::take);
}

void DovOwnRequests::on(RestfulConfig::eFuncType type, const Reactions& reactions)
{
    m_reactions.insert(int(type), reactions);
}

void DovOwnRequests::sent(const DovRequest& request)
{
    m_sent.insert(int(request.type()), request);
}

void DovOwnRequests::take(const DovRequestOutcome& outcome)
{
    const int type = int(outcome.request().type());
    // Only an outcome of the request stored for its type passes; for a type never sent, value()
    // yields a default DovRequest to compare against.
    if (!outcome.isOf(m_sent.value(type)))
        return;
    m_sent.remove(type);
    const Reactions reactions = m_reactions.value(type);
    Handler handler;
    switch (outcome.result()) {
    case DovRequestOutcome::eResult_Succeeded:
        handler = reactions.succeeded;
        break;
    case DovRequestOutcome::eResult_Refused:
        handler = reactions.refused;
        break;
    case DovRequestOutcome::eResult_TimedOut:
        handler = reactions.timedOut;
        break;
    case DovRequestOutcome::eResult_Invalid:
    // An answer that is not valid and a network error both go to the failed reaction.
    case DovRequestOutcome::eResult_NetworkError:
        handler = reactions.failed;
        break;
    }
    if (handler)
        handler(outcome);
}
