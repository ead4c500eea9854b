#pragma once

#include "config/ConfigStore.h"

#include <QDateTime>
#include <QMap>

class SecretStore;

// userConfig.ini: the temporary user, whether the user holds a registered account, and the
// last registered user's login data and own projection screen. The file is readable by its
// owner only. The two passwords (the login password and the screen's watch password) never
// reach the file: they live in the secret store, are read from it once when the store is
// made and are kept in memory for the run. Reading takes a turn of the event loop or more:
// code that needs a saved password at start-up waits for signal_secretsLoaded while
// secretsLoaded() is false.
class UserConfig : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey {
        eKey_TmpUid = 0,
        eKey_TmpNickName = 1,
        eKey_TmpScreenName = 2,
        eKey_IsRegister = 4,
        eKey_Account = 5,
        eKey_Password = 6,
        eKey_Uid = 7,
        eKey_ScreenName = 8,
        eKey_ScreenPassword = 9,
        eKey_ConferenceId = 10,
        eKey_Timestamp = 11,
        eKey_Pic = 12,
    };
    Q_ENUM(eKey)

    struct UserInfo
    {
        UserInfo() = default;
        UserInfo(const QString& account, const QString& password, const QString& screenName,
                 const QDateTime& timestamp);
        bool operator==(const UserInfo& other) const;

        QString account;
        QString password;
        QString screenName;
        QDateTime timestamp;
        QString conferenceId;
        QString uid;
        QString pic;
    };

    struct TmpUserInfo
    {
        bool operator==(const TmpUserInfo& other) const;

        QString uid;
        QString nickName;
        QString screenName;
    };

    // Without a secret store the store uses the system keychain; a given one must outlive
    // this store.
    explicit UserConfig(const QString& fileName, QObject* parent = nullptr,
                        SecretStore* secrets = nullptr);

    UserInfo userInfo() const;
    // Writes every field of the record, the password included (as setPassword does).
    bool setUserInfo(const UserInfo& info);
    TmpUserInfo tmpUserInfo() const;
    bool setTmpUserInfo(const TmpUserInfo& info);
    QString tmpUid() const;
    bool setTmpUid(const QString& uid);

    bool isRegister() const;
    bool setIsRegister(bool registered);
    QString account() const;
    bool setAccount(const QString& account);
    QString screenName() const;
    bool setScreenName(const QString& name);
    QString conferenceId() const;
    bool setConferenceId(const QString& id);
    QString pic() const;

    // The passwords: empty until secretsLoaded, or when nothing is stored. A new value is
    // kept for this run at once and written to the secret store; an empty one removes the
    // stored secret. A write the secret store refuses is told by signal_secretNotSaved.
    QString password() const;
    void setPassword(const QString& password);
    QString screenPassword() const;
    void setScreenPassword(const QString& password);

    bool secretsLoaded() const;

    // For the two passwords as their setters do, and then true.
    bool setValue(int key, const QVariant& value) override;

signals:
    void signal_secretsLoaded();
    void signal_secretNotSaved(UserConfig::eKey key);

private:
    struct Secret
    {
        QString value;
        bool loaded = false;
    };

    QString secretName(int key) const;
    void loadSecret(int key);
    void keepSecret(int key, const QString& value);

    SecretStore* m_secretStore;
    QMap<int, Secret> m_secrets;
};
