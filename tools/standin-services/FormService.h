#pragma once

#include "FormDecoder.h"

#include <QJsonObject>
#include <QString>

// One REST service of the stand-in server: it answers POST requests with form bodies on
// the paths it owns with a JSON object. Calls are serialised by the server.
class FormService
{
public:
    virtual ~FormService() = default;

    virtual bool handles(const QString& path) const = 0;
    virtual QJsonObject reply(const QString& path, const FormDecoder::Form& form) = 0;
    // The failure reply for a body that could not be decoded.
    virtual QJsonObject malformedReply(const QString& description) const = 0;
    // The reply's result code, as the service's clients read it.
    virtual QString resultCode(const QJsonObject& reply) const = 0;
};
