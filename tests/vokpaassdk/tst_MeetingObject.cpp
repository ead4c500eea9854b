// The meeting object against a real HTTP server on loopback and the conference SDK over
// the engine and the call-signalling and media stand-ins.
#include "CallServerHarness.h"
#include "FifoInPlace.h"
#include "LogCapture.h"
#include "MeetingPathTable.h"
#include "MedaloHarness.h"
#include "MeetingCapture.h"
#include "MeetingObject.h"
#include "RecordingCallBack.h"
#include "SyntheticCapturer.h"
#include "TestHttpServer.h"
#include "VokPaasRestfulInfo.h"
#include "VokRestfulRequest.h"

#include <QPointer>
#include <QtTest>

using namespace VokPaas;
using Op = CallServerHarness::Op;

namespace {

// The service paths that the start and join requests are posted to; each test's server reply is
// set on one of these paths.
const QString kStartPath = QStringLiteral("/api/v1/conference/startmeeting");
const QString kJoinPath = QStringLiteral("/api/v1/conference/joinmeeting");
// The conference id used in the request, in the success reply and in injected call-server events,
// so that all of them refer to one conference.
const quint64 kConfId = 8800123;

// A reply the meeting object accepts: code "200", a token, a user id and one relay address. Its
// subject differs from the request's "Weekly", so the tests can check that the reply's subject
// replaces it. The two relay servers are later expected as "relay-a/relay-b".
const QByteArray kSuccessReply =
    "{\"code\":\"200\",\"paasToken\":\"tok-Zq81\",\"paasUid\":\"42\","
    "\"conference\":{\"confId\":\"8800123\",\"mcAddr\":\"42949673035060\",\"subject\":\"From "
    "reply\","
    "\"relaymcAddr\":[\"10.0.0.1:5000\"],\"relayServer\":[\"relay-a\",\"relay-b\"]}}";

// The caller identity sent with each request. The "&" in the key, the "@" in the mail and the
// space in the nick name are there so that the request bodies show their form-encoding: %26, %40
// and %20.
VokPaasInfo identity()
{
    VokPaasInfo info;
    info.setAppid(QStringLiteral("app-1"));
    info.setSecretKey(QStringLiteral("s3cr&t-Kx9"));
    info.setUid(QStringLiteral("u1"));
    info.setPhone(QStringLiteral("13800000000"));
    info.setEmail(QStringLiteral("a@b.c"));
    info.setNickName(QStringLiteral("Me Too"));
    info.setServerId(QStringLiteral("svc"));
    return info;
}

// The meeting that every start or join asks for. The times contain a space and colons, which show
// up in a start body as %20 and %3A. Start time, end time and subject are sent only by a start.
MeetingInfo meetingRequest()
{
    MeetingInfo meeting;
    meeting.setConfId(QString::number(kConfId));
    meeting.setConfPwd(QStringLiteral("pw"));
    meeting.setSubject(QStringLiteral("Weekly"));
    meeting.setStartTime(QStringLiteral("2030-01-01 10:00"));
    meeting.setEndTime(QStringLiteral("2030-01-01 11:00"));
    return meeting;
}

// A local arrow mark with fixed style and points. Only its operation and its left-up x vary, so
// marks stored under one projector can be told apart by their x.
VokPaasMarkInfo localMark(VokPaasMarkInfo::OperateTypeEnum operation, int x = 10)
{
    VokPaasMarkInfo mark;
    mark.setOperateType(operation);
    mark.setlabletype(VokPaasMarkInfo::eMarkType_Arrow);
    mark.setLablesize(3);
    mark.setLablecolor(255000000);
    mark.setlinetype(VokPaasMarkInfo::eMarkLineType_Solid);
    mark.setLeftuppoints_x(x);
    mark.setLeftuppoints_y(20);
    mark.setRightdownpoint_x(30);
    mark.setRightdownpoint_y(40);
    mark.setResolution_x(1920);
    mark.setResolution_y(1080);
    return mark;
}

} // namespace

// Each test gets a fresh meeting object from init(). The HTTP server and the path table outlive
// the tests: they are made once in initTestCase(). Conference events come either from the
// call-server harness or as signals emitted straight on the SDK singleton.
class tst_MeetingObject : public QObject
{
    Q_OBJECT

private:
    // A table of the service at domain; caFile, when not empty, is its "CaFile"; timeoutMs,
    // when not 0, its "Timeout". Empty when it cannot be written.
    QString writeTable(const QString& name, const QString& domain,
                       const QString& caFile = QString(),
                       int timeoutMs = MeetingPathTable::kReplyWaitMs)
    {
        // The table goes into the temporary directory, so a relative "CaFile" entry resolves next
        // to the table.
        const QString path = m_dir.filePath(name);
        return MeetingPathTable::write(path, QUrl(domain), timeoutMs, caFile) ? path : QString();
    }

