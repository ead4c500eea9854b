/*
 * Checks UserConfig against a fresh StoreFolder and InMemorySecretStore in every slot. The ini
 * file is owner-only after construction and after writes, and plain profile fields round-trip
 * through it. The password and screen password go only to the secret store, named by the file's
 * path, '#' and the key. Secrets are read asynchronously after construction: signal_secretsLoaded
 * fires once, a value set before the read wins, and an empty value removes the secret. An
 * unavailable store keeps values only for the running session and emits signal_secretNotSaved.
 */
#include "LogCapture.h"
#include "StoreFolder.h"

#include "config/UserConfig.h"
#include "system/InMemorySecretStore.h"

#include <QtTest>

namespace {

const QString kPassword = QString::fromUtf8("Pa55-秘密");
const QString kScreenPassword = "8517";

// True only when the permissions are exactly owner read and write with no group or other bits. The
// User flags describe the current user, who owns these files, so they are expected alongside the
// Owner flags.
bool ownerOnly(const QString& path)
{
    return QFile::permissions(path)
           == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
               | QFileDevice::WriteUser);
}

} // namespace

class tst_UserConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileIsEmptyAndOwnerOnly();
    void existingFileBecomesOwnerOnly();
    void userInfoRoundTripKeepsTheScreenPassword();
    void tmpUserAndUserInfoKeysShareNamesNotEntries();
    void secretsLiveInTheSecretStoreOnly_data();
    void secretsLiveInTheSecretStoreOnly();
    void emptySecretRemovesIt();
    void profilesKeepTheirSecretsApart();
    void withoutAKeychainNothingIsRemembered();
    void valueSetBeforeTheStoredOneArrivesWins();

private:
    std::unique_ptr<StoreFolder> m_folder;
    // Shared by every UserConfig in a slot, so a later config reads what an earlier one stored.
    std::unique_ptr<InMemorySecretStore> m_secrets;
};

void tst_UserConfig::init()
{
    m_folder = std::make_unique<StoreFolder>();
    QVERIFY(m_folder->isValid());
    m_secrets = std::make_unique<InMemorySecretStore>();
}

void tst_UserConfig::cleanup()
{
    m_secrets.reset();
    m_folder.reset();
}

void tst_UserConfig::newFileIsEmptyAndOwnerOnly()
{
    UserConfig user("userConfig.ini", nullptr, m_secrets.get());
    // Right after construction the secrets are not yet read; loading completes from the event
    // loop, which wait lets run.
    QVERIFY(!user.secretsLoaded());
    QSignalSpy loaded(&user, &UserConfig::signal_secretsLoaded);
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.count(), 1);
    QVERIFY(user.secretsLoaded());

    QVERIFY(!user.isRegister());
    QCOMPARE(user.tmpUserInfo(), UserConfig::TmpUserInfo());
    QVERIFY(user.userInfo().timestamp.isNull());
    QCOMPARE(user.userInfo(), UserConfig::UserInfo());
    QVERIFY(user.password().isEmpty());
    QVERIFY(user.screenPassword().isEmpty());
    QVERIFY(ownerOnly(user.fullFileName()));
    // A fresh config leaves its file empty.
    QVERIFY(StoreFolder::bytes(user.fullFileName()).isEmpty());
}

