/*
 * Tests the ini-backed configuration stores through data rows that pair a factory for a store with
 * a key id, its ini key text, and a getter and setter. everyKey checks each key's default in
 * memory and on disk, the write, and that a second store made on the same file reads the written
 * value back. The other cases check that defaults go only into a file the store creates itself,
 * that booleans accept only true or false text, and that unknown key ids and unwritable folders
 * are refused and logged. They also check that ConfigManage and DovHistory own their stores, and
 * the rules for the login history list. Each case makes its own StoreFolder and
 * InMemorySecretStore, and everyKey checks that the file lies inside that folder.
 */
#include "LogCapture.h"
#include "StoreFolder.h"

#include "config/ApplicationHistory.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "config/UserPrivacyHistory.h"
#include "config/VersionConfig.h"
#include "history/DovHistory.h"
#include "system/InMemorySecretStore.h"

#include <QtTest>

#include <QDir>

#include <functional>
#include <type_traits>

// How a row makes its store, and reads and writes its key through the store's own
// getter and setter.
using StoreMaker = std::function<ConfigStore*(SecretStore*)>;
using Getter = std::function<QVariant(ConfigStore*)>;
using Setter = std::function<bool(ConfigStore*, const QVariant&)>;
// QTest::addColumn and QFETCH need each column type registered as a metatype, so these three
// std::function types can be carried as row data.
Q_DECLARE_METATYPE(StoreMaker)
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)

namespace {

// The returned factory captures the file name by value and makes a new store on each call.
// everyKey relies on this to open a second store on the same file after the first is gone.
// UserConfig is also given the row's secret store, and UserPrivacyHistory a second "History"
// argument.
template <class Store> StoreMaker maker(const QString& fileName)
{
    return [fileName](SecretStore* secrets) -> ConfigStore* {
        // if constexpr compiles only the branch for the Store in hand, so each type needs only the
        // constructor its own branch calls.
        if constexpr (std::is_same_v<Store, UserConfig>)
            return new UserConfig(fileName, nullptr, secrets);
        else if constexpr (std::is_same_v<Store, UserPrivacyHistory>)
            return new UserPrivacyHistory(fileName, QStringLiteral("History"));
        else
            return new Store(fileName);
    };
}

// Adapts a const member getter to a Getter. The static_cast holds only when the row pairs this
// getter with a maker for the same Store type. fromValue keeps the getter's own type, so QCOMPARE
// against the row's QVariant compares like with like.
template <class Store, class R> Getter getter(R (Store::*get)() const)
{
    return [get](ConfigStore* store) {
        return QVariant::fromValue((static_cast<Store*>(store)->*get)());
    };
}

// std::decay_t strips reference and const from the setter's parameter, so a setter taking const
// QString& gets the QVariant's value as a plain QString.
template <class Store, class A> Setter setter(bool (Store::*set)(A))
{
    return [set](ConfigStore* store, const QVariant& value) {
        return (static_cast<Store*>(store)->*set)(value.value<std::decay_t<A>>());
    };
}

// Reads through the generic ConfigStore::value, using the key id that everyKey stores in the
// dynamic "key" property right after making the store. Without that property, toInt gives 0.
Getter generic()
{
    return [](ConfigStore* store) { return store->value(store->property("key").toInt()); };
}

// The write counterpart of generic(), with the same reliance on the "key" property. Every privacy
// row writes this way.
Setter genericSet()
{
    return [](ConfigStore* store, const QVariant& value) {
        return store->setValue(store->property("key").toInt(), value);
    };
}

// A stored value as the caller wrote it: the file holds text, which a plain reader turns
// back into the written type.
QVariant asType(QVariant value, const QVariant& like)
{
    // Only a present value is converted, so a key the file lacks stays invalid and matches an
    // invalid expectation. For example, the file text "20000" becomes the int 20000 when the
    // expected value is 20000.
    if (value.isValid())
        value.convert(like.userType());
    return value;
}

// Two rows write this non-ASCII text, one for UserConfig's screen name and one for
// UserPrivacyHistory's. Both must round-trip it through their files.
const QString kScreen = QString::fromUtf8("会议室 A");

} // namespace

