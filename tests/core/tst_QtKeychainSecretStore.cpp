#include "LogCapture.h"
#include "StoreFolder.h"

#include "config/UserConfig.h"
#include "system/QtKeychainSecretStore.h"

#include <QtTest>

// Where no keychain service runs (as on CI), the system keychain answers at once with a
// failure; nothing is kept, nothing hangs, and the user store goes on without it.
class tst_QtKeychainSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyCallFailsAtOnce_data();
    void everyCallFailsAtOnce();
    void userStoreRemembersNothingAndGoesOn();
    void destroyedContextHearsNothing();
};

void tst_QtKeychainSecretStore::initTestCase()
{
    // A session bus that is not there, whatever runs on the machine that tests.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumadock-test-bus");
}

void tst_QtKeychainSecretStore::everyCallFailsAtOnce_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("remove") << "remove";
}

void tst_QtKeychainSecretStore::everyCallFailsAtOnce()
{
    QFETCH(QString, call);

    QtKeychainSecretStore store("lumadock-test");
    QObject context;
    int answers = 0;
    SecretStore::Result result = SecretStore::Result::Ok;
    QString secret = "untouched";
    const auto written = [&](SecretStore::Result r) {
        ++answers;
        result = r;
    };
    if (call == "read") {
        store.readSecret("key", &context, [&](SecretStore::Result r, const QString& s) {
            ++answers;
            result = r;
            secret = s;
        });
    } else if (call == "write") {
        store.writeSecret("key", "s3cret", &context, written);
    } else {
        store.removeSecret("key", &context, written);
    }
    QCOMPARE(answers, 0); // never inline
    QTRY_COMPARE(answers, 1);
    QCOMPARE(result, SecretStore::Result::Failed);
    if (call == "read")
        QVERIFY(secret.isEmpty());
}

void tst_QtKeychainSecretStore::userStoreRemembersNothingAndGoesOn()
{
    StoreFolder folder;
    LogCapture log;
    {
        UserConfig user("userConfig.ini"); // on the system keychain
        QTRY_VERIFY(user.secretsLoaded());
        QSignalSpy notSaved(&user, &UserConfig::signal_secretNotSaved);
        user.setPassword("s3cret-pw");
        QCOMPARE(user.password(), QString("s3cret-pw"));
        QVERIFY(notSaved.wait());
    }
    UserConfig next("userConfig.ini");
    QTRY_VERIFY(next.secretsLoaded());
    QVERIFY(next.password().isEmpty());
    QVERIFY(!StoreFolder::bytes(next.fullFileName()).contains("s3cret-pw"));
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains("s3cret-pw"), qPrintable(line));
}

void tst_QtKeychainSecretStore::destroyedContextHearsNothing()
{
    QtKeychainSecretStore store("lumadock-test");
    bool heard = false;
    auto* context = new QObject;
    store.writeSecret("key", "s3cret", context, [&](SecretStore::Result) { heard = true; });
    delete context;
    // A second call on a living context answers after the first job has finished.
    QObject living;
    bool second = false;
    store.readSecret("key", &living, [&](SecretStore::Result, const QString&) { second = true; });
    QTRY_VERIFY(second);
    QVERIFY(!heard);
}

QTEST_GUILESS_MAIN(tst_QtKeychainSecretStore)
#include "tst_QtKeychainSecretStore.moc"
