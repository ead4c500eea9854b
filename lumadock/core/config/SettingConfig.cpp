/*
 * Reads and writes the six settings through ConfigStore's integer ids, with each getter and setter
 * going straight to the file. A new file gets only the autostart flag.
 */
#include "config/SettingConfig.h"

// These key texts are what the ini file holds. An edited text would stop reading values already
// written under the old one.
SettingConfig::SettingConfig(const QString& fileName, QObject* parent)
    : ConfigStore(fileName, QString(),
                  {{eKey_CurrentAudio, QStringLiteral("Audio/CurrentAudio")},
                   {eKey_CurrentMic, QStringLiteral("Audio/CurrentMic")},
                   {eKey_BootAutomaticallyRun, QStringLiteral("Common/BootAutomaticallyRun")},
                   {eKey_MiniToSystemTray, QStringLiteral("Common/MiniToSystemTray")},
                   {eKey_FullScreenOnMeeting, QStringLiteral("Common/FullScreentOnMeeting")},
                   {eKey_CaptureScreenLocation, QStringLiteral("Common/CaptrueScreenLocation")}},
                  parent)
{
    if (!exists())
        writeDefaults();
}

QString SettingConfig::currentAudio() const
{
    // Empty until a device has been chosen and saved.
    return value(eKey_CurrentAudio).toString();
}

QString SettingConfig::currentMic() const
{
    return value(eKey_CurrentMic).toString();
}

bool SettingConfig::bootAutomaticallyRun() const
{
    // Only a stored "true" reads true, so a missing entry leaves the flag off.
    return flag(eKey_BootAutomaticallyRun);
}

bool SettingConfig::miniToSystemTray() const
{
    return flag(eKey_MiniToSystemTray);
}

bool SettingConfig::fullScreenOnMeeting() const
{
    return flag(eKey_FullScreenOnMeeting);
}

QString SettingConfig::captureScreenLocation() const
{
    return value(eKey_CaptureScreenLocation).toString();
}

bool SettingConfig::setCurrentAudio(const QString& name)
{
    return setValue(eKey_CurrentAudio, name);
}

bool SettingConfig::setCurrentMic(const QString& name)
{
    return setValue(eKey_CurrentMic, name);
}

bool SettingConfig::setBootAutomaticallyRun(bool on)
{
    return setValue(eKey_BootAutomaticallyRun, on);
}

bool SettingConfig::setMiniToSystemTray(bool on)
{
    return setValue(eKey_MiniToSystemTray, on);
}

bool SettingConfig::setFullScreenOnMeeting(bool on)
{
    return setValue(eKey_FullScreenOnMeeting, on);
}

bool SettingConfig::setCaptureScreenLocation(const QString& folder)
{
    return setValue(eKey_CaptureScreenLocation, folder);
}

void SettingConfig::writeDefaults()
{
    // Only this key is written. The others stay absent until set and read as empty or false.
    setValue(eKey_BootAutomaticallyRun, false);
}
