#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One scripted answer of the account service (TestServices::script); a late one comes
// after the request's time-out.
struct ServiceAnswer
{
    int status = 200;
    QByteArray body;
    bool late = false;
};
Q_DECLARE_METATYPE(ServiceAnswer)

// The answers a test scripts.
namespace ServiceAnswers {

ServiceAnswer answered(const QByteArray& body);
// {"respCode": respCode, "codeDesc": codeDesc}
ServiceAnswer refused(const QString& respCode, const QString& codeDesc);
ServiceAnswer notAnObject();
ServiceAnswer httpError();
ServiceAnswer tooLate();

// A data table of the ways a page's own request can fail, with the page's message
// (columns "answer" and "message"): a refusal shows the service's text.
void addFailureRows(const QString& codeDesc);

} // namespace ServiceAnswers