class tst_ConfigStores : public QObject
{
    Q_OBJECT

private slots:
    void everyKey_data();
    void everyKey();
    void defaultsOnlyOnANewFile_data();
    void defaultsOnlyOnANewFile();
    void unknownKeyIdIsRefused();
    void booleansReadOnlyTrueOrFalse_data();
    void booleansReadOnlyTrueOrFalse();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void configManageCreatesTheFiveStores();
    void dovHistoryOwnsTheLoginHistory();
    void loginHistoryListMustHoldFourEntries_data();
    void loginHistoryListMustHoldFourEntries();
    void loginHistoryNeverStoresAPassword();
};

// The row lambda pushes the written value twice, as both written and readBack, because for most
// keys the getter returns what was set. Only the version row is added by hand so that the two can
// differ.
void tst_ConfigStores::everyKey_data()
{
    QTest::addColumn<StoreMaker>("make");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("iniKey");
    QTest::addColumn<QVariant>("initial");       // what the getter gives on a new file
    QTest::addColumn<QVariant>("initialInFile"); // invalid: the new file lacks the key
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("readBack"); // what the getter gives after the write
    QTest::addColumn<Getter>("get");
    QTest::addColumn<Setter>("set");

    // none, an invalid QVariant, stands for a key the file lacks or a getter with no value. noText
    // is a null QString, which is what string getters give on a new file.
    const QVariant none;
    const QVariant noText = QString();
    const auto row = [](const char* name, const StoreMaker& make, int key, const QString& iniKey,
                        const QVariant& initial, const QVariant& inFile, const QVariant& written,
                        const Getter& get, const Setter& set) {
        QTest::newRow(name) << make << key << iniKey << initial << inFile << written << written
                            << get << set;
    };

    // One factory serves all setting rows. It is called anew for each store, so rows share no
    // store object.
    const StoreMaker setting = maker<SettingConfig>("SettingConfig.ini");
    row("setting currentAudio", setting, SettingConfig::eKey_CurrentAudio, "Audio/CurrentAudio",
        noText, none, QString::fromUtf8("扬声器 (USB Audio)"), getter(&SettingConfig::currentAudio),
        setter(&SettingConfig::setCurrentAudio));
    row("setting currentMic", setting, SettingConfig::eKey_CurrentMic, "Audio/CurrentMic", noText,
        none, QString::fromUtf8("麦克风"), getter(&SettingConfig::currentMic),
        setter(&SettingConfig::setCurrentMic));
    // This is the only setting row whose new file already holds the key, with false.
    // defaultsOnlyOnANewFile lists the same key.
    row("setting bootAutomaticallyRun", setting, SettingConfig::eKey_BootAutomaticallyRun,
        "Common/BootAutomaticallyRun", false, false, true,
        getter(&SettingConfig::bootAutomaticallyRun),
        setter(&SettingConfig::setBootAutomaticallyRun));
    row("setting miniToSystemTray", setting, SettingConfig::eKey_MiniToSystemTray,
        "Common/MiniToSystemTray", false, none, true, getter(&SettingConfig::miniToSystemTray),
        setter(&SettingConfig::setMiniToSystemTray));
    row("setting fullScreenOnMeeting", setting, SettingConfig::eKey_FullScreenOnMeeting,
        "Common/FullScreentOnMeeting", false, none, true,
        getter(&SettingConfig::fullScreenOnMeeting),
        setter(&SettingConfig::setFullScreenOnMeeting));
    row("setting captureScreenLocation", setting, SettingConfig::eKey_CaptureScreenLocation,
        "Common/CaptrueScreenLocation", noText, none, QString::fromUtf8("/home/u/图片 2"),
        getter(&SettingConfig::captureScreenLocation),
        setter(&SettingConfig::setCaptureScreenLocation));

    const StoreMaker version = maker<VersionConfig>("Version.ini");
    // The write of "0.9.0" reaches the file, as everyKey's final check on the plain reader shows.
    // The getter still gives "1.0.0" before and after, so readBack differs from written here.
    QTest::newRow("version currentVersion is the program's")
        << version << int(VersionConfig::eKey_CurrentVersion) << "Version/currentVersion"
        << QVariant("1.0.0") << QVariant("1.0.0") << QVariant("0.9.0") << QVariant("1.0.0")
        << getter(&VersionConfig::currentVersion) << setter(&VersionConfig::setCurrentVersion);
    row("version ignoreVersion", version, VersionConfig::eKey_IgnoreVersion, "Version/ignorVersion",
        noText, none, "1.2.0", getter(&VersionConfig::ignoreVersion),
        setter(&VersionConfig::setIgnoreVersion));

    const StoreMaker privacy = maker<PrivacyConfig>("PrivacyConfig.ini");
    // For every privacy key, initial serves as both the getter's default and the file's value, so
    // a new PrivacyConfig file must hold each of these keys. Integer defaults sit in the file as
    // text, and asType turns them back into ints.
    const struct
    {
        const char* name;
        int key;
        const char* iniKey;
        QVariant initial;
        QVariant written;
        Getter get;
    } privacyKeys[] = {
        {"privacy str1", PrivacyConfig::eKey_InviteStr1, "Invite/str1",
         QString::fromUtf8("邀请您加入Lumadock室，请点击链接加入"), QString::fromUtf8("请加入"),
         generic()},
        {"privacy str2", PrivacyConfig::eKey_InviteStr2, "Invite/str2",
         QString::fromUtf8("\r\n您也可以直接输入投影幕名称"), "\r\nor type", generic()},
        {"privacy str3", PrivacyConfig::eKey_InviteStr3, "Invite/str3",
         QString::fromUtf8("加入，观看密码"), "with", generic()},
        {"privacy str4", PrivacyConfig::eKey_InviteStr4, "Invite/str4", QString::fromUtf8("加入。"),
         "end.", generic()},
        {"privacy waitShareReplayTime", PrivacyConfig::eKey_WaitShareReplayTime,
         "share/waitShareReplayTime", 20000, 30000, getter(&PrivacyConfig::waitShareReplayTime)},
        {"privacy appid", PrivacyConfig::eKey_AppId, "product/appid",
         "7c0e5a93d1b84f26a05e9c3b8d4f1a62", "0123456789abcdef0123456789abcdef",
         getter(&PrivacyConfig::appId)},
        {"privacy captureInterval", PrivacyConfig::eKey_CaptureInterval, "capture/interval", 25, 40,
         getter(&PrivacyConfig::captureInterval)},
        {"privacy restfulTimeout", PrivacyConfig::eKey_RestfulTimeout, "restful/timeout", 5000,
         8000, getter(&PrivacyConfig::restfulTimeout)},
    };
    // Every privacy row is written through genericSet, while reads go through either generic() or
    // the key's typed getter.
    for (const auto& k : privacyKeys)
        row(k.name, privacy, k.key, k.iniKey, k.initial, k.initial, k.written, k.get, genericSet());

    // The tmp user and user info getters return structs, so these lambdas pick one field each and
    // wrap it as a QVariant.
    const StoreMaker user = maker<UserConfig>("userConfig.ini");
    const Getter tmpNickName = [](ConfigStore* s) {
        return QVariant(static_cast<UserConfig*>(s)->tmpUserInfo().nickName);
    };
    const Getter tmpScreenName = [](ConfigStore* s) {
        return QVariant(static_cast<UserConfig*>(s)->tmpUserInfo().screenName);
    };
    const Getter uid = [](ConfigStore* s) {
        return QVariant(static_cast<UserConfig*>(s)->userInfo().uid);
    };
    const Getter timestamp = [](ConfigStore* s) {
        return QVariant(static_cast<UserConfig*>(s)->userInfo().timestamp);
    };
    row("user tmpUid", user, UserConfig::eKey_TmpUid, "tmpUser/uid", noText, none, "t-41",
        getter(&UserConfig::tmpUid), setter(&UserConfig::setTmpUid));
    row("user tmp nickName", user, UserConfig::eKey_TmpNickName, "tmpUser/nickName", noText, none,
        QString::fromUtf8("游客"), tmpNickName, genericSet());
    row("user tmp screenName", user, UserConfig::eKey_TmpScreenName, "tmpUser/screenName", noText,
        none, "guest-screen", tmpScreenName, genericSet());
    row("user isRegister", user, UserConfig::eKey_IsRegister, "flag/isRegister", false, none, true,
        getter(&UserConfig::isRegister), setter(&UserConfig::setIsRegister));
    row("user account", user, UserConfig::eKey_Account, "userInfo/account", noText, none,
        "13800000000", getter(&UserConfig::account), setter(&UserConfig::setAccount));
    row("user uid", user, UserConfig::eKey_Uid, "userInfo/uid", noText, none, "1007", uid,
        genericSet());
    row("user screenName", user, UserConfig::eKey_ScreenName, "userInfo/screenName", noText, none,
        kScreen, getter(&UserConfig::screenName), setter(&UserConfig::setScreenName));
    row("user conferenceId", user, UserConfig::eKey_ConferenceId, "userInfo/conferenceId", noText,
        none, "90001", getter(&UserConfig::conferenceId), setter(&UserConfig::setConferenceId));
    // The initial value is a null QDateTime rather than none, because the getter always returns a
    // QDateTime. The written time carries 123 ms, so the file text must keep milliseconds to
    // compare equal after asType.
    row("user timestamp", user, UserConfig::eKey_Timestamp, "userInfo/timestamp", QDateTime(), none,
        QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123)), timestamp, genericSet());
    row("user pic", user, UserConfig::eKey_Pic, "userInfo/pic", noText, none, "icon_07",
        getter(&UserConfig::pic), genericSet());

    // A new ApplicationHistory file holds this four-entry list, and the getter returns it
    // unchanged.
    const QStringList defaultLogin{"userid1,", "name", "password", "icon"};
    row("applicationHistory LoginUser", maker<ApplicationHistory>("ApplicationHistory.ini"),
        ApplicationHistory::eKey_LoginUser, "userList/LoginUser", defaultLogin, defaultLogin,
        QStringList{"1007", "Ann", "password", "icon_02"}, generic(), genericSet());
    // UserPrivacyHistory neither writes the key into a new file nor gives a value for it, so both
    // initial and inFile are invalid.
    row("userPrivacyHistory ScreenName", maker<UserPrivacyHistory>("UserPrivacy.ini"),
        UserPrivacyHistory::eKey_ScreenName, "ScreenHistory/ScreenName", none, none, kScreen,
        generic(), genericSet());
}