void tst_UserConfig::existingFileBecomesOwnerOnly()
{
    const QString path = m_folder->filePath("userConfig.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[userInfo]\naccount=13800000000\n");
    file.close();
    QVERIFY(
        file.setPermissions(file.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    UserConfig user("userConfig.ini", nullptr, m_secrets.get());
    QVERIFY(ownerOnly(path));
    QCOMPARE(user.account(), QString("13800000000"));
    // A write also leaves the file owner-only.
    QVERIFY(user.setIsRegister(true));
    QVERIFY(ownerOnly(path));
}

void tst_UserConfig::userInfoRoundTripKeepsTheScreenPassword()
{
    UserConfig::UserInfo info("13800000000", kPassword, QString::fromUtf8("会议室"),
                              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    info.conferenceId = "90001";
    info.uid = "1007";
    info.pic = "icon_07";
    {
        UserConfig user("userConfig.ini", nullptr, m_secrets.get());
        user.setScreenPassword(kScreenPassword);
        QVERIFY(user.setUserInfo(info));
        QCOMPARE(user.userInfo(), info);
        QCOMPARE(user.screenPassword(), kScreenPassword);
        // Both secrets, the password inside UserInfo and the screen password, reach the store;
        // QTRY waits for the asynchronous writes.
        QTRY_COMPARE(m_secrets->secrets().size(), 2);
    }
    UserConfig fresh("userConfig.ini", nullptr, m_secrets.get());
    QTRY_VERIFY(fresh.secretsLoaded());
    QCOMPARE(fresh.userInfo(), info);
    QCOMPARE(fresh.password(), kPassword);
    QCOMPARE(fresh.screenPassword(), kScreenPassword);
}

void tst_UserConfig::tmpUserAndUserInfoKeysShareNamesNotEntries()
{
    UserConfig user("userConfig.ini", nullptr, m_secrets.get());
    // Temporary and own users both have uid and screenName keys; the plain reads below show they
    // live under the tmpUser and userInfo groups.
    QVERIFY(user.setTmpUserInfo({"t-1", QString::fromUtf8("游客"), "tmp-screen"}));
    QVERIFY(user.setScreenName("own-screen"));
    QVERIFY(user.setValue(UserConfig::eKey_Uid, "u-1"));

    QCOMPARE(user.tmpUserInfo(),
             (UserConfig::TmpUserInfo{"t-1", QString::fromUtf8("游客"), "tmp-screen"}));
    QCOMPARE(user.tmpUid(), QString("t-1"));
    QCOMPARE(user.screenName(), QString("own-screen"));
    QCOMPARE(user.userInfo().uid, QString("u-1"));
    const auto plain = StoreFolder::plainReader(user.fullFileName());
    QCOMPARE(plain->value("tmpUser/uid").toString(), QString("t-1"));
    QCOMPARE(plain->value("userInfo/uid").toString(), QString("u-1"));
    QCOMPARE(plain->value("tmpUser/screenName").toString(), QString("tmp-screen"));
    QCOMPARE(plain->value("userInfo/screenName").toString(), QString("own-screen"));
}

void tst_UserConfig::secretsLiveInTheSecretStoreOnly_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("secretName"); // after the file's path and '#'
    QTest::newRow("password") << int(UserConfig::eKey_Password) << "userInfo/password";
    QTest::newRow("screen password")
        << int(UserConfig::eKey_ScreenPassword) << "userInfo/screenPassword";
}

void tst_UserConfig::secretsLiveInTheSecretStoreOnly()
{
    QFETCH(int, key);
    QFETCH(QString, secretName);

    // Chooses the getter that matches the row's key.
    const auto get = [key](const UserConfig& user) {
        return key == UserConfig::eKey_Password ? user.password() : user.screenPassword();
    };
    QString file;
    {
        UserConfig user("userConfig.ini", nullptr, m_secrets.get());
        file = user.fullFileName();
        QVERIFY(user.setAccount("13800000000"));
        QVERIFY(user.setValue(key, kPassword)); // the generic write takes the same road
        QCOMPARE(get(user), kPassword);
        QVERIFY(user.setIsRegister(true));
        // The secret's name is the file's full path, '#' and the group and key, for example the
        // path followed by #userInfo/password.
        QTRY_COMPARE(m_secrets->secrets().value(file + "#" + secretName), kPassword);
        // keyText returns empty for the secret keys.
        QVERIFY(user.keyText(key).isEmpty());
    }
    const QByteArray bytes = StoreFolder::bytes(file);
    QVERIFY(bytes.contains("account=13800000000"));
    QVERIFY(!bytes.contains(kPassword.toUtf8()));
    QVERIFY(!bytes.contains("Pa55"));
    // Not even the word password appears in the file, in any letter case.
    QVERIFY(!bytes.toLower().contains("password"));
    QVERIFY(ownerOnly(file));

    UserConfig fresh("userConfig.ini", nullptr, m_secrets.get());
    // The getter stays empty until the asynchronous read completes.
    QVERIFY(get(fresh).isEmpty()); // not read yet
    QTRY_COMPARE(get(fresh), kPassword);
}

void tst_UserConfig::emptySecretRemovesIt()
{
    UserConfig user("userConfig.ini", nullptr, m_secrets.get());
    user.setPassword(kPassword);
    user.setScreenPassword(kScreenPassword);
    QTRY_COMPARE(m_secrets->secrets().size(), 2);

    // An empty value clears the getter at once and deletes the stored secret, so the count goes
    // from two to one to none.
    user.setPassword(QString());
    QVERIFY(user.password().isEmpty());
    QTRY_COMPARE(m_secrets->secrets().size(), 1);
    user.setScreenPassword(QString());
    QTRY_VERIFY(m_secrets->secrets().isEmpty());
}

void tst_UserConfig::profilesKeepTheirSecretsApart()
{
    UserConfig first("userConfig.ini", nullptr, m_secrets.get());
    // A file in a subfolder has a different full path, so its secret has a different name in the
    // same store.
    UserConfig second("other/userConfig.ini", nullptr, m_secrets.get());
    first.setPassword("first");
    second.setPassword("second");
    QTRY_COMPARE(m_secrets->secrets().size(), 2);

    UserConfig firstAgain("userConfig.ini", nullptr, m_secrets.get());
    QTRY_VERIFY(firstAgain.secretsLoaded());
    QCOMPARE(firstAgain.password(), QString("first"));
}

void tst_UserConfig::withoutAKeychainNothingIsRemembered()
{
    // The store reports itself unavailable; loading still completes and logs a warning.
    m_secrets->setAvailable(false);
    LogCapture log;
    {
        UserConfig user("userConfig.ini", nullptr, m_secrets.get());
        QSignalSpy notSaved(&user, &UserConfig::signal_secretNotSaved);
        QTRY_VERIFY(user.secretsLoaded());
        QVERIFY(log.contains("nothing is remembered"));

        QVERIFY(user.setAccount("13800000000"));
        user.setPassword(kPassword);
        QCOMPARE(user.password(), kPassword); // this run goes on with it
        QVERIFY(notSaved.wait());
        QCOMPARE(notSaved.count(), 1);
        // The signal carries the key that failed to save, here eKey_Password.
        QCOMPARE(notSaved.at(0).at(0).value<UserConfig::eKey>(), UserConfig::eKey_Password);
        QVERIFY(log.contains("userInfo/password was not saved"));
    }
    UserConfig fresh("userConfig.ini", nullptr, m_secrets.get());
    QTRY_VERIFY(fresh.secretsLoaded());
    QVERIFY(fresh.password().isEmpty());
    // Only plain fields survive to the next construction; the password is gone.
    QCOMPARE(fresh.account(), QString("13800000000"));
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
}

void tst_UserConfig::valueSetBeforeTheStoredOneArrivesWins()
{
    {
        UserConfig earlier("userConfig.ini", nullptr, m_secrets.get());
        earlier.setPassword("old");
        QTRY_COMPARE(m_secrets->secrets().size(), 1);
    }
    UserConfig user("userConfig.ini", nullptr, m_secrets.get());
    QSignalSpy loaded(&user, &UserConfig::signal_secretsLoaded);
    user.setPassword("new"); // before the stored "old" is read back
    user.setScreenPassword("1234");
    // Setting a secret before the read completes ends the loading at once, so signal_secretsLoaded
    // has already fired once.
    QCOMPARE(loaded.count(), 1);
    QVERIFY(user.secretsLoaded());
    // QTRY runs the event loop, so a late read of "old" would surface here; password() still
    // returns "new" and the signal does not fire again.
    QTRY_COMPARE(m_secrets->secrets().values().contains("new"), true);
    QCOMPARE(user.password(), QString("new"));
    QCOMPARE(loaded.count(), 1);
}

QTEST_GUILESS_MAIN(tst_UserConfig)
#include "tst_UserConfig.moc"
