#pragma once

#include <QObject>

class PrivacyConfig;
class RestfulConfig;
class SecretStore;
class SettingConfig;
class UserConfig;
class VersionConfig;

// Creates the program's five ini stores once, in this order, owns them and hands them out.
// The files lie in Vok::VokIniConfig's base folder.
class ConfigManage : public QObject
{
    Q_OBJECT

public:
    // The user store keeps its passwords in secrets, which must outlive this object; without
    // one it uses the system keychain.
    explicit ConfigManage(QObject* parent = nullptr, SecretStore* secrets = nullptr);

    RestfulConfig* restfulConfig() const;
    SettingConfig* settingConfig() const;
    VersionConfig* versionConfig() const;
    PrivacyConfig* privacyConfig() const;
    UserConfig* userConfig() const;

private:
    RestfulConfig* m_restfulConfig;
    SettingConfig* m_settingConfig;
    VersionConfig* m_versionConfig;
    PrivacyConfig* m_privacyConfig;
    UserConfig* m_userConfig;
};
