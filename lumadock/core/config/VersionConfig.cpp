/*
 * Maps the current and ignored version keys to entries under "Version" and writes the build's
 * version into a file that does not exist yet. Reading the current version never consults the
 * file; only the ignored version is read back.
 */
#include "config/VersionConfig.h"

VersionConfig::VersionConfig(const QString& fileName, QObject* parent)
    : ConfigStore(fileName, QString(),
                  {{eKey_CurrentVersion, QStringLiteral("Version/currentVersion")},
                   {eKey_IgnoreVersion, QStringLiteral("Version/ignorVersion")}},
                  parent)
{
    // Only a missing file is seeded, so an existing file keeps whatever it holds.
    if (!exists())
        writeDefaults();
}

QString VersionConfig::currentVersion() const
{
    // Comes from the LUMADOCK_VERSION build macro, so setCurrentVersion changes the file but never
    // this result.
    return QStringLiteral(LUMADOCK_VERSION);
}

bool VersionConfig::setCurrentVersion(const QString& version)
{
    return setValue(eKey_CurrentVersion, version);
}

QString VersionConfig::ignoreVersion() const
{
    return value(eKey_IgnoreVersion).toString();
}

bool VersionConfig::setIgnoreVersion(const QString& version)
{
    return setValue(eKey_IgnoreVersion, version);
}

QString VersionConfig::configFilePath() const
{
    return fullFileName();
}

void VersionConfig::writeDefaults()
{
    setValue(eKey_CurrentVersion, currentVersion());
}
