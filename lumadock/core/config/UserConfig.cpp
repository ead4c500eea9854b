/*
 * Keeps the user's values in the ini file through ConfigStore's integer ids, but sends the two
 * password ids to a SecretStore instead. The constructor restricts the file to its owner and then
 * asks the secret store for each password. The answers come back in callbacks that fill m_secrets
 * and emit signal_secretsLoaded once every entry is loaded. A password set directly or through
 * setValue updates m_secrets at once, and the stored secret is written or removed in the
 * background. A refused write is reported by signal_secretNotSaved.
 */
#include "config/UserConfig.h"

#include "system/QtKeychainSecretStore.h"
#include "system/SecretStore.h"

#include "VokLogManage.h"

namespace {

// The passwords' names in the secret store, after the ini file's path, so that two
// profiles of one user keep apart.
const QMap<int, QString>& secretKeys()
{
    static const QMap<int, QString> keys{
        {UserConfig::eKey_Password, QStringLiteral("userInfo/password")},
        {UserConfig::eKey_ScreenPassword, QStringLiteral("userInfo/screenPassword")},
    };
    return keys;
}

} // namespace

UserConfig::UserInfo::UserInfo(const QString& account, const QString& password,
                               const QString& screenName, const QDateTime& timestamp)
    : account(account)
    , password(password)
    , screenName(screenName)
    , timestamp(timestamp)
{
}

// Compares all seven fields, password and timestamp included.
bool UserConfig::UserInfo::operator==(const UserInfo& other) const
{
    return account == other.account && password == other.password && screenName == other.screenName
           && timestamp == other.timestamp && conferenceId == other.conferenceId && uid == other.uid
           && pic == other.pic;
}

bool UserConfig::TmpUserInfo::operator==(const TmpUserInfo& other) const
{
    return uid == other.uid && nickName == other.nickName && screenName == other.screenName;
}

UserConfig::UserConfig(const QString& fileName, QObject* parent, SecretStore* secrets)
    : ConfigStore(fileName, QString(),
                  {{eKey_TmpUid, QStringLiteral("tmpUser/uid")},
                   {eKey_TmpNickName, QStringLiteral("tmpUser/nickName")},
                   {eKey_TmpScreenName, QStringLiteral("tmpUser/screenName")},
                   {eKey_IsRegister, QStringLiteral("flag/isRegister")},
                   {eKey_Account, QStringLiteral("userInfo/account")},
                   {eKey_Uid, QStringLiteral("userInfo/uid")},
                   {eKey_ScreenName, QStringLiteral("userInfo/screenName")},
                   {eKey_ConferenceId, QStringLiteral("userInfo/conferenceId")},
                   {eKey_Timestamp, QStringLiteral("userInfo/timestamp")},
                   {eKey_Pic, QStringLiteral("userInfo/pic")}},
                  parent)
    , m_secretStore(secrets ? secrets : new QtKeychainSecretStore(QStringLiteral("lumadock"), this))
{
    // Registers the enum so that signal_secretNotSaved can carry it over queued connections.
    qRegisterMetaType<UserConfig::eKey>("UserConfig::eKey");
    restrictToOwner();
    // Each password gets its own read. Each read first inserts an unloaded entry, which keeps
    // secretsLoaded false until its answer comes.
    for (int key : secretKeys().keys())
        loadSecret(key);
}

UserConfig::UserInfo UserConfig::userInfo() const
{
    // A missing timestamp reads as a null QDateTime. The password comes from memory and is empty
    // until its read has answered.
    UserInfo info(account(), password(), screenName(), value(eKey_Timestamp).toDateTime());
    info.conferenceId = conferenceId();
    info.uid = value(eKey_Uid).toString();
    info.pic = pic();
    return info;
}

bool UserConfig::setUserInfo(const UserInfo& info)
{
    // Each call is placed left of "&& ok", so every write still runs after an earlier one failed.
    // The result is true only when all the ini writes took.
    bool ok = setAccount(info.account);
    // The password's outcome is not part of the return value. A refused write is reported only by
    // signal_secretNotSaved.
    setPassword(info.password);
    ok = setValue(eKey_Uid, info.uid) && ok;
    ok = setScreenName(info.screenName) && ok;
    ok = setConferenceId(info.conferenceId) && ok;
    ok = setValue(eKey_Timestamp, info.timestamp) && ok;
    return setValue(eKey_Pic, info.pic) && ok;
}