void tst_ConfigStores::everyKey()
{
    QFETCH(StoreMaker, make);
    QFETCH(int, key);
    QFETCH(QString, iniKey);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, initialInFile);
    QFETCH(QVariant, written);
    QFETCH(QVariant, readBack);
    QFETCH(Getter, get);
    QFETCH(Setter, set);

    // The folder and secrets are made before any store, so the store's file path falls under this
    // case's folder.
    StoreFolder folder;
    InMemorySecretStore secrets;
    QString file;
    {
        // The first store lives only inside this block. It is destroyed before the second one is
        // made, so the second must get the value from the file.
        std::unique_ptr<ConfigStore> store(make(&secrets));
        store->setProperty("key", key);
        file = store->fullFileName();
        // keyText maps the numeric key id to its ini key text, including the text's own spelling.
        QCOMPARE(store->keyText(key), iniKey);
        QCOMPARE(get(store.get()), initial);
        // The plain reader opens the file apart from the store, so presence and text are checked
        // as stored on disk.
        const auto plain = StoreFolder::plainReader(file);
        QCOMPARE(plain->contains(iniKey), initialInFile.isValid());
        QCOMPARE(asType(plain->value(iniKey), initialInFile), initialInFile);

        // The setter must report success before the value is read back through the same store.
        QVERIFY(set(store.get(), written));
        QCOMPARE(get(store.get()), readBack);
    }
    // The second store gets the same secret store, so anything the first wrote there is still
    // present.
    std::unique_ptr<ConfigStore> fresh(make(&secrets));
    fresh->setProperty("key", key);
    QCOMPARE(fresh->fullFileName(), file);
    QCOMPARE(get(fresh.get()), readBack);
    // The file holds the written value even where the getter reports something else, as in the
    // version row.
    QCOMPARE(asType(StoreFolder::plainReader(file)->value(iniKey), written), written);
    QVERIFY(file.startsWith(folder.path() + "/"));
}

