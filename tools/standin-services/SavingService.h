#pragma once

#include "FormService.h"

#include <functional>

class ServiceState;
class StateFile;

// A service whose every reply is followed by saving the state to its file, so that what
// a request changed outlives the run. A failed save is told to the reporter; the reply
// goes out all the same, since the change holds for this run.
class SavingService : public FormService
{
public:
    using Reporter = std::function<void(const QString& problem)>;

    // None of the three is owned; each must outlive this service.
    SavingService(FormService& service, const ServiceState& state, StateFile& file,
                  Reporter reporter);

    bool handles(const QString& path) const override;
    QJsonObject reply(const QString& path, const FormDecoder::Form& form) override;
    QJsonObject malformedReply(const QString& description) const override;
    QString resultCode(const QJsonObject& reply) const override;

private:
    FormService& m_service;
    const ServiceState& m_state;
    StateFile& m_file;
    Reporter m_reporter;
};