UserConfig::TmpUserInfo UserConfig::tmpUserInfo() const
{
    return {tmpUid(), value(eKey_TmpNickName).toString(), value(eKey_TmpScreenName).toString()};
}

bool UserConfig::setTmpUserInfo(const TmpUserInfo& info)
{
    bool ok = setTmpUid(info.uid);
    ok = setValue(eKey_TmpNickName, info.nickName) && ok;
    return setValue(eKey_TmpScreenName, info.screenName) && ok;
}

QString UserConfig::tmpUid() const
{
    return value(eKey_TmpUid).toString();
}

bool UserConfig::setTmpUid(const QString& uid)
{
    return setValue(eKey_TmpUid, uid);
}

bool UserConfig::isRegister() const
{
    return flag(eKey_IsRegister);
}

bool UserConfig::setIsRegister(bool registered)
{
    return setValue(eKey_IsRegister, registered);
}

QString UserConfig::account() const
{
    return value(eKey_Account).toString();
}

bool UserConfig::setAccount(const QString& account)
{
    return setValue(eKey_Account, account);
}

QString UserConfig::screenName() const
{
    return value(eKey_ScreenName).toString();
}

bool UserConfig::setScreenName(const QString& name)
{
    return setValue(eKey_ScreenName, name);
}

QString UserConfig::conferenceId() const
{
    return value(eKey_ConferenceId).toString();
}

bool UserConfig::setConferenceId(const QString& id)
{
    return setValue(eKey_ConferenceId, id);
}

QString UserConfig::pic() const
{
    return value(eKey_Pic).toString();
}

QString UserConfig::password() const
{
    return m_secrets.value(eKey_Password).value;
}

void UserConfig::setPassword(const QString& password)
{
    keepSecret(eKey_Password, password);
}

QString UserConfig::screenPassword() const
{
    return m_secrets.value(eKey_ScreenPassword).value;
}

void UserConfig::setScreenPassword(const QString& password)
{
    keepSecret(eKey_ScreenPassword, password);
}

bool UserConfig::secretsLoaded() const
{
    // An empty map counts as loaded.
    for (const Secret& secret : m_secrets) {
        if (!secret.loaded)
            return false;
    }
    return true;
}

bool UserConfig::setValue(int key, const QVariant& value)
{
    // Ids other than the two passwords go to the ini file, where an unmapped id is logged and
    // refused.
    if (!secretKeys().contains(key))
        return ConfigStore::setValue(key, value);
    keepSecret(key, value.toString());
    return true;
}

QString UserConfig::secretName(int key) const
{
    // The file's full path is followed by '#' and the key text, e.g.
    // "<path>/userConfig.ini#userInfo/password".
    return fullFileName() + QLatin1Char('#') + secretKeys().value(key);
}

void UserConfig::loadSecret(int key)
{
    m_secrets.insert(key, Secret());
    m_secretStore->readSecret(
        secretName(key), this, [this, key](SecretStore::Result result, const QString& secret) {
            Secret& kept = m_secrets[key];
            if (kept.loaded) // set during this run before the stored value arrived
                return;
            // After a failure the entry is still marked loaded with the text received, so code
            // waiting on signal_secretsLoaded is released rather than left waiting.
            if (result == SecretStore::Result::Failed) {
                Vok::VokLogManage::instance()->warn(
                    QStringLiteral("UserConfig: no secret store answered for %1; nothing is "
                                   "remembered")
                        .arg(secretKeys().value(key)));
            }
            kept.value = secret;
            kept.loaded = true;
            // Emits when this answer is the last one outstanding.
            if (secretsLoaded())
                emit signal_secretsLoaded();
        });
}

void UserConfig::keepSecret(int key, const QString& value)
{
    // Captured before the change, so the signal fires only when this call completes the set, not
    // on every later call.
    const bool wereLoaded = secretsLoaded();
    m_secrets[key] = {value, true};
    if (!wereLoaded && secretsLoaded())
        emit signal_secretsLoaded();

    const auto written = [this, key](SecretStore::Result result) {
        if (result == SecretStore::Result::Ok)
            return;
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("UserConfig: %1 was not saved in the secret store")
                .arg(secretKeys().value(key)));
        // By this point the in-memory value is already in place, so password() keeps returning the
        // new value for the rest of the run.
        emit signal_secretNotSaved(static_cast<eKey>(key));
    };
    // An empty value removes the stored secret instead of writing an empty one.
    if (value.isEmpty())
        m_secretStore->removeSecret(secretName(key), this, written);
    else
        m_secretStore->writeSecret(secretName(key), value, this, written);
}