// newFileKeys lists every key a store writes into a file it creates; allKeys must match it
// exactly. UserConfig and UserPrivacyHistory write none.
void tst_ConfigStores::defaultsOnlyOnANewFile_data()
{
    QTest::addColumn<StoreMaker>("make");
    QTest::addColumn<QStringList>("newFileKeys");

    QTest::newRow("setting") << maker<SettingConfig>("SettingConfig.ini")
                             << QStringList{"Common/BootAutomaticallyRun"};
    QTest::newRow("version") << maker<VersionConfig>("Version.ini")
                             << QStringList{"Version/currentVersion"};
    QTest::newRow("user writes nothing") << maker<UserConfig>("userConfig.ini") << QStringList{};
    QTest::newRow("applicationHistory")
        << maker<ApplicationHistory>("ApplicationHistory.ini") << QStringList{"userList/LoginUser"};
    QTest::newRow("userPrivacyHistory writes nothing")
        << maker<UserPrivacyHistory>("UserPrivacy.ini") << QStringList{};
}

// A first store creates the file and its defaults are checked. The file is then replaced by a
// foreign one, and a second store must add nothing to it.
void tst_ConfigStores::defaultsOnlyOnANewFile()
{
    QFETCH(StoreMaker, make);
    QFETCH(QStringList, newFileKeys);

    StoreFolder folder;
    InMemorySecretStore secrets;
    QString file;
    {
        std::unique_ptr<ConfigStore> store(make(&secrets));
        file = store->fullFileName();
        QCOMPARE(StoreFolder::plainReader(file)->allKeys(), newFileKeys);
    }
    // An existing file is left as it is, missing keys included.
    QFile::remove(file);
    // mkpath makes sure the store's folder exists before the replacement file is written,
    // whichever subfolder the store uses.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile existing(file);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("[mine]\nkept=1\n");
    existing.close();
    std::unique_ptr<ConfigStore> again(make(&secrets));
    // The text "[mine]\nkept=1" reads back as the single key "mine/kept", so no default was added.
    QCOMPARE(StoreFolder::plainReader(file)->allKeys(), QStringList{"mine/kept"});
}

