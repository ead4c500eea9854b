/*
 * Checks PrivacyConfig on an ini file in a fresh store folder. A start, which is constructing the
 * config, writes the initial value back into any of eight keys that is missing, empty, zero or not
 * a number, and leaves every other stored value alone, negative numbers included. A value edited
 * by hand between starts is read as stored until the next start heals it. inviteText is checked
 * for how it joins the invite texts with the nickname, screen name, link and password. A separate
 * plain reader on the same path seeds the file and inspects it.
 */
#include "StoreFolder.h"

#include "config/PrivacyConfig.h"

#include <QtTest>

namespace {

// Initial invite texts the config is expected to write; they are compared exactly, not
// interpreted.
const QString kStr1 = QString::fromUtf8("邀请您加入Lumadock室，请点击链接加入");
const QString kStr2 = QString::fromUtf8("\r\n您也可以直接输入投影幕名称");
const QString kStr3 = QString::fromUtf8("加入，观看密码");
const QString kStr4 = QString::fromUtf8("加入。");

} // namespace

class tst_PrivacyConfig : public QObject
{
    Q_OBJECT

private slots:
    void everyStartHealsEmptyValues_data();
    void everyStartHealsEmptyValues();
    void valueEditedBetweenStartsReadsAsStored();
    void inviteText_data();
    void inviteText();
};

void tst_PrivacyConfig::everyStartHealsEmptyValues_data()
{
    QTest::addColumn<QString>("iniKey");
    QTest::addColumn<QVariant>("stored"); // invalid: the key is missing
    QTest::addColumn<QVariant>("afterStart");

    // Each key carries its initial value and a custom value that a start must leave unchanged.
    const struct
    {
        const char* iniKey;
        QVariant initial;
        QVariant custom;
    } keys[] = {
        {"Invite/str1", kStr1, "join me"},
        {"Invite/str2", kStr2, " then type"},
        {"Invite/str3", kStr3, "and"},
        {"Invite/str4", kStr4, "."},
        {"share/waitShareReplayTime", 20000, 15000},
        {"product/appid", "7c0e5a93d1b84f26a05e9c3b8d4f1a62", "0123456789abcdef0123456789abcdef"},
        {"capture/interval", 25, 40},
        {"restful/timeout", 5000, 8000},
    };
    for (const auto& key : keys) {
        // An int initial value adds a zero row plus not-a-number and negative rows; a string value
        // adds an empty row instead. For example, capture/interval yields five rows: missing, zero
        // and not a number all expect 25, kept expects 40 and negative kept expects -5.
        const bool number = key.initial.type() == QVariant::Int;
        const QByteArray name(key.iniKey);
        QTest::newRow(name + " missing") << key.iniKey << QVariant() << key.initial;
        QTest::newRow(name + (number ? " zero" : " empty"))
            << key.iniKey << (number ? QVariant(0) : QVariant(QString())) << key.initial;
        QTest::newRow(name + " kept") << key.iniKey << key.custom << key.custom;
        if (number) {
            QTest::newRow(name + " not a number") << key.iniKey << QVariant("fast") << key.initial;
            QTest::newRow(name + " negative kept") << key.iniKey << QVariant(-5) << QVariant(-5);
        }
    }
}

void tst_PrivacyConfig::everyStartHealsEmptyValues()
{
    QFETCH(QString, iniKey);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, afterStart);

    StoreFolder folder;
    const QString path = folder.filePath("PrivacyConfig.ini");
    {
        // Every other key holds a value of its own, which a start must not touch.
        const auto plain = StoreFolder::plainReader(path);
        plain->setValue("Invite/str1", "a");
        plain->setValue("Invite/str2", "b");
        plain->setValue("Invite/str3", "c");
        plain->setValue("Invite/str4", "d");
        plain->setValue("share/waitShareReplayTime", 1);
        plain->setValue("product/appid", "e");
        plain->setValue("capture/interval", 2);
        plain->setValue("restful/timeout", 3);
        if (stored.isValid())
            plain->setValue(iniKey, stored);
        else
            plain->remove(iniKey);
    }
    // This construction is the start under test; the file is then read back through a separate
    // plain reader.
    PrivacyConfig privacy("PrivacyConfig.ini");
    const auto plain = StoreFolder::plainReader(path);
    QVariant now = plain->value(iniKey);
    // Converting to the expected value's type lets a number read back as text still compare equal
    // to an int.
    QVERIFY(now.convert(afterStart.userType()));
    QCOMPARE(now, afterStart);
    // Still eight keys: healing one key adds none.
    QCOMPARE(plain->allKeys().size(), 8);
    // captureInterval returns the untouched seed value 2 unless this row targets that key.
    if (iniKey != "capture/interval")
        QCOMPARE(privacy.captureInterval(), 2);
    if (iniKey != "Invite/str1")
        QCOMPARE(plain->value("Invite/str1").toString(), QString("a"));
}

