#pragma once

#include "FormService.h"
#include "ServiceState.h"

// The meeting service: POST <base>/api/v1/conference/startmeeting or .../joinmeeting with
// a form body. A meeting opens on the conference of a known projection screen when the
// conference password is the screen's watch password; the reply ("code" "200") carries the
// addresses of the conference, which the program's own conference stand-ins serve.
// Failures carry another "code" and "codeDesc".
class MeetingService : public FormService
{
public:
    explicit MeetingService(ServiceState& state);

    bool handles(const QString& path) const override;
    QJsonObject reply(const QString& path, const FormDecoder::Form& form) override;
    QJsonObject malformedReply(const QString& description) const override;
    QString resultCode(const QJsonObject& reply) const override;

private:
    QJsonObject openMeeting(const FormDecoder::Form& form, bool start);
    static QJsonObject failure(const char* code, const QString& description);

    ServiceState& m_state;
};
