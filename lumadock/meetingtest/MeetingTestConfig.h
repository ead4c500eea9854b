#pragma once

#include "VokIniConfig.h"

// The developer meeting window's identity towards the meeting service and its test keys,
// in MeetingTestConfig.ini of the configuration folder. A key not in the file reads as
// the built-in test value. None of these values is ever written to a log.
class MeetingTestConfig : public Vok::VokIniConfig
{
    Q_OBJECT

public:
    explicit MeetingTestConfig(QObject* parent = nullptr);

    QString appId() const;
    QString secretKey() const;
    QString serviceId() const;
    // The external audio module's key of the meetings the window opens.
    QString thirdAudioKey() const;
    // The watch password of the meetings the window joins.
    QString watchPassword() const;
};