// Each of the four flags is crossed with each of the seven texts, giving 28 rows named "<flag>
// <text>".
void tst_ConfigStores::booleansReadOnlyTrueOrFalse_data()
{
    QTest::addColumn<StoreMaker>("make");
    QTest::addColumn<QString>("iniKey");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    struct Flag
    {
        const char* name;
        StoreMaker make;
        const char* iniKey;
        Getter get;
    };
    const Flag flags[] = {
        {"autostart", maker<SettingConfig>("SettingConfig.ini"), "Common/BootAutomaticallyRun",
         getter(&SettingConfig::bootAutomaticallyRun)},
        {"tray", maker<SettingConfig>("SettingConfig.ini"), "Common/MiniToSystemTray",
         getter(&SettingConfig::miniToSystemTray)},
        {"full screen", maker<SettingConfig>("SettingConfig.ini"), "Common/FullScreentOnMeeting",
         getter(&SettingConfig::fullScreenOnMeeting)},
        {"registered", maker<UserConfig>("userConfig.ini"), "flag/isRegister",
         getter(&UserConfig::isRegister)},
    };
    // Only "true" and "TRUE" read as true. "1" and "yes" read as false like any other text, and so
    // does an empty value.
    const QList<QPair<const char*, bool>> texts = {
        {"true", true}, {"TRUE", true}, {"false", false}, {"maybe", false},
        {"1", false},   {"yes", false}, {"", false}};
    for (const Flag& flag : flags) {
        for (const auto& text : texts)
            QTest::addRow("%s %s", flag.name, text.first)
                << flag.make << flag.iniKey << flag.get << text.first << text.second;
    }
}

