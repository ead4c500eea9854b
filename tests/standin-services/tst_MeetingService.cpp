// The meeting service of lumadock-services, driven over HTTP with the bodies the meeting
// SDK sends, and by the meeting SDK itself, whose conference opens on the reply.
#include "MeetingPathTable.h"
#include "ServicesProcess.h"

#include "MeetingInfo.h"
#include "VokPaasInfo.h"
#include "VokPaasSDK.h"
#include "VokPaasSDKCallBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Items = ServicesProcess::Items;

namespace {

// The two meeting paths; open() posts to the first when its start flag is set and to the second
// otherwise.
const QString kStart = QStringLiteral("/api/v1/conference/startmeeting");
const QString kJoin = QStringLiteral("/api/v1/conference/joinmeeting");

// The seeded screens: one with a watch password, one without.
const QString kGuardedConf = QStringLiteral("88001");
// The watch password of kGuardedConf. The "wrong password" row uses a value that differs from it
// only in the last digit. kOpenConf is seeded with no screenPwd at all.
const QString kGuardedPwd = QStringLiteral("40729");
const QString kOpenConf = QStringLiteral("88002");

// The items the meeting SDK sends, in its order; a start adds five.
Items meetingItems(bool start, const QString& uid, const QString& confId, const QString& confPwd)
{
    // Twelve items are common to start and join, and a start appends five more, making seventeen.
    // openMeeting removes one of them by name to test a body that lacks that item.
    Items items = {{"appId", "7c0e5a93d1b84f26a05e9c3b8d4f1a62"},
                   {"secretKey", ""},
                   {"uid", uid},
                   {"phone", "13800000001"},
                   {"email", ""},
                   {"nickName", "10001:主人:icon_01"},
                   {"confId", confId},
                   {"confPwd", confPwd},
                   {"livePwd", ""},
                   {"thirdAudioVersion", ""},
                   {"thirdAudioId", ""},
                   {"serviceId", "svc-10001"}};
    // Only a start carries these. joinSeesTheStartedMeeting checks that a later join gets the same
    // subject, endTime, confType and startType back from the service.
    if (start)
        items << qMakePair(QStringLiteral("subject"), QStringLiteral("周会"))
              << qMakePair(QStringLiteral("startTime"), QStringLiteral("2030-01-01 10:00"))
              << qMakePair(QStringLiteral("endTime"), QStringLiteral("2030-01-01 11:00"))
              << qMakePair(QStringLiteral("confType"), QStringLiteral("1"))
              << qMakePair(QStringLiteral("startType"), QStringLiteral("2"));
    return items;
}

// QJsonValue::toString gives an empty string when the key is missing or its value is not a string.
// The code fields must therefore arrive as JSON text for the comparisons with "200" and the like
// to hold.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The meeting SDK's outcomes.
class Outcomes : public VokPaas::VokPaasSDKCallBack
{
public:
    // The three fields are counted or collected by the callbacks below. The QTRY macros poll them
    // while the event loop runs, which is how the SDK's asynchronous outcome reaches the test.
    int opened = 0;
    int left = 0;
    // Kept in arrival order, so the test can compare the first error reported.
    QList<VokPaas::eMeetingError> errors;

    void onMeetingError(VokPaas::eMeetingError error) override { errors << error; }
    void onOpenConferenceSuccessed() override { ++opened; }
    void onExitConferenceSuccessed() override { ++left; }
};

} // namespace

class tst_MeetingService : public QObject
{
    Q_OBJECT

private:
    // A non-200 HTTP status only warns and does not fail the test. Each test instead compares the
    // JSON "code" field, which reads as empty when the reply carries no JSON.
    QJsonObject open(bool start, const Items& items)
    {
        const ServicesProcess::Reply reply = m_services.post(start ? kStart : kJoin, items);
        if (reply.status != 200)
            qWarning("HTTP status %d", reply.status);
        return reply.json;
    }

