/*
 * Tracks whether one request of a given type is pending and turns the controller's error or
 * time-out for that type into a single signal_failed carrying the text the user sees.
 */
#include "AccountRequest.h"

AccountRequest::AccountRequest(RestfulConfig::eFuncType type, DovControl* control, QObject* parent,
                               bool reportTimeouts)
    : QObject(parent)
    , m_type(type)
    , m_control(control)
{
    connect(m_control, &DovControl::signal_DovError, this, &AccountRequest::slot_dovError);
    if (reportTimeouts)
        connect(m_control, &DovControl::signal_DovTimeout, this, &AccountRequest::slot_timeout);
}

void AccountRequest::start()
{
    m_pending = true;
}

bool AccountRequest::finish()
{
    // The flag is read and cleared together, so a second answer to the same request finds false
    // and emits nothing.
    const bool pending = m_pending;
    m_pending = false;
    return pending;
}

QString AccountRequest::networkErrorText()
{
    return tr("Network error");
}

QString AccountRequest::timeoutText()
{
    return tr("server time out");
}

void AccountRequest::slot_dovError(DovControl::eDovError error)
{
    // An error is ignored unless the controller ties it to this request's type and a request is
    // still pending.
    if (!m_control->isFailureOf(m_type) || !finish())
        return;
    emit signal_failed(error == DovControl::eDovError_Network ? networkErrorText()
                                                              : tr("Server Error"));
}

void AccountRequest::slot_timeout(RestfulConfig::eFuncType type)
{
    if (type == m_type && finish())
        emit signal_failed(timeoutText());
}