// Any text but the designed "true" and "false" is the default, false: "maybe" must not
// turn the autostart entry on.
void tst_ConfigStores::booleansReadOnlyTrueOrFalse()
{
    QFETCH(StoreMaker, make);
    QFETCH(QString, iniKey);
    QFETCH(Getter, get);
    QFETCH(QString, text);
    QFETCH(bool, expected);

    StoreFolder folder;
    InMemorySecretStore secrets;
    // A short-lived store is made only to learn the file name. It is destroyed at the end of this
    // statement, before the file is truncated and rewritten.
    QFile file(std::unique_ptr<ConfigStore>(make(&secrets))->fullFileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The ini key is split at its first '/', so "Common/BootAutomaticallyRun" with "maybe" becomes
    // "[Common]\nBootAutomaticallyRun=maybe".
    file.write(QStringLiteral("[%1]\n%2=%3\n")
                   .arg(iniKey.section('/', 0, 0), iniKey.section('/', 1), text)
                   .toUtf8());
    file.close();
    // This store is made after the text is on disk, so its getter parses that text.
    std::unique_ptr<ConfigStore> store(make(&secrets));
    QCOMPARE(get(store.get()).toBool(), expected);
}

// Key id 3 has no ini key in UserConfig. Reading, writing and naming it all fail, the failure is
// logged with the id, and the file still holds no keys afterwards.
void tst_ConfigStores::unknownKeyIdIsRefused()
{
    StoreFolder folder;
    InMemorySecretStore secrets;
    UserConfig user("userConfig.ini", nullptr, &secrets);
    LogCapture log;
    QVERIFY(user.keyText(3).isEmpty());
    QVERIFY(!user.setValue(3, "x"));
    QVERIFY(!user.value(3).isValid());
    QVERIFY(log.contains("unknown key 3"));
    QCOMPARE(StoreFolder::plainReader(user.fullFileName())->allKeys(), QStringList{});
}

// One key per store type. Every row is given the same four-item list, because the case checks only
// that the write is refused and logged.
void tst_ConfigStores::unwritableFileIsReported_data()
{
    QTest::addColumn<StoreMaker>("make");
    QTest::addColumn<int>("key");

    QTest::newRow("setting") << maker<SettingConfig>("SettingConfig.ini")
                             << int(SettingConfig::eKey_CurrentMic);
    QTest::newRow("version") << maker<VersionConfig>("Version.ini")
                             << int(VersionConfig::eKey_IgnoreVersion);
    QTest::newRow("privacy") << maker<PrivacyConfig>("PrivacyConfig.ini")
                             << int(PrivacyConfig::eKey_CaptureInterval);
    QTest::newRow("user") << maker<UserConfig>("userConfig.ini") << int(UserConfig::eKey_Account);
    QTest::newRow("applicationHistory") << maker<ApplicationHistory>("ApplicationHistory.ini")
                                        << int(ApplicationHistory::eKey_LoginUser);
    QTest::newRow("userPrivacyHistory")
        << maker<UserPrivacyHistory>("UserPrivacy.ini") << int(UserPrivacyHistory::eKey_ScreenName);
}

void tst_ConfigStores::unwritableFileIsReported()
{
    QFETCH(StoreMaker, make);
    QFETCH(int, key);

    StoreFolder folder;
    // A file where the folder should be stops every writer, whatever its rights.
    QFile blocker(folder.filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Stores made after this call take their folder under the path of a regular file, so no folder
    // can be created for their files.
    Vok::VokIniConfig::setBaseFolder(blocker.fileName());

    InMemorySecretStore secrets;
    LogCapture log;
    std::unique_ptr<ConfigStore> store(make(&secrets));
    QVERIFY(!store->setValue(key, QStringList{"1", "2", "3", "4"}));
    // The log line names the full file path the store tried to write.
    QVERIFY(log.contains("cannot write " + store->fullFileName()));
}

// The five stores are checked in the order of the names list. Each must exist, have manage as its
// parent and have its file already on disk.
void tst_ConfigStores::configManageCreatesTheFiveStores()
{
    StoreFolder folder;
    InMemorySecretStore secrets;
    ConfigManage manage(nullptr, &secrets);

    const QList<Vok::VokIniConfig*> stores{manage.restfulConfig(), manage.settingConfig(),
                                           manage.versionConfig(), manage.privacyConfig(),
                                           manage.userConfig()};
    const QStringList names{"RestfulConfig.ini", "SettingConfig.ini", "Version.ini",
                            "PrivacyConfig.ini", "userConfig.ini"};
    for (int i = 0; i < stores.size(); ++i) {
        QVERIFY(stores.at(i));
        QCOMPARE(stores.at(i)->parent(), &manage);
        QCOMPARE(stores.at(i)->fullFileName(), folder.filePath(names.at(i)));
        QVERIFY2(QFile::exists(folder.filePath(names.at(i))), qPrintable(names.at(i)));
    }

    // The password goes to the secret store, not the ini file. QTRY_COMPARE polls, so the secret
    // may arrive after the call returns, and exactly one secret must hold it.
    manage.userConfig()->setPassword("pw-1");
    QTRY_COMPARE(secrets.secrets().size(), 1);
    QCOMPARE(secrets.secrets().values(), QStringList{"pw-1"});
}

// Made with no secret store, DovHistory keeps its store in a History subfolder. A new file holds
// the default login record as a list.
void tst_ConfigStores::dovHistoryOwnsTheLoginHistory()
{
    StoreFolder folder;
    DovHistory history;
    ApplicationHistory* store = history.applicationHistory();
    QCOMPARE(store->parent(), &history);
    QCOMPARE(store->fullFileName(), folder.filePath("History/ApplicationHistory.ini"));
    QCOMPARE(store->value(ApplicationHistory::eKey_LoginUser).toStringList(),
             ApplicationHistory::LoginUserHistory().toStringList());
}

// Only a list of exactly four entries is taken. Three, five or none leave the defaults in place
// and log an error.
void tst_ConfigStores::loginHistoryListMustHoldFourEntries_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("taken");
    QTest::newRow("three") << QStringList{"1", "Ann", "icon"} << false;
    QTest::newRow("five") << QStringList{"1", "Ann", "x", "icon", "more"} << false;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("four") << QStringList{"1", "Ann", "x", "icon_02"} << true;
}

void tst_ConfigStores::loginHistoryListMustHoldFourEntries()
{
    QFETCH(QStringList, list);
    QFETCH(bool, taken);

    LogCapture log;
    ApplicationHistory::LoginUserHistory record;
    record.fromStringList(list);
    // When the list is refused, the fields keep their defaults "userid1,", "name" and "icon". The
    // entry at index 2, the password, is not compared here.
    QCOMPARE(record.userId, taken ? list.at(0) : QString("userid1,"));
    QCOMPARE(record.name, taken ? list.at(1) : QString("name"));
    QCOMPARE(record.icon, taken ? list.at(3) : QString("icon"));
    // The error line ends with the list joined by commas. An empty list gives a line that ends
    // right after the message.
    QCOMPARE(log.contains("ApplicationHistory::LoginUserHistory fromStringList count error "
                          + list.join(',')),
             !taken);
}

// The password from the list is kept in memory, but toStringList puts the fixed text "password" in
// its place.
void tst_ConfigStores::loginHistoryNeverStoresAPassword()
{
    ApplicationHistory::LoginUserHistory record;
    record.fromStringList({"1", "Ann", "s3cret", "icon_02"});
    QCOMPARE(record.password, QString("s3cret"));
    QCOMPARE(record.toStringList(), (QStringList{"1", "Ann", "password", "icon_02"}));
}

// No widgets are used, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_ConfigStores)
#include "tst_ConfigStores.moc"
