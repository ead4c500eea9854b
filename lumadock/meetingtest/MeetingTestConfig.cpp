/*
 * Reads the developer window's service identity and test keys from its ini file. Each getter
 * returns the stored string, or its built-in value when the key is absent.
 */
#include "MeetingTestConfig.h"

MeetingTestConfig::MeetingTestConfig(QObject* parent)
    : Vok::VokIniConfig(QStringLiteral("MeetingTestConfig.ini"), parent)
{
    // Set before any getter can run, so every getter reads its key under the paas group.
    setGroup(QStringLiteral("paas"));
}

QString MeetingTestConfig::appId() const
{
    return value(QStringLiteral("appId"), QStringLiteral("4b9d0f2e6a1c47d3b85e2f90c7a3d815"))
        .toString();
}

QString MeetingTestConfig::secretKey() const
{
    return value(QStringLiteral("secretKey"), QStringLiteral("846")).toString();
}

QString MeetingTestConfig::serviceId() const
{
    return value(QStringLiteral("serviceId"), QStringLiteral("fdjwDr")).toString();
}

QString MeetingTestConfig::thirdAudioKey() const
{
    return value(QStringLiteral("thirdAudioKey"), QStringLiteral("846")).toString();
}

QString MeetingTestConfig::watchPassword() const
{
    return value(QStringLiteral("watchPassword"), QStringLiteral("40729")).toString();
}