    // Starts (or joins) a meeting that the service and the conference both accept.
    bool openConference(bool start = true)
    {
        // The reply must be registered before the request goes out, since the request is sent as
        // soon as start or join is called.
        m_server.setReply(start ? kStartPath : kJoinPath, 200, kSuccessReply);
        if (start)
            m_meeting->startMeeting(meetingRequest());
        else
            m_meeting->joinMeeting(meetingRequest());
        // "opened" is waited for as exactly one, so a duplicate open report also fails the helper.
        if (!QTest::qWaitFor([this] { return m_calls->count(QStringLiteral("opened")) == 1; },
                             10000))
            return false;
        // The terminal list follows the join.
        return QTest::qWaitFor([this] { return m_calls->count(QStringLiteral("list")) >= 1; },
                               10000);
    }

    // A remote terminal 7 in an open conference.
    bool openWithRemote()
    {
        // Terminal 7 is added only after the join's terminal list has arrived, so it is reported
        // as a join rather than being part of that list.
        if (!openConference())
            return false;
        // Going by terminalUpdates and stateUpdatedBeforeCallback, the string's colon-separated
        // parts become the terminal's nick name ("Seven") and picture ("pic").
        CallServerHarness::addTerminal({7, "u7:Seven:pic", false, false, false, false});
        return QTest::qWaitFor([this] { return m_calls->count(QStringLiteral("joined 7")) == 1; },
                               5000);
    }

    // Delivers a mark to this terminal as if the call server had forwarded it. The two fixed 1s
    // sit in the places where the outgoing request carries shape and line type.
    void injectMark(int author, int operation, int size, int color, int x1, int y1, int x2, int y2,
                    int resX, int resY)
    {
        // The id is read here, on the test side, and captured by value, so the injected lambda
        // never touches the meeting object.
        const int own = ownId();
        CallServerHarness::inject([=](ICALLSERVER::ICallServerInfoSink& sink) {
            sink.OnIndSendAssistVideolabel(kConfId, own, author, operation, 1, size, color, 1, x1,
                                           y1, x2, y2, resX, resY);
        });
    }

    // This is the meeting object's own view of its terminal id, which can differ from
    // CallServerHarness::ownId() used in cleanup().
    int ownId() const { return m_meeting->meetingInfo().currentTerminalId(); }

    // The meeting request just sent. Once it is gone (read, or released by the dispatcher
    // after a failure) nothing more can be reported about it.
    QPointer<Vok::VokRestfulRequest> sentRequest() const
    {
        // Found as a child of the meeting object. The QPointer turns null once the request object
        // is deleted, so tests wait for that before counting reports; this proves that no second
        // error follows.
        return m_meeting->findChild<Vok::VokRestfulRequest*>();
    }

