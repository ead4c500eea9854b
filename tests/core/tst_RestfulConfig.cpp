/*
 * Checks RestfulConfig on RestfulConfig.ini in a fresh StoreFolder for every slot. A new file gets
 * a fixed set of 23 keys, while an existing file is not filled in. url joins scheme, domain,
 * product, version, module and function into one address for each of the 17 request types. Edits
 * made through a separate reader and synced show up in the next url or domainIp call. Only
 * top-level keys change the path, not the grouped keys written into the file, and isSecret holds
 * only for the exact text true.
 */
#include "StoreFolder.h"

#include "config/RestfulConfig.h"

#include <QtTest>

class tst_RestfulConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void urlOfEveryRequestType_data();
    void urlOfEveryRequestType();
    void newFileHoldsTheDesignedKeys();
    void existingFileIsLeftAlone();
    void editedDomainIsUsedByTheNextUrl();
    void missingDomainUsesTheBuiltInAddress();
    void onlyTopLevelNamesChangeThePath_data();
    void onlyTopLevelNamesChangeThePath();
    void unknownTypeEndsInTheUserModule();
    void secretIsOnlyTrueWhenItSaysTrue_data();
    void secretIsOnlyTrueWhenItSaysTrue();

private:
    std::unique_ptr<StoreFolder> m_folder;
};

void tst_RestfulConfig::init()
{
    m_folder = std::make_unique<StoreFolder>();
}

void tst_RestfulConfig::cleanup()
{
    m_folder.reset();
}

void tst_RestfulConfig::urlOfEveryRequestType_data()
{
    QTest::addColumn<bool>("secret");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("url");

    // Path tails indexed by request type 0 to 16. Types 5 and 13 both end in info, and 6 and 12
    // both end in update, but under different modules.
    const char* const paths[] = {
        "user/tmpuser",        "user/register", "user/login",           "user/sendcode",
        "user/logout",         "user/info",     "user/update",          "user/feedback",
        "user/updatetoken",    "user/resetpwd", "version/checkversion", "screen/reportmeeting",
        "screen/update",       "screen/info",   "screen/screeninfo",    "screen/end",
        "screen/screenConfId",
    };
    for (bool secret : {false, true}) {
        for (int type = 0; type < 17; ++type) {
            // For example, secret true with type 10 gives https, the domain, then
            // dov/v1/version/checkversion.
            const QString url = QString(secret ? "https" : "http") + "://localhost:8080/dov/v1/"
                                + paths[type];
            QTest::addRow("%s %d", secret ? "https" : "http", type) << secret << type << url;
        }
    }
}

void tst_RestfulConfig::urlOfEveryRequestType()
{
    QFETCH(bool, secret);
    QFETCH(int, type);
    QFETCH(QString, url);

    RestfulConfig restful("RestfulConfig.ini");
    // setValue stores the text; isSecret then parses it back.
    QVERIFY(restful.setValue("dov/isSecret", secret ? "true" : "false"));
    QCOMPARE(restful.isSecret(), secret);
    QCOMPARE(restful.url(RestfulConfig::eFuncType(type)), url);
}

void tst_RestfulConfig::newFileHoldsTheDesignedKeys()
{
    RestfulConfig restful("RestfulConfig.ini");
    const auto plain = StoreFolder::plainReader(restful.fullFileName());
    // The full expected key set: four dov and version entries, four modules and fifteen functions,
    // 23 keys in all.
    QMap<QString, QString> expected{{"dov/domain_ip", "localhost:8080"},
                                    {"dov/isSecret", "false"},
                                    {"dov/product", "dov"},
                                    {"version/curVersion", "v1"}};
    for (const char* module : {"user", "version", "screen", "conference"})
        expected.insert(QString("modules/") + module, module);
    // "update" and "info" name a user and a screen function alike, so they share one entry.
    for (const char* function : {"tmpuser", "register", "login", "sendcode", "logout", "info",
                                 "update", "feedback", "updatetoken", "resetpwd", "checkversion",
                                 "reportmeeting", "screeninfo", "end", "screenConfId"})
        expected.insert(QString("functions/") + function, function);

    QMap<QString, QString> actual;
    for (const QString& key : plain->allKeys())
        actual.insert(key, plain->value(key).toString());
    // Comparing whole maps catches extra keys as well as missing or changed ones.
    QCOMPARE(actual, expected);
    QCOMPARE(restful.domainIp(), QString("localhost:8080"));
    QVERIFY(!restful.isSecret());
}

