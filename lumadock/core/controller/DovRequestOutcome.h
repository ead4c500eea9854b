#pragma once

#include "controller/DovControlTypes.h"
#include "controller/DovRequest.h"

#include <QMetaType>
#include <QString>

// How a request of the account-and-screen service ended, with the request: the controller
// reports every outcome so, beside its signals of each kind of answer, and a window acts on
// the outcomes of its own requests.
class DovRequestOutcome
{
public:
    enum eResult {
        eResult_Succeeded = 0, // an answer with the success code and what its flow needs
        eResult_Refused = 1,   // an answer with another code
        eResult_Invalid = 2,   // an answer that is not an object, too long, or lacking
        eResult_NetworkError = 3,
        eResult_TimedOut = 4,
    };

    DovRequestOutcome() = default;
    DovRequestOutcome(const DovRequest& request, eResult result)
        : m_request(request)
        , m_result(result)
    {
    }

    DovRequest request() const { return m_request; }
    // Whether this is the outcome of that request; a null request has none.
    bool isOf(const DovRequest& request) const { return !request.isNull() && request == m_request; }
    eResult result() const { return m_result; }
    bool succeeded() const { return m_result == eResult_Succeeded; }
    bool timedOut() const { return m_result == eResult_TimedOut; }

    // The code signal_DovError reported for this failure; 0 when it reported none.
    DovControlTypes::eDovError error() const { return m_error; }
    void setError(DovControlTypes::eDovError error) { m_error = error; }

    // A refusal's "respCode" and "codeDesc".
    QString respCode() const { return m_respCode; }
    QString codeDesc() const { return m_codeDesc; }
    void setRefusal(const QString& respCode, const QString& codeDesc)
    {
        m_respCode = respCode;
        m_codeDesc = codeDesc;
    }

    // What a successful answer hands its asker: the verification code of a code request,
    // the renewed token of a profile or screen update; empty for the other types.
    QString value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

private:
    DovRequest m_request;
    eResult m_result = eResult_Succeeded;
    DovControlTypes::eDovError m_error = DovControlTypes::eDovError(0);
    QString m_respCode;
    QString m_codeDesc;
    QString m_value;
};

Q_DECLARE_METATYPE(DovRequestOutcome)
