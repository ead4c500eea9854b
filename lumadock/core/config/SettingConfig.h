#pragma once

#include "config/ConfigStore.h"

// SettingConfig.ini: the chosen audio devices and the general settings.
class SettingConfig : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey {
        eKey_CurrentAudio = 0,
        eKey_CurrentMic = 1,
        eKey_BootAutomaticallyRun = 2,
        eKey_MiniToSystemTray = 3,
        eKey_FullScreenOnMeeting = 4,
        eKey_CaptureScreenLocation = 5,
    };
    Q_ENUM(eKey)

    explicit SettingConfig(const QString& fileName, QObject* parent = nullptr);

    QString currentAudio() const;
    QString currentMic() const;
    bool bootAutomaticallyRun() const;
    bool miniToSystemTray() const;
    bool fullScreenOnMeeting() const;
    QString captureScreenLocation() const;

    // Each setter writes at once and says whether the file took the value.
    bool setCurrentAudio(const QString& name);
    bool setCurrentMic(const QString& name);
    bool setBootAutomaticallyRun(bool on);
    bool setMiniToSystemTray(bool on);
    bool setFullScreenOnMeeting(bool on);
    bool setCaptureScreenLocation(const QString& folder);

protected:
    void writeDefaults() override;
};
