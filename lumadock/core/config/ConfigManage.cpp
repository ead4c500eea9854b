/*
 * Builds the five stores in its constructor, each parented to this object so that Qt deletes them
 * with it. The getters return those same pointers for the object's whole life.
 */
#include "config/ConfigManage.h"

#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "config/VersionConfig.h"

// Only the user store receives secrets. A null one is passed on, and the user store then makes its
// own keychain store.
ConfigManage::ConfigManage(QObject* parent, SecretStore* secrets)
    : QObject(parent)
    , m_restfulConfig(new RestfulConfig(QStringLiteral("RestfulConfig.ini"), this))
    , m_settingConfig(new SettingConfig(QStringLiteral("SettingConfig.ini"), this))
    , m_versionConfig(new VersionConfig(QStringLiteral("Version.ini"), this))
    , m_privacyConfig(new PrivacyConfig(QStringLiteral("PrivacyConfig.ini"), this))
    , m_userConfig(new UserConfig(QStringLiteral("userConfig.ini"), this, secrets))
{
}

RestfulConfig* ConfigManage::restfulConfig() const
{
    return m_restfulConfig;
}

SettingConfig* ConfigManage::settingConfig() const
{
    return m_settingConfig;
}

VersionConfig* ConfigManage::versionConfig() const
{
    return m_versionConfig;
}

PrivacyConfig* ConfigManage::privacyConfig() const
{
    return m_privacyConfig;
}

UserConfig* ConfigManage::userConfig() const
{
    return m_userConfig;
}