    // Holds the seed file and the SDK's path table for the whole run.
    QTemporaryDir m_dir;
    // One process serves every test in this class, so meetings started and uids handed out by
    // earlier rows are still known to later ones.
    ServicesProcess m_services;

private slots:
    void initTestCase()
    {
        // Seeded passwords are given as MD5 digests; a clear password in a seed is refused at
        // start (see startRefused in the program tests).
        const QString digest = ServicesProcess::md5(QStringLiteral("secret123"));
        QFile seed(m_dir.filePath(QStringLiteral("seed.json")));
        QVERIFY(seed.open(QIODevice::WriteOnly));
        // The first user owns the guarded screen (screenPwd kGuardedPwd, confId kGuardedConf). The
        // second user's screen has only a confId, kOpenConf. Both users share the digest that
        // fills %1.
        seed.write(QStringLiteral(R"({"users": [
            {"phone": "13800000001", "pwd": "%1", "nickName": "主人",
             "screen": {"screenName": "会议室一", "screenPwd": "%2", "confId": "%3"}},
            {"phone": "13800000002", "pwd": "%1", "screen": {"confId": "%4"}}]})")
                       .arg(digest, kGuardedPwd, kGuardedConf, kOpenConf)
                       .toUtf8());
        seed.close();
        // Fails the whole test case if the process cannot start with this seed.
        QVERIFY(m_services.start({QStringLiteral("--seed"), seed.fileName()}));
    }

    // The service ends cleanly, with nothing for the sanitizers to report.
    void cleanupTestCase() { QCOMPARE(m_services.terminate(), 0); }

    // "dropped" names the item removed from the body. An empty value removes nothing, since every
    // item has a name. "expected" is the service's code as text, compared with text(reply,
    // "code").
    void openMeeting_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("confId");
        QTest::addColumn<QString>("confPwd");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start with the watch password")
            << true << kGuardedConf << kGuardedPwd << "10001"
            << ""
            << "200";
        QTest::newRow("join with the watch password")
            << false << kGuardedConf << kGuardedPwd << "10002"
            << ""
            << "200";
        QTest::newRow("join a screen without a password") << false << kOpenConf << ""
                                                          << "10001"
                                                          << ""
                                                          << "200";
        // Off by one digit from kGuardedPwd, so only the password is wrong.
        QTest::newRow("wrong password") << false << kGuardedConf << "40728"
                                        << "10002"
                                        << ""
                                        << "403";
        // A start on the guarded screen with an empty password is refused with 403, just as a join
        // would be.
        QTest::newRow("no password given") << true << kGuardedConf << ""
                                           << "10001"
                                           << ""
                                           << "403";
        // A password sent for a screen that has none is refused too. The password must match
        // exactly, including being empty.
        QTest::newRow("password for a screen without one") << false << kOpenConf << "x"
                                                           << "10001"
                                                           << ""
                                                           << "403";
        QTest::newRow("unknown conference") << false << "12345"
                                            << ""
                                            << "10001"
                                            << ""
                                            << "404";
        // An empty confId gives 400 rather than the 404 of an unknown one.
        QTest::newRow("empty conference id") << false << ""
                                             << ""
                                             << "10001"
                                             << ""
                                             << "400";
        QTest::newRow("empty uid") << false << kOpenConf << ""
                                   << ""
                                   << ""
                                   << "400";
        // The same body as the first row minus "subject", so the 400 can only come from the
        // missing item.
        QTest::newRow("start without subject") << true << kGuardedConf << kGuardedPwd << "10001"
                                               << "subject"
                                               << "400";
        // serviceId is one of the twelve common items, so a join needs it as well.
        QTest::newRow("join without serviceId") << false << kOpenConf << ""
                                                << "10001"
                                                << "serviceId"
                                                << "400";
    }

    void openMeeting()
    {
        QFETCH(bool, start);
        QFETCH(QString, confId);
        QFETCH(QString, confPwd);
        QFETCH(QString, uid);
        QFETCH(QString, dropped);
        QFETCH(QString, expected);
        Items items = meetingItems(start, uid, confId, confPwd);
        // The erase/remove_if idiom: items named "dropped" are moved to the end and then cut off.
        // With an empty "dropped" the list stays whole.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const auto& item) { return item.first == dropped; }),
                    items.end());

        const QJsonObject reply = open(start, items);
        QCOMPARE(text(reply, "code"), expected);
        // A refusal must explain itself in codeDesc and must carry no conference object.
        if (expected != QLatin1String("200")) {
            QVERIFY(!text(reply, "codeDesc").isEmpty());
            QVERIFY(!reply.contains(QStringLiteral("conference")));
            return;
        }
        // toInt returns 0 for text that is not a number, so "> 0" rejects both a missing paasUid
        // and a non-numeric one.
        QVERIFY(text(reply, "paasUid").toInt() > 0);
        QVERIFY(!text(reply, "paasToken").isEmpty());
        const QJsonObject conference = reply.value(QStringLiteral("conference")).toObject();
        QCOMPARE(text(conference, "confId"), confId);
        bool number = false;
        // toULongLong also yields 0 on failure. Checking the flag as well as the value means
        // mcAddr must be an unsigned number written as text and must not be zero.
        QVERIFY(text(conference, "mcAddr").toULongLong(&number) > 0 && number);
        const QJsonArray relays = conference.value(QStringLiteral("relaymcAddr")).toArray();
        QVERIFY(!relays.isEmpty() && !relays.first().toString().isEmpty());
        QVERIFY(conference.value(QStringLiteral("relayServer")).isArray());
        // The reply never echoes the conference password back.
        QVERIFY(!conference.contains(QStringLiteral("confPwd")));
    }

    void joinSeesTheStartedMeeting()
    {
        // Starts with user 10001 and the start-only items, then joins the same conference as user
        // 10002. The join's conference object must hold what the start set.
        QCOMPARE(text(open(true, meetingItems(true, "10001", kGuardedConf, kGuardedPwd)), "code"),
                 QStringLiteral("200"));
        const QJsonObject conference = open(false,
                                            meetingItems(false, "10002", kGuardedConf, kGuardedPwd))
                                           .value(QStringLiteral("conference"))
                                           .toObject();
        QCOMPARE(text(conference, "subject"), QStringLiteral("周会"));
        QCOMPARE(text(conference, "endTime"), QStringLiteral("2030-01-01 11:00"));
        QCOMPARE(text(conference, "confType"), QStringLiteral("1"));
        QCOMPARE(text(conference, "startType"), QStringLiteral("2"));
    }

    void oneUserOneMeetingUserId()
    {
        // Joins the open screen, which has no password, and returns the paasUid the service
        // assigned to the given uid.
        const auto paasUid = [this](const QString& uid) {
            return text(open(false, meetingItems(false, uid, kOpenConf, QString())), "paasUid");
        };
        const QString first = paasUid(QStringLiteral("20001"));
        // The same uid asked for twice gets the same paasUid, while a different uid gets a
        // different one.
        QCOMPARE(paasUid(QStringLiteral("20001")), first);
        QVERIFY(paasUid(QStringLiteral("20002")) != first);
    }

    void meetingSdkOpensTheConferenceOnTheReply_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("confPwd");
        // 0 means the conference is expected to open. Otherwise the column holds the eMeetingError
        // value the SDK must report; a refused password surfaces as
        // eMeetingError_ServerReplyInvalid.
        QTest::addColumn<int>("error");
        QTest::newRow("start") << true << kGuardedPwd << 0;
        QTest::newRow("join") << false << kGuardedPwd << 0;
        QTest::newRow("wrong password")
            << false << QStringLiteral("nope") << int(VokPaas::eMeetingError_ServerReplyInvalid);
    }

    void meetingSdkOpensTheConferenceOnTheReply()
    {
        QFETCH(bool, start);
        QFETCH(QString, confPwd);
        QFETCH(int, error);
        // Rewritten for each row inside m_dir. The URL is built from this process's port, so the
        // SDK's requests reach m_services.
        const QString table = m_dir.filePath(QStringLiteral("PaasRestfulConfig.json"));
        QVERIFY(MeetingPathTable::write(
            table, QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_services.port()))));

        // The SDK is a singleton. The callback is pointed at this row's local Outcomes and set
        // back to nullptr at the end, because that object is destroyed when the row returns.
        VokPaas::VokPaasSDK* sdk = VokPaas::VokPaasSDK::instance();
        Outcomes outcomes;
        sdk->setCallBack(&outcomes);
        sdk->setRestfulConfig(table);
        VokPaas::VokPaasInfo identity;
        // The same appId, uid, nickName and serviceId that meetingItems sends, so the SDK's body
        // matches what the HTTP tests use.
        identity.setAppid(QStringLiteral("7c0e5a93d1b84f26a05e9c3b8d4f1a62"));
        identity.setUid(QStringLiteral("10001"));
        identity.setNickName(QStringLiteral("10001:主人:icon_01"));
        identity.setServerId(QStringLiteral("svc-10001"));
        sdk->setPaasInfo(identity);
        VokPaas::MeetingInfo meeting;
        meeting.setConfId(kGuardedConf);
        meeting.setConfPwd(confPwd);
        if (start)
            sdk->startMeeting(meeting);
        else
            sdk->joinMeeting(meeting);

        if (error != 0) {
            // Waits up to 20 s for exactly one error, then checks that the conference never
            // opened.
            QTRY_COMPARE_WITH_TIMEOUT(outcomes.errors.size(), 1, 20000);
            QCOMPARE(int(outcomes.errors.first()), error);
            QCOMPARE(outcomes.opened, 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(outcomes.opened, 1, 20000);
            QVERIFY(outcomes.errors.isEmpty());
            // The SDK's meetingInfo is filled from the reply: the confId sent and a non-empty
            // relay address list.
            QCOMPARE(sdk->meetingInfo().confId(), kGuardedConf);
            QVERIFY(!sdk->meetingInfo().relaymcAddr().isEmpty());
            // Leaves the meeting and waits for the exit callback, so the singleton is out of the
            // conference before the next row starts or joins.
            sdk->exitMeeting();
            QTRY_COMPARE_WITH_TIMEOUT(outcomes.left, 1, 20000);
        }
        sdk->setCallBack(nullptr);
    }
};

// Runs initTestCase first, then each test slot once per data row, and cleanupTestCase last.
QTEST_MAIN(tst_MeetingService)
#include "tst_MeetingService.moc"
