/*
 * Serialises verification-code requests to the controller: askers queue requests, one goes out at
 * a time, and the controller's answer, refusal, error or time-out is reported with the asker of
 * the request under way before the next waiting one is sent. A newer request from the same asker
 * replaces its waiting one.
 */
#include "VerifyCodeRequests.h"

VerifyCodeRequests::VerifyCodeRequests(QObject* parent, const DovServices& services)
    : QObject(parent)
    , m_control(services.control())
{
    connect(m_control, &DovControl::signal_getVerifyCodesuccess, this,
            &VerifyCodeRequests::slot_received);
    connect(m_control, &DovControl::signal_getVerifyCodeFailed, this,
            &VerifyCodeRequests::slot_refused);
    connect(m_control, &DovControl::signal_DovError, this, &VerifyCodeRequests::slot_dovError);
    connect(m_control, &DovControl::signal_DovTimeout, this, &VerifyCodeRequests::slot_timeout);
}

void VerifyCodeRequests::request(QObject* asker, eCodeKind kind, const QString& phone)
{
    // Walks backwards so a removal does not skip the next entry; only waiting requests are
    // dropped, not one already under way.
    for (int i = m_waiting.size() - 1; i >= 0; --i) {
        if (m_waiting.at(i).asker == asker)
            m_waiting.removeAt(i);
    }
    m_waiting.append(Request{asker, kind, phone});
    if (!m_underWay)
        sendNext();
}

void VerifyCodeRequests::sendNext()
{
    while (!m_waiting.isEmpty()) {
        m_current = m_waiting.takeFirst();
        // An entry whose asker tests null is dropped without a request, and the loop takes the
        // next.
        if (!m_current.asker)
            continue;
        m_underWay = true;
        if (m_current.kind == eCode_Register)
            m_control->getRegisterVerifyCode(m_current.phone);
        else
            m_control->getVerifyCode(m_current.phone);
        return;
    }
}

QObject* VerifyCodeRequests::finish()
{
    // sendNext runs before the caller emits, so the next waiting request is already under way when
    // the asker hears its answer.
    QObject* asker = m_current.asker;
    m_underWay = false;
    m_current = Request();
    sendNext();
    return asker;
}

void VerifyCodeRequests::slot_received(const QString& code)
{
    if (!m_underWay)
        return;
    m_refusalErrorDue = false;
    emit signal_codeReceived(finish(), code);
}

void VerifyCodeRequests::slot_refused(const QString& respCode, const QString& desc)
{
    if (!m_underWay)
        return;
    m_refusalErrorDue = true;
    emit signal_codeRefused(finish(), respCode, desc);
}

void VerifyCodeRequests::slot_dovError(DovControl::eDovError error)
{
    // Only errors the controller attributes to the send-code request concern this queue.
    if (!m_control->isFailureOf(RestfulConfig::eFunc_Dov_SendCode))
        return;
    // The first send-code error after a refusal is taken as belonging to it and swallowed; a
    // received code or a time-out clears the flag instead.
    if (m_refusalErrorDue) {
        m_refusalErrorDue = false;
        return;
    }
    if (!m_underWay)
        return;
    emit signal_codeFailed(finish(), error == DovControl::eDovError_Network ? eFailure_Network
                                                                            : eFailure_BadAnswer);
}

void VerifyCodeRequests::slot_timeout(RestfulConfig::eFuncType type)
{
    if (type != RestfulConfig::eFunc_Dov_SendCode || !m_underWay)
        return;
    m_refusalErrorDue = false;
    emit signal_codeFailed(finish(), eFailure_Timeout);
}
