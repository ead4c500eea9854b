/*
 * Declares the options an application sets before starting a meeting: two unsigned type codes and
 * three strings for the external audio module, each read by a getter and replaced by a setter.
 */
#pragma once

#include "vokpaassdk_export.h"

#include <QString>

namespace VokPaas {

// How a meeting is started, and the external audio module it uses.
class VOKPAASSDK_EXPORT MeetingOptions
{
public:
    MeetingOptions();

    unsigned int confType() const;
    void setConfType(unsigned int type);
    unsigned int startType() const;
    void setStartType(unsigned int type);
    QString thirdAudioVersion() const;
    void setThirdAudioVersion(const QString& version);
    QString thirdAudioId() const;
    void setThirdAudioId(const QString& id);
    QString thirdAudioKey() const;
    void setThirdAudioKey(const QString& key);

private:
    // Both type codes start at 1 until a setter changes them.
    unsigned int m_confType = 1;
    unsigned int m_startType = 1;
    QString m_thirdAudioVersion;
    QString m_thirdAudioId;
    QString m_thirdAudioKey;
};

} // namespace VokPaas
