#pragma once

#include "config/ConfigStore.h"

// Version.ini: the running program's version, which the updater reads from the file, and
// a version the user chose to skip.
class VersionConfig : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey {
        eKey_CurrentVersion = 0,
        eKey_IgnoreVersion = 1,
    };
    Q_ENUM(eKey)

    explicit VersionConfig(const QString& fileName, QObject* parent = nullptr);

    // The program's own version, whatever the file holds.
    QString currentVersion() const;
    bool setCurrentVersion(const QString& version);

    QString ignoreVersion() const;
    bool setIgnoreVersion(const QString& version);

    // Full path of the file, for the updater.
    QString configFilePath() const;

protected:
    void writeDefaults() override;
};
