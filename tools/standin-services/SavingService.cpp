/*
 * Wraps another FormService and passes every call through to it. The only thing it adds is a save
 * of the shared state after each reply to a decoded form.
 */
#include "SavingService.h"

#include "StateFile.h"

SavingService::SavingService(FormService& service, const ServiceState& state, StateFile& file,
                             Reporter reporter)
    : m_service(service)
    , m_state(state)
    , m_file(file)
    , m_reporter(std::move(reporter))
{
}

bool SavingService::handles(const QString& path) const
{
    return m_service.handles(path);
}

QJsonObject SavingService::reply(const QString& path, const FormDecoder::Form& form)
{
    const QJsonObject answer = m_service.reply(path, form);
    QString problem;
    // The save runs after failure replies too; malformedReply saves nothing, since no decoded
    // request reached the service.
    if (!m_file.save(m_state, &problem))
        m_reporter(problem);
    return answer;
}

QJsonObject SavingService::malformedReply(const QString& description) const
{
    return m_service.malformedReply(description);
}

QString SavingService::resultCode(const QJsonObject& reply) const
{
    return m_service.resultCode(reply);
}