    // One plain HTTP server shared by all tests. Each test sets the replies and delays it needs;
    // init() clears only the recorded requests.
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    // The table pointing at m_server, written once. init() applies it to every new meeting object,
    // and tests that switch tables switch back to it.
    QString m_tablePath;
    VokPaasRestfulInfo m_table;
    // Declared before m_meeting, so a default destruction also removes the meeting object first.
    // The meeting object holds only a raw pointer to this callback.
    std::unique_ptr<RecordingCallBack> m_calls;
    std::unique_ptr<MeetingObject> m_meeting;
    // Owned by the MeetingCapture inside the meeting object; kept here to check whether capture
    // has started.
    SyntheticCapturer* m_capturer = nullptr;

private slots:
    // Without the table there is no service to reach, so every later test depends on this path not
    // being empty.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_tablePath = writeTable(QStringLiteral("table.json"),
                                 m_server.url(QStringLiteral("/api")).toString());
    }

    // Both harnesses are static, so their requests, terminals and media state from the previous
    // test are cleared first.
    void init()
    {
        CallServerHarness::reset();
        MedaloHarness::reset();
        m_server.clearRequests();
        // The raw pointer is taken before the unique_ptr is moved into MeetingCapture, which then
        // owns the capturer. A 64 by 32 picture gives frames of 64*32*4 = 8192 bytes.
        auto capturer = std::make_unique<SyntheticCapturer>(64, 32);
        m_capturer = capturer.get();
        auto* capture = new MeetingCapture(nullptr, std::move(capturer));
        m_meeting = std::make_unique<MeetingObject>(&m_table, nullptr, capture);
        m_meeting->setRestfulConfig(m_tablePath);
        m_meeting->setPaasInfo(identity());
        // The recorder takes a snapshot of meetingInfo() at each callback. This is what lets a
        // test see the state exactly as it stood when the callback fired.
        m_calls = std::make_unique<RecordingCallBack>([this] { return m_meeting->meetingInfo(); });
        m_meeting->setCallBack(m_calls.get());
    }

    void cleanup()
    {
        // Only a test that left the harness with a terminal id of this side has something to
        // leave. The hook is cleared first because projectingRun's hook captures a local by
        // reference, and that local is gone once the test function has returned.
        if (CallServerHarness::ownId() != 0) {
            m_calls->hook = nullptr;
            m_meeting->exitMeeting();
            QTRY_VERIFY_WITH_TIMEOUT(m_calls->count(QStringLiteral("exited")) == 1, 10000);
        }
        // The meeting object goes before the recorder it reports to, so no callback can reach a
        // deleted recorder.
        m_meeting.reset();
        m_calls.reset();
    }

    void requestBodiesAsReceived_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The fields shared by start and join, in the order they are sent. The fields with no
        // value are still sent, each as an empty "name=".
        const QByteArray common =
            "appId=app-1&secretKey=s3cr%26t-Kx9&uid=u1&phone=13800000000&email=a%40b.c"
            "&nickName=Me%20Too&confId=8800123&confPwd=pw&livePwd=&thirdAudioVersion="
            "&thirdAudioId=&serviceId=svc";
        QTest::newRow("join") << false << kJoinPath << common;
        // A start appends the subject and times, then confType and startType, both 1, after the
        // common fields.
        QTest::newRow("start") << true << kStartPath
                               << common
                                      + "&subject=Weekly&startTime=2030-01-01%2010%3A00"
                                        "&endTime=2030-01-01%2011%3A00&confType=1&startType=1";
    }

    void requestBodiesAsReceived()
    {
        QFETCH(bool, start);
        QFETCH(QString, path);
        // A reply with code "500" ends each row with a single ServerReplyInvalid and no conference
        // open, so cleanup() has nothing to leave.
        m_server.setReply(path, 200, R"({"code":"500"})");
        LogCapture log;
        if (start)
            m_meeting->startMeeting(meetingRequest());
        else
            m_meeting->joinMeeting(meetingRequest());
        QVERIFY(m_server.waitForRequest(path));
        // Only the first request to the path is checked; waitForRequest has shown that at least
        // one arrived.
        const TestHttpServer::Request request = m_server.requestsTo(path).first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QTEST(request.body, "body");
        QTRY_COMPARE(m_calls->errors, QList<eMeetingError>{eMeetingError_ServerReplyInvalid});
        // The secret never reaches a log.
        QVERIFY(!log.contains(QStringLiteral("s3cr")));
    }

    // The error column holds the integer value of eMeetingError. From the rows and
    // requestBodiesAsReceived, 7 is the value that a code of "500" produces, i.e.
    // ServerReplyInvalid, and 5 covers a refused connection, an HTTP 500 and an oversized reply
    // alike.
    void replyTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("error");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << false << 4;
        QTest::newRow("refused connection") << 200 << QByteArray("{}") << true << 5;
        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"code":"200"})") << false << 5;
        QTest::newRow("JSON array") << 200 << QByteArray(R"([{"code":"200"}])") << false << 6;
        QTest::newRow("code not 200") << 200 << QByteArray(R"({"code":"500"})") << false << 7;
        QTest::newRow("code absent") << 200 << QByteArray(R"({"msg":"x"})") << false << 7;
        QTest::newRow("no relay address")
            << 200
            << QByteArray(
                   R"({"code":"200","paasToken":"t","paasUid":"42","conference":{"relaymcAddr":[]}})")
            << false << 8;
        // The padding alone is kMaxReplyBytes long, and the JSON around it pushes the reply past
        // the limit. So the request fails with 5 rather than being read as valid JSON.
        QTest::newRow("past the size limit")
            << 200
            << QByteArray(R"({"code":"200","pad":")")
                   + QByteArray(int(Vok::VokRestfulRequest::kMaxReplyBytes), ' ') + "\"}"
            << false << 5;
        // Three relay lists that are each not a list of address strings: a nested list, an empty
        // string, and an object followed by null. All are expected to end like an empty list, with
        // 8.
        for (const char* relays : {R"([["10.0.0.1:5000"]])", R"([""])", R"([{},null])"})
            QTest::addRow("relay list %s", relays)
                << 200
                << QByteArray(R"({"code":"200","paasToken":"t","paasUid":"42","conference":{)"
                              R"("relaymcAddr":)")
                       + relays + "}}"
                << false << 8;
    }

    void replyTable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QFETCH(int, error);
        // For a refused row the reply is set but never fetched, because the table is switched to a
        // host that takes no connection.
        m_server.setReply(kJoinPath, status, body, "application/json");
        if (refused)
            m_meeting->setRestfulConfig(writeTable(QStringLiteral("refused.json"),
                                                   QStringLiteral("http://127.0.0.1:1/api")));
        LogCapture log;
        m_meeting->joinMeeting(meetingRequest());
        // Taken right after join, while the request still exists, so the test can later wait for
        // its deletion.
        const QPointer<Vok::VokRestfulRequest> sent = sentRequest();
        QVERIFY(sent);
        QTRY_VERIFY_WITH_TIMEOUT(!m_calls->errors.isEmpty(), 8000);
        QCOMPARE(int(m_calls->errors.first()), error);
        // Exactly one report, and the conference was not asked to open.
        QTRY_VERIFY_WITH_TIMEOUT(sent.isNull(), 8000);
        QCOMPARE(m_calls->errors.size(), 1);
        QVERIFY(!log.contains(QStringLiteral("VokEngine_InitMC")));
        // The stack is not initialised for any failing reply, so the meeting state stays None.
        QCOMPARE(CallServerHarness::requestCount(Op::InitStack), 0);
        QCOMPARE(m_meeting->meetingInfo().currentMeetingState(), eMeetingState_None);
        // Only the "code not 200" row has both 7 and "500" in its body. The log names the error
        // together with the code the service returned.
        if (error == 7 && body.contains("500"))
            QVERIFY(log.contains(QStringLiteral("eMeetingError_ServerReplyInvalid 500")));
        // Even with no usable relay address, the token from the reply has been stored, so the
        // reply is read in part before the relay list is rejected.
        if (error == 8)
            QCOMPARE(m_meeting->paasInfo().paasToken(), QStringLiteral("t"));
        m_meeting->setRestfulConfig(m_tablePath);
    }

    void tableGivesTheWaitForAReply_data()
    {
        QTest::addColumn<int>("timeoutMs"); // the table's "Timeout", 0 for none
        QTest::addColumn<bool>("opened");
        // A second is waited for unless the table says otherwise.
        QTest::newRow("no time-out in the table") << 0 << false;
        QTest::newRow("not a positive number") << -5 << false;
        // 2147483647 ms is beyond the accepted range, so the one-second default applies, just as
        // for 0 and -5; that default is shorter than the 1500 ms delay below.
        QTest::newRow("past two minutes") << 2147483647 << false;
        // kReplyWaitMs is long enough for the delayed reply to arrive, since this row expects the
        // conference to open.
        QTest::newRow("longer than the reply takes") << MeetingPathTable::kReplyWaitMs << true;
    }

    // A reply that comes after one and a half seconds opens the conference where the table
    // waits for it; where it does not, the request is given up as a network error, once.
    void tableGivesTheWaitForAReply()
    {
        QFETCH(int, timeoutMs);
        QFETCH(bool, opened);
        m_meeting->setRestfulConfig(writeTable(QStringLiteral("wait.json"),
                                               m_server.url(QStringLiteral("/api")).toString(),
                                               QString(), timeoutMs));
        // Each reply on the join path is held back 1500 ms, longer than the default one-second
        // wait and shorter than the table's own kReplyWaitMs.
        m_server.setDelay(kJoinPath, 1500);
        if (opened) {
            QVERIFY(openConference(false));
            QVERIFY(m_calls->errors.isEmpty());
        } else {
            m_server.setReply(kJoinPath, 200, kSuccessReply);
            m_meeting->joinMeeting(meetingRequest());
            const QPointer<Vok::VokRestfulRequest> sent = sentRequest();
            QVERIFY(sent);
            // Waiting for the request's deletion makes sure that a reply arriving after the
            // time-out does not add a second report or open the conference.
            QTRY_VERIFY_WITH_TIMEOUT(sent.isNull(), 8000);
            QCOMPARE(m_calls->errors, QList<eMeetingError>{eMeetingError_NetworkError});
            QCOMPARE(CallServerHarness::requestCount(Op::InitStack), 0);
        }
        // The delay is kept on the server shared by all tests, so it is reset here, as is the
        // table.
        m_server.setDelay(kJoinPath, 0);
        m_meeting->setRestfulConfig(m_tablePath);
    }

    void httpsPeerIsVerified()
    {
        TestHttpServer secure;
        // start(true) serves TLS with a certificate from the test CA. This table names no CaFile,
        // so that CA is not used when verifying the server.
        QVERIFY(secure.start(true));
        secure.setReply(kJoinPath, 200, kSuccessReply);
        m_meeting->setRestfulConfig(writeTable(QStringLiteral("https.json"),
                                               secure.url(QStringLiteral("/api")).toString()));
        m_meeting->joinMeeting(meetingRequest());
        const QPointer<Vok::VokRestfulRequest> sent = sentRequest();
        QVERIFY(sent);
        QTRY_COMPARE_WITH_TIMEOUT(m_calls->errors, QList<eMeetingError>{eMeetingError_NetworkError},
                                  8000);
        // The TLS failure is followed by a network error: it is not reported again.
        QTRY_VERIFY_WITH_TIMEOUT(sent.isNull(), 8000);
        QCOMPARE(m_calls->errors.size(), 1);
        // The failure happens in the handshake, so no HTTP request ever reached the join path.
        QVERIFY(secure.requestsTo(kJoinPath).isEmpty());
        m_meeting->setRestfulConfig(m_tablePath);
    }

    void caFileOfTheTable_data()
    {
        QTest::addColumn<QString>("caFile"); // the table's "CaFile"
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("fifo"); // a FIFO is made in the file's place
        QTest::newRow("absolute path") << TestHttpServer::caCertificateFile() << true << false;
        // A relative path is resolved against the table's directory, and the file is copied there
        // below.
        QTest::newRow("beside the table") << "certs/meeting-ca.pem" << true << false;
        QTest::newRow("missing file") << "certs/missing.pem" << false << false;
        // table.json, written by initTestCase(), sits beside the table but is not a certificate.
        QTest::newRow("not a certificate") << "table.json" << false << false;
        // A FIFO at the path would block a reader that opens it. The row checks that loading the
        // table still finishes and refuses the file.
        QTest::newRow("a FIFO") << "certs/fifo-ca.pem" << false << true;
    }

    // A meeting service whose certificate a private CA signed is reached once the table
    // names that CA's file; a file that cannot be used is said so in the log, and the
    // service is verified against the system's CAs only.
    void caFileOfTheTable()
    {
        QFETCH(QString, caFile);
        QFETCH(bool, trusted);
        QFETCH(bool, fifo);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("certs")));
        // Removed first because QFile::copy will not overwrite, and the copy is redone for every
        // row.
        QFile::remove(m_dir.filePath(QStringLiteral("certs/meeting-ca.pem")));
        QVERIFY(QFile::copy(TestHttpServer::caCertificateFile(),
                            m_dir.filePath(QStringLiteral("certs/meeting-ca.pem"))));
        TestHttpServer secure;
        QVERIFY(secure.start(true));
        // Code "500" lets a row that does reach the server end with ServerReplyInvalid, which sets
        // it apart from a network failure.
        secure.setReply(kJoinPath, 200, R"({"code":"500"})");
        const QString table = writeTable(QStringLiteral("private-ca.json"),
                                         secure.url(QStringLiteral("/api")).toString(), caFile);
        LogCapture log;
        if (fifo) {
            // The FIFO exists only while inPlace is alive; the table must be loaded within 5000
            // ms.
            FifoInPlace inPlace(m_dir.filePath(caFile));
            QVERIFY(inPlace.isValid());
            QVERIFY2(inPlace.endsWithin(5000, [&] { m_meeting->setRestfulConfig(table); }),
                     "the CA file was waited on");
        } else {
            m_meeting->setRestfulConfig(table);
        }
        QCOMPARE(log.contains(QStringLiteral("CA file refused")), !trusted);
        // Whatever the outcome, the log names the CA file.
        QVERIFY(log.contains(QFileInfo(m_dir.filePath(caFile)).fileName()));

        m_meeting->joinMeeting(meetingRequest());
        QTRY_VERIFY_WITH_TIMEOUT(!m_calls->errors.isEmpty(), 8000);
        // Reached, the service refuses the join; not reached, the network failed.
        QCOMPARE(m_calls->errors, QList<eMeetingError>{trusted ? eMeetingError_ServerReplyInvalid
                                                               : eMeetingError_NetworkError});
        // An untrusted row never gets past TLS, so the server records no join request.
        QCOMPARE(secure.requestsTo(kJoinPath).size(), trusted ? 1 : 0);
    }

    void successOpensConferenceWithReplyAddresses_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("start") << true;
        QTest::newRow("join") << false;
    }

    void successOpensConferenceWithReplyAddresses()
    {
        QFETCH(bool, start);
        LogCapture log;
        // Both a start and a join lead to the same conference open. The only difference this test
        // checks is the relay servers handed to the media core.
        QVERIFY(openConference(start));
        QVERIFY(m_calls->errors.isEmpty());
        QCOMPARE(m_calls->snapshotOf(QStringLiteral("opened")).currentMeetingState(),
                 eMeetingState_InMeeting);
        // The token and subject now hold the reply's values, replacing what the request carried.
        QCOMPARE(m_meeting->paasInfo().paasToken(), QStringLiteral("tok-Zq81"));
        QCOMPARE(m_meeting->meetingInfo().subject(), QStringLiteral("From reply"));

        CallServerHarness::Request init;
        // The 42 comes from the reply's paasUid and the 1 from its single relaymcAddr entry. The
        // third value is the reply's mcAddr as given.
        QVERIFY(CallServerHarness::waitForRequest(Op::InitStack, 1, 5000, &init));
        // user id, relay count, packed address and port
        QCOMPARE(init.ints, (std::vector<long long>{42, 1, 42949673035060LL}));
        CallServerHarness::Request join;
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqJoinConf, 1, 5000, &join));
        QCOMPARE(join.confId, kConfId);
        // Only a start hands the relay servers to the media core.
        QCOMPARE(QString::fromStdString(MedaloHarness::state().relayServer),
                 start ? QStringLiteral("relay-a/relay-b") : QString());
        // The token is checked against the whole log from before the request was sent.
        QVERIFY(!log.contains(QStringLiteral("tok-Zq81")));
    }

    void leaveAndEndReachTheCallback_data()
    {
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("event");
        // A leave reports "exited", and an end reports "closed".
        QTest::newRow("leave") << false << "exited";
        QTest::newRow("end") << true << "closed";
    }

    void leaveAndEndReachTheCallback()
    {
        QFETCH(bool, end);
        QFETCH(QString, event);
        QVERIFY(openConference());
        QVERIFY(ownId() > 0);
        if (end)
            m_meeting->endMeeting();
        else
            m_meeting->exitMeeting();
        QTRY_COMPARE_WITH_TIMEOUT(m_calls->count(event), 1, 10000);
        // The snapshot is taken inside the callback, so the reset of state, terminal id and
        // terminal count had already happened before the application was told.
        const MeetingInfo after = m_calls->snapshotOf(event);
        QCOMPARE(after.currentMeetingState(), eMeetingState_None);
        QCOMPARE(after.currentTerminalId(), 0);
        QCOMPARE(after.terminalCount(), 0);
        QVERIFY(m_calls->errors.isEmpty());
        // This tells leave and end apart at the call server: an exit request for one, a chair end
        // request for the other.
        QVERIFY(CallServerHarness::waitForRequest(end ? Op::ReqChairEndConf : Op::ReqExitConf));
    }

    void stateUpdatedBeforeCallback_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("event");
        // The event string carries the callback's arguments. The data row's expected text must
        // match what RecordingCallBack writes for those arguments.
        QTest::newRow("current terminal") << 0 << "current 99";
        QTest::newRow("master") << 1 << "master 7";
        QTest::newRow("projector") << 2 << "projector 7 0";
        QTest::newRow("projecting state") << 3 << "projecting 2 1";
        QTest::newRow("speaker") << 4 << "speaker 7 0";
        QTest::newRow("terminal joined") << 5 << "joined 8";
        QTest::newRow("terminal left") << 6 << "left 7";
        QTest::newRow("terminal changed") << 7 << "changed 7 3";
    }

    void stateUpdatedBeforeCallback()
    {
        QFETCH(int, action);
        QFETCH(QString, event);
        QVERIFY(openWithRemote());
        // The signals are emitted on the SDK singleton the meeting object listens to, not through
        // the call-server harness.
        Vok::VokSdk* sdk = Vok::VokSdk::instance();
        switch (action) {
        case 0:
            emit sdk->signal_currentTerminalIdChanged(99, ownId());
            break;
        case 1:
            emit sdk->signal_masterIdChanged(7, ownId());
            break;
        case 2:
            emit sdk->signal_projectorIdChanged(7, 0);
            break;
        case 3:
            emit sdk->signal_projectingStateChanged(Vok::VokSdk::eProjectingPaused,
                                                    Vok::VokSdk::eProjecting);
            break;
        case 4:
            emit sdk->signal_speakerIdChanged(7, 0);
            break;
        case 5:
            // Terminal 8 comes in through the harness as a real join, unlike the signals above.
            CallServerHarness::addTerminal({8, "u8:Eight:pic", false, false, false, false});
            break;
        case 6:
            CallServerHarness::removeTerminal(7);
            break;
        case 7:
            emit sdk->signal_terminalStateChanged(7, Vok::VokSdk::eTerminalHandUp, true);
            break;
        }
        // Exactly one callback is expected per action. The snapshot checked below is the one
        // recorded when that callback fired.
        QTRY_COMPARE(m_calls->count(event), 1);
        const MeetingInfo seen = m_calls->snapshotOf(event);
        switch (action) {
        case 0:
            QCOMPARE(seen.currentTerminalId(), 99);
            break;
        case 1:
            QCOMPARE(seen.masterId(), 7);
            break;
        case 2:
            QCOMPARE(seen.projectorId(), 7);
            break;
        case 3:
            QCOMPARE(seen.projectingState(), eProjectingState_Paused);
            break;
        case 4:
            QCOMPARE(seen.currentSpeakerId(), 7);
            break;
        case 5:
            QCOMPARE(seen.terminalInfo(8).nickName(), QStringLiteral("Eight"));
            break;
        case 6:
            QVERIFY(!seen.terminalMap().contains(7));
            break;
        case 7:
            QVERIFY(seen.terminalInfo(7).bHandUp());
            break;
        }
    }

    // Terminal 55 was never added, so its state change must neither create a terminal entry nor
    // reach the callback.
    void terminalUpdates()
    {
        QVERIFY(openWithRemote());
        Vok::VokSdk* sdk = Vok::VokSdk::instance();
        // Not in the meeting: no phantom terminal, no callback.
        emit sdk->signal_terminalStateChanged(55, Vok::VokSdk::eTerminalHandUp, true);
        // The picture state is passed on with no value and changes nothing.
        emit sdk->signal_terminalStateChanged(7, Vok::VokSdk::eTerminalPicture,
                                              QStringLiteral("x.png"));
        emit sdk->signal_terminalStateChanged(7, Vok::VokSdk::eTerminalMic,
                                              int(Vok::VokSdk::eMicMuted));
        // The picture change reports "changed 7 0" with no value. The mic change reports "changed
        // 7 8" with the muted state as its value.
        QTRY_COMPARE(m_calls->count(QStringLiteral("changed 7 0")), 1);
        QCOMPARE(m_calls->count(QStringLiteral("changed 55")), 0);
        QVERIFY(!m_meeting->meetingInfo().terminalMap().contains(55));
        QCOMPARE(m_calls->count(QStringLiteral("changed 7 8")), 1);
        // The last two recorded values belong to the picture change and the mic change, in that
        // order.
        QVERIFY(!m_calls->values.at(m_calls->values.size() - 2).isValid());
        QCOMPARE(m_calls->values.last().toInt(), int(eMicState_Muted));
        QCOMPARE(m_meeting->meetingInfo().terminalInfo(7).muteState(), eMicState_Muted);
        // The picture set at the join is kept, since the picture change is reported but not
        // applied.
        QCOMPARE(m_meeting->meetingInfo().terminalInfo(7).pic(), QStringLiteral("pic"));
    }

    // No conference is opened: the projector comes from a signal, and marks for the projector are
    // stored locally without a request.
    void localMarks()
    {
        // Projector 5 replaces the old projector 0, which was never in the meeting.
        emit Vok::VokSdk::instance()->signal_projectorIdChanged(5, 0);
        QTRY_COMPARE(m_meeting->meetingInfo().projectorId(), 5);
        QVERIFY(m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Add, 1)));
        QVERIFY(m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Add, 2)));
        // Marks are numbered from 0 in the order they are added: x=1 is stored as 0 and x=2 as 1.
        QCOMPARE(m_meeting->markStore().value(5).keys(), (QList<int>{0, 1}));
        m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Undo));
        // Undo removes the highest number, so the mark with x=1 stays.
        QCOMPARE(m_meeting->markStore().value(5).keys(), QList<int>{0});
        QCOMPARE(m_meeting->markStore().value(5).value(0).leftupPoints_x(), 1);
        m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Clear));
        // Clear may remove the entry for the terminal or leave it empty; either is accepted.
        QVERIFY(m_meeting->markStore().isEmpty() || m_meeting->markStore().value(5).isEmpty());
        // Undo with nothing stored changes nothing; no callback for local marks.
        m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Undo));
        QVERIFY(m_calls->marks.isEmpty());
        // A new projector restarts the numbering.
        m_meeting->addScreenLabel(5, localMark(VokPaasMarkInfo::eOperateType_Add));
        emit Vok::VokSdk::instance()->signal_projectorIdChanged(6, 5);
        QTRY_COMPARE(m_calls->count(QStringLiteral("projector 6 5")), 1);
        // The switch to projector 6 has dropped every stored mark, including those of other
        // terminals.
        QVERIFY(m_meeting->markStore().isEmpty());
        QVERIFY(m_calls->snapshotOf(QStringLiteral("projector 6 5")).projectorId() == 6);
        m_meeting->addScreenLabel(6, localMark(VokPaasMarkInfo::eOperateType_Add));
        QCOMPARE(m_meeting->markStore().value(6).keys(), QList<int>{0});
    }

    void receivedMarks()
    {
        QVERIFY(openWithRemote());
        // Received points are rescaled from the author's screen to this one. For example,
        // 100*1280/1920 = 66.67 gives 66, 50*720/1080 gives 33, 300 gives 200 and 150 gives 100,
        // so the fraction is dropped.
        m_meeting->setScreenResolution(1280, 720);
        injectMark(7, 1, 3, 255000000, 100, 50, 300, 150, 1920, 1080);
        QTRY_COMPARE(m_calls->marks.size(), 1);
        const VokPaasMarkInfo added = m_calls->marks.first();
        QCOMPARE(added.operateType(), VokPaasMarkInfo::eOperateType_Add);
        QCOMPARE(added.labelterId(), 7);
        QCOMPARE(added.leftupPoints_x(), 66);
        QCOMPARE(added.leftupPoints_y(), 33);
        QCOMPARE(added.rightdownPoints_x(), 200);
        QCOMPARE(added.rightdownPoints_y(), 100);
        QCOMPARE(added.resolution_x(), 1920);
        QCOMPARE(added.resolution_y(), 1080);
        QCOMPARE(added.markNum(), 0);
        // Received marks are stored under their author, 7, not under the projector.
        QCOMPARE(m_meeting->markStore().value(7).size(), 1);

        // Unknown author size: taken as drawn; colour and size bounded.
        injectMark(7, 1, 99, 300300300, 10, 20, 30, 40, 0, 0);
        QTRY_COMPARE(m_calls->marks.size(), 2);
        QCOMPARE(m_calls->marks.at(1).leftupPoints_x(), 10);
        QCOMPARE(m_calls->marks.at(1).lableSize(), 20);
        QCOMPARE(m_calls->marks.at(1).lableColor(), 255255255);

        // Undo by an author with nothing stored: a record of zeros.
        injectMark(9, 2, 3, 0, 0, 0, 0, 0, 1920, 1080);
        QTRY_COMPARE(m_calls->marks.size(), 3);
        QCOMPARE(m_calls->marks.at(2).operateType(), VokPaasMarkInfo::eOperateType_None);
        QCOMPARE(m_calls->marks.at(2).labelterId(), 0);
        QCOMPARE(m_calls->marks.at(2).leftupPoints_x(), 0);

        // Undo by author 7 returns its last mark.
        injectMark(7, 2, 3, 0, 0, 0, 0, 0, 1920, 1080);
        QTRY_COMPARE(m_calls->marks.size(), 4);
        QCOMPARE(m_calls->marks.at(3).operateType(), VokPaasMarkInfo::eOperateType_Undo);
        QCOMPARE(m_calls->marks.at(3).markNum(), 1);
        QCOMPARE(m_meeting->markStore().value(7).keys(), QList<int>{0});

        // A mark for a terminal that is not the projector goes to the conference.
        QVERIFY(m_meeting->addScreenLabel(7, localMark(VokPaasMarkInfo::eOperateType_Add, 11)));
        CallServerHarness::Request sent;
        QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoLabel, 1, 5000, &sent));
        // terminal, operation, shape, size, colour, line, points, author's screen
        QCOMPARE(sent.ints,
                 (std::vector<long long>{7, 1, 1, 3, 255000000, 1, 11, 20, 30, 40, 1920, 1080}));
    }

    void projectingRun()
    {
        QVERIFY(openConference());
        // Starts as true so that the check below fails if the hook never sees the reply.
        bool startedAtReply = true;
        // The hook runs inside the callback, so it records whether capture had begun at the moment
        // the reply was reported.
        m_calls->hook = [&](const QString& event) {
            if (event.startsWith(QStringLiteral("share reply")))
                startedAtReply = m_capturer->started();
        };
        // A 25 ms interval gives several frames well within QTRY's wait.
        m_meeting->setCaptureInterval(25);
        // Going by the checks that follow, capture starts only after the share reply has been
        // delivered.
        m_meeting->applySharing(0x1234);
        QTRY_COMPARE(m_calls->count(QStringLiteral("share reply 1")), 1);
        QVERIFY(!startedAtReply);
        QVERIFY(m_capturer->started());
        QVERIFY(m_meeting->capture()->isCapturing());
        QTRY_VERIFY(MedaloHarness::state().rawFrameCount >= 2);
        const MedaloHarness::RawFrame frame = MedaloHarness::state().lastRawFrame;
        QCOMPARE(frame.format, 2);
        QCOMPARE(frame.width, 64);
        QCOMPARE(frame.height, 32);
        // 64*32 pixels of four bytes each makes 8192 bytes, which matches the picture made in
        // init().
        QCOMPARE(int(frame.data.size()), 64 * 32 * 4);
        QCOMPARE(int(frame.data.front()), 0x7f);

        // Paused: pictures still reach the application, none reaches the conference.
        QVERIFY(m_meeting->pauseShare());
        const int sentBefore = MedaloHarness::state().rawFrameCount;
        const int imagesBefore = m_calls->images;
        // Three new pictures are waited for, so frames were captured during the pause and the
        // unchanged raw-frame count is not just a lack of time.
        QTRY_VERIFY(m_calls->images >= imagesBefore + 3);
        QCOMPARE(MedaloHarness::state().rawFrameCount, sentBefore);
        QVERIFY(m_meeting->restoreShare());
        QTRY_VERIFY(MedaloHarness::state().rawFrameCount > sentBefore);

        // Capture stops together with the share, and the capturer is no longer running.
        QVERIFY(m_meeting->stopSharing());
        QVERIFY(!m_meeting->capture()->isCapturing());
    }

    void conferenceErrorMapping_data()
    {
        QTest::addColumn<int>("sdkError");
        // 0 leaves the meeting and 1 ends it before the error is emitted. No conference is open
        // here, since openConference() is not called.
        QTest::addColumn<int>("closeMode"); // -1: no close request first
        QTest::addColumn<int>("expected");  // 0: ignored
        QTest::newRow("1 connection lost") << 1 << -1 << 1;
        QTest::newRow("2 unknown") << 2 << -1 << 0;
        QTest::newRow("3 open failed") << 3 << -1 << 9;
        QTest::newRow("4 after leave") << 4 << 0 << 10;
        // The same error 4 maps to 10 after a leave and to 11 after an end, so the meeting object
        // remembers which close was asked for.
        QTest::newRow("4 after end") << 4 << 1 << 11;
        QTest::newRow("5 end refused") << 5 << -1 << 11;
        QTest::newRow("6 chair first") << 6 << -1 << 12;
        QTest::newRow("7 control") << 7 << -1 << 13;
        QTest::newRow("8 rename") << 8 << -1 << 14;
        QTest::newRow("9 mute") << 9 << -1 << 15;
        QTest::newRow("10 transfer") << 10 << -1 << 16;
        QTest::newRow("11 drop") << 11 << -1 << 17;
        QTest::newRow("12 share video") << 12 << -1 << 18;
        QTest::newRow("13 answer share") << 13 << -1 << 19;
        QTest::newRow("14 stop sharing") << 14 << -1 << 20;
        QTest::newRow("15 select video") << 15 << -1 << 21;
        QTest::newRow("16 close video") << 16 << -1 << 22;
        QTest::newRow("17 unknown") << 17 << -1 << 0;
    }

    void conferenceErrorMapping()
    {
        QFETCH(int, sdkError);
        QFETCH(int, closeMode);
        QFETCH(int, expected);
        if (closeMode == 0)
            m_meeting->exitMeeting();
        else if (closeMode == 1)
            m_meeting->endMeeting();
        Vok::VokSdk* sdk = Vok::VokSdk::instance();
        emit sdk->signal_conferenceError(Vok::VokSdk::eError(sdkError));
        // A conference event sent after the error reaches the meeting object after it.
        emit sdk->signal_speakerIdChanged(0, 0);
        // Only the event's start is counted, since the speaker ids recorded after it are not
        // matched.
        QTRY_COMPARE(m_calls->count(QStringLiteral("speaker")), 1);
        if (expected == 0) {
            QVERIFY(m_calls->errors.isEmpty());
            return;
        }
        QVERIFY(!m_calls->errors.isEmpty());
        // Outside a conference the engine may refuse the close request too; that refusal
        // maps by the same close mode.
        for (eMeetingError error : qAsConst(m_calls->errors))
            QCOMPARE(int(error), expected);
    }
};

QTEST_MAIN(tst_MeetingObject)
#include "tst_MeetingObject.moc"