void tst_RestfulConfig::existingFileIsLeftAlone()
{
    const QString path = m_folder->filePath("RestfulConfig.ini");
    // Seeding one key makes the file exist before construction, so the constructor writes none of
    // the designed keys.
    StoreFolder::plainReader(path)->setValue("dov/domain_ip", "10.1.2.3:9000");
    RestfulConfig restful("RestfulConfig.ini");
    QCOMPARE(StoreFolder::plainReader(path)->allKeys(), QStringList{"dov/domain_ip"});
    // Apart from the seeded domain, url falls back to built-in parts: http, dov, v1, user and
    // login.
    QCOMPARE(restful.url(RestfulConfig::eFunc_Dov_Login),
             QString("http://10.1.2.3:9000/dov/v1/user/login"));
}

void tst_RestfulConfig::editedDomainIsUsedByTheNextUrl()
{
    RestfulConfig restful("RestfulConfig.ini");
    QCOMPARE(restful.url(RestfulConfig::eFunc_Dov_ScreenConfId),
             QString("http://localhost:8080/dov/v1/screen/screenConfId"));
    const auto byHand = StoreFolder::plainReader(restful.fullFileName());
    byHand->setValue("dov/domain_ip", "127.0.0.1:41234");
    byHand->setValue("dov/isSecret", true);
    // sync flushes the hand edits to disk so the config's next read sees both the new domain and
    // the switch to https.
    byHand->sync();
    QCOMPARE(restful.domainIp(), QString("127.0.0.1:41234"));
    QCOMPARE(restful.url(RestfulConfig::eFunc_Dov_ScreenConfId),
             QString("https://127.0.0.1:41234/dov/v1/screen/screenConfId"));
}

void tst_RestfulConfig::missingDomainUsesTheBuiltInAddress()
{
    RestfulConfig restful("RestfulConfig.ini");
    StoreFolder::plainReader(restful.fullFileName())->remove("dov/domain_ip");
    // With the key removed, domainIp falls back to a built-in address that differs from the one
    // written into new files.
    QCOMPARE(restful.domainIp(), QString("127.0.0.1:8080"));
    QCOMPARE(restful.url(RestfulConfig::eFunc_Dov_CheckVersion),
             QString("http://127.0.0.1:8080/dov/v1/version/checkversion"));
}

void tst_RestfulConfig::onlyTopLevelNamesChangeThePath_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url");

    const QString login = "http://localhost:8080/dov/v1/user/login";
    // The grouped keys written by the constructor do not affect url. Each top-level key replaces
    // one path part; for example, curVersion set to v2 turns v1 into v2.
    QTest::newRow("grouped function") << "functions/login"
                                      << "signin" << login;
    QTest::newRow("grouped module") << "modules/user"
                                    << "account" << login;
    QTest::newRow("grouped product") << "dov/product"
                                     << "other" << login;
    QTest::newRow("grouped version") << "version/curVersion"
                                     << "v2" << login;
    QTest::newRow("top-level function") << "login"
                                        << "signin"
                                        << "http://localhost:8080/dov/v1/user/signin";
    QTest::newRow("top-level module") << "user"
                                      << "account"
                                      << "http://localhost:8080/dov/v1/account/login";
    QTest::newRow("top-level product") << "product"
                                       << "other"
                                       << "http://localhost:8080/other/v1/user/login";
    QTest::newRow("top-level version") << "curVersion"
                                       << "v2"
                                       << "http://localhost:8080/dov/v2/user/login";
}

void tst_RestfulConfig::onlyTopLevelNamesChangeThePath()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, url);

    RestfulConfig restful("RestfulConfig.ini");
    QVERIFY(restful.setValue(key, value));
    QCOMPARE(restful.url(RestfulConfig::eFunc_Dov_Login), url);
}

void tst_RestfulConfig::unknownTypeEndsInTheUserModule()
{
    RestfulConfig restful("RestfulConfig.ini");
    // Types above 16 or below 0 keep the user module but get an empty function, so the address
    // ends in user/.
    QCOMPARE(restful.url(RestfulConfig::eFuncType(17)),
             QString("http://localhost:8080/dov/v1/user/"));
    QCOMPARE(restful.url(RestfulConfig::eFuncType(-1)),
             QString("http://localhost:8080/dov/v1/user/"));
}

void tst_RestfulConfig::secretIsOnlyTrueWhenItSaysTrue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("secret");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    // Any text other than exactly true, including 1, reads as not secret.
    QTest::newRow("maybe") << "maybe" << false;
    QTest::newRow("one") << "1" << false;
}

void tst_RestfulConfig::secretIsOnlyTrueWhenItSaysTrue()
{
    QFETCH(QString, text);
    QFETCH(bool, secret);
    RestfulConfig restful("RestfulConfig.ini");
    QVERIFY(restful.setValue("dov/isSecret", text));
    QCOMPARE(restful.isSecret(), secret);
}

QTEST_GUILESS_MAIN(tst_RestfulConfig)
#include "tst_RestfulConfig.moc"