void tst_PrivacyConfig::valueEditedBetweenStartsReadsAsStored()
{
    StoreFolder folder;
    PrivacyConfig privacy("PrivacyConfig.ini");
    // 5000 is the initial timeout written into the new file. After the plain edit to "soon", this
    // same object reads 0 instead of healing it; only the next construction writes 5000 back.
    QCOMPARE(privacy.restfulTimeout(), 5000);
    StoreFolder::plainReader(privacy.fullFileName())->setValue("restful/timeout", "soon");
    QCOMPARE(privacy.restfulTimeout(), 0);
    PrivacyConfig next("PrivacyConfig.ini");
    QCOMPARE(next.restfulTimeout(), 5000);
}

void tst_PrivacyConfig::inviteText_data()
{
    QTest::addColumn<QString>("str1"); // empty: the initial text
    QTest::addColumn<QString>("nickName");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    const QString link = "http://host/joinmeeting?id=42";
    // Without a password, the parts are the bracketed nickname, str1, link, str2, bracketed screen
    // name and str4. A password replaces str4 with str3 followed by the bracketed password.
    QTest::newRow("no password: six parts ending with str4")
        << ""
        << "Ann"
        << "Room"
        << "" << link
        << QString::fromUtf8("【Ann】") + kStr1 + link + kStr2 + QString::fromUtf8("【Room】")
               + kStr4;
    QTest::newRow("password: seven parts, no str4")
        << ""
        << "Ann"
        << "Room"
        << "8517" << link
        << QString::fromUtf8("【Ann】") + kStr1 + link + kStr2 + QString::fromUtf8("【Room】")
               + kStr3 + QString::fromUtf8("【8517】");
    // The expected text keeps %1, %2, %3, %5 and %7 from the arguments as typed, so no argument is
    // substituted into another.
    QTest::newRow("placeholders in the arguments stay as typed")
        << ""
        << "%1%2"
        << "%3 room"
        << "%7"
        << "http://h/?a=%5"
        << QString::fromUtf8("【%1%2】") + kStr1 + "http://h/?a=%5" + kStr2
               + QString::fromUtf8("【%3 room】") + kStr3 + QString::fromUtf8("【%7】");
    QTest::newRow("edited str1 is used") << "Come: "
                                         << "Ann"
                                         << "Room"
                                         << "" << link
                                         << QString::fromUtf8("【Ann】Come: ") + link + kStr2
                                                + QString::fromUtf8("【Room】") + kStr4;
}

void tst_PrivacyConfig::inviteText()
{
    QFETCH(QString, str1);
    QFETCH(QString, nickName);
    QFETCH(QString, screenName);
    QFETCH(QString, password);
    QFETCH(QString, link);
    QFETCH(QString, expected);

    StoreFolder folder;
    // An empty str1 column leaves Invite/str1 unwritten, so construction writes the initial text.
    if (!str1.isEmpty())
        StoreFolder::plainReader(folder.filePath("PrivacyConfig.ini"))
            ->setValue("Invite/str1", str1);
    PrivacyConfig privacy("PrivacyConfig.ini");
    QCOMPARE(privacy.inviteText(nickName, screenName, password, link), expected);
}

QTEST_GUILESS_MAIN(tst_PrivacyConfig)
#include "tst_PrivacyConfig.moc"
