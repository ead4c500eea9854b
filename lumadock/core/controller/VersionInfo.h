#pragma once

#include <QMetaType>
#include <QString>

// The newest version the account service offers, as the version check answers it. The
// answer fills the last five fields; the first two (the client kind and the version the
// client runs) are not part of the answer and stay empty.
class VersionInfo
{
public:
    QString clientType() const { return m_clientType; }
    void setClientType(const QString& value) { m_clientType = value; }
    QString currentVersion() const { return m_currentVersion; }
    void setCurrentVersion(const QString& value) { m_currentVersion = value; }
    QString versionNum() const { return m_versionNum; }
    void setVersionNum(const QString& value) { m_versionNum = value; }
    QString downloadUrl() const { return m_downloadUrl; }
    void setDownloadUrl(const QString& value) { m_downloadUrl = value; }
    QString updateLog() const { return m_updateLog; }
    void setUpdateLog(const QString& value) { m_updateLog = value; }
    QString releaseDate() const { return m_releaseDate; }
    void setReleaseDate(const QString& value) { m_releaseDate = value; }
    // "1" when the update is forced.
    QString isForce() const { return m_isForce; }
    void setIsForce(const QString& value) { m_isForce = value; }

private:
    QString m_clientType;
    QString m_currentVersion;
    QString m_versionNum;
    QString m_downloadUrl;
    QString m_updateLog;
    QString m_releaseDate;
    QString m_isForce;
};

Q_DECLARE_METATYPE(VersionInfo)
