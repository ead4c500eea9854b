/*
 * Value holder for the meeting options: getters return the stored fields and setters store them
 * unchecked. VokPaasDataHelper reads them into the request body (third-audio version and id
 * always, conference and start type only to start) and fills conference type, start type and
 * third-audio key from a reply.
 */
#include "MeetingOptions.h"

namespace VokPaas {

// Members take the defaults given with their declarations.
MeetingOptions::MeetingOptions() = default;

unsigned int MeetingOptions::confType() const
{
    return m_confType;
}
void MeetingOptions::setConfType(unsigned int type)
{
    m_confType = type;
}
unsigned int MeetingOptions::startType() const
{
    return m_startType;
}
void MeetingOptions::setStartType(unsigned int type)
{
    m_startType = type;
}
QString MeetingOptions::thirdAudioVersion() const
{
    return m_thirdAudioVersion;
}
void MeetingOptions::setThirdAudioVersion(const QString& version)
{
    m_thirdAudioVersion = version;
}
QString MeetingOptions::thirdAudioId() const
{
    return m_thirdAudioId;
}
void MeetingOptions::setThirdAudioId(const QString& id)
{
    m_thirdAudioId = id;
}
QString MeetingOptions::thirdAudioKey() const
{
    return m_thirdAudioKey;
}
void MeetingOptions::setThirdAudioKey(const QString& key)
{
    m_thirdAudioKey = key;
}

} // namespace VokPaas
