// The controller's meetings through the real meeting and conference SDKs, the engine and
// the call-signalling and media stand-ins, with the account and meeting services answered
// by a test server on loopback; and the meeting events' state machine, driven directly.
#include "CallServerHarness.h"
#include "TestServices.h"
#include "LogCapture.h"
#include "MedaloHarness.h"
#include "MeetingCapture.h"
#include "VokPaasSDKPrivate.h"

#include "config/PrivacyConfig.h"
#include "config/SettingConfig.h"
#include "controller/DovExcludedWindowsProvider.h"
#include "controller/DovFrameSink.h"

#include "VokPaasSDK.h"
#include "VokSdk.h"
#include "tsk_time.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using Op = CallServerHarness::Op;

namespace {

// Path on the test server that the start request goes to; the start-refused row gives it a
// refusing reply.
const QString& kStart = TestServices::startPath;
// Path of the join request; the wrong-password row gives it a refusing reply.
const QString& kJoin = TestServices::joinPath;
const quint64 kConfId = 80000001;

// Records what reaches it on the media thread, and the projector it saw then.
// Adds its name to a shared list for each call, so that the order of the sinks shows.
class NamedSink : public DovFrameSink
{
public:
    // Keeps only a pointer to the caller's list, which must outlive the sink; the sink neither
    // owns nor clears it.
    NamedSink(const QString& name, QStringList* calls)
        : m_name(name)
        , m_calls(calls)
    {
    }

    // Flag, planes and size are ignored: only the order in which the controller calls its sinks is
    // recorded.
    void showShareData(int, unsigned char*, unsigned char*, unsigned char*, int, int) override
    {
        *m_calls << m_name;
    }

private:
    QString m_name;
    QStringList* m_calls;
};

// Turns each frame into one line of flag, size, first byte of each plane and the projector the
// controller reports at that moment. For example, injecting i420(6, 4, 16, 128, 200) with flag 4
// while terminal 7 projects gives "4 6x4 16,128,200 projector 7".
class RecordingSink : public DovFrameSink
{
public:
    explicit RecordingSink(DovControl* control)
        : m_control(control)
    {
    }

    void showShareData(int flag, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                       int height) override
    {
        // Frames arrive on the media thread while the test thread reads lines(), so every access
        // to both fields goes through this mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << QStringLiteral("%1 %2x%3 %4,%5,%6 projector %7")
                       .arg(flag)
                       .arg(width)
                       .arg(height)
                       .arg(y[0])
                       .arg(u[0])
                       .arg(v[0])
                       .arg(m_control->currentProjectorId());
        // Sticky: once any call has run on the application's main thread, the flag stays true, so
        // a single call on the wrong thread is enough to fail the check.
        m_onGuiThread = m_onGuiThread || QThread::currentThread() == qApp->thread();
    }

    // Returns a copy taken under the lock, so QTRY_COMPARE can poll it while frames keep arriving.
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    bool calledOnGuiThread() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onGuiThread;
    }

private:
    DovControl* m_control;
    // Mutable so that the const accessors can lock it.
    mutable std::mutex m_mutex;
    QStringList m_lines;
    bool m_onGuiThread = false;
};

// Stands in for the overlay whose windows the capture must leave out. It returns two fixed window
// ids, which meetingRoad then expects in the capture's excluded list.
class FakeOverlay : public DovExcludedWindowsProvider
{
public:
    QList<uint> excludedWindows() override
    {
        ++asked;
        return {0x101, 0x202};
    }
    // Number of times the controller asked for the windows: 1 after a granted share with this
    // provider set, and 0 when the share is refused or no provider is set.
    int asked = 0;
};

// Builds one planar buffer: Y for the full size, then U, then V, each chroma plane a quarter of
// the size rounded up. For 6x4 the chroma size is 3*2 = 6, giving 24+6+6 = 36 bytes. For 2x2 it is
// 1, so U sits at offset 4 and V at offset 5, which are the offsets the tests pass.
std::vector<unsigned char> i420(int width, int height, unsigned char y, unsigned char u,
                                unsigned char v)
{
    const int chroma = ((width + 1) / 2) * ((height + 1) / 2);
    std::vector<unsigned char> frame(size_t(width * height), y);
    frame.insert(frame.end(), size_t(chroma), u);
    frame.insert(frame.end(), size_t(chroma), v);
    return frame;
}

// True when every line of wanted occurs in events, in that order (others may lie between).
bool inOrder(const QStringList& events, const QStringList& wanted)
{
    // Greedy subsequence match: at advances only when an event equals the next wanted line. Events
    // {A, X, B} match wanted {A, B} (at reaches 2) but not {B, A} (at stops at 1). An empty wanted
    // list always matches.
    int at = 0;
    for (const QString& line : events) {
        if (at < wanted.size() && line == wanted.at(at))
            ++at;
    }
    return at == wanted.size();
}

// The controller's own closing signals, without the meeting SDK's other news.
QStringList closing(const QStringList& events)
{
    // Keeps state changes and lines ending in either spelling of the success suffix, so both
    // exitConferenceSuccessed and endConferenceSuccesed survive while meetingError, login and
    // terminal lines are dropped.
    QStringList kept;
    for (const QString& line : events) {
        if (line.startsWith(QLatin1String("ConferenceStateChanged"))
            || line.endsWith(QLatin1String("ConferenceSuccessed"))
            || line.endsWith(QLatin1String("ConferenceSuccesed")))
            kept << line;
    }
    return kept;
}

VokPaas::MeetingCapture* capture()
{
    // Reaches the meeting SDK's capture object through its private singleton, so the tests can
    // check whether it captures, its interval and its excluded windows.
    return VokPaas::VokPaasSDKPrivate::instance()->meeting()->capture();
}

} // namespace

class tst_DovControlMeeting : public QObject
{
    Q_OBJECT

private:
    // Valid only between init() and cleanup(), which create and drop m_fixture.
    DovControl& control() { return *m_fixture->control(); }
    ControlRecorder& recorder() { return m_fixture->recorder(); }
    TestHttpServer& server() { return m_fixture->server; }

    // Starts the own screen's meeting as the temporary user, up to state 7.
    bool openMeeting()
    {
        if (!control().startMeeting())
            return false;
        return recorder().waitFor(QStringLiteral("openConferenceSuccessed"), 20000)
               && QTest::qWaitFor([] { return CallServerHarness::ownId() > 0; }, 10000);
    }

    // The meeting SDK's records are the default ones: no meeting, or the SDK's report that
    // this terminal left it has been handled.
    bool noMeeting()
    {
        // Checks the controller's own and master terminals and the SDK's meeting record together:
        // all ids and counts are zero and the state is none.
        const VokPaas::MeetingInfo meeting = control().meetingInfo();
        return control().currentTerminalInfo().termId() == 0
               && control().masterTerminalInfo().termId() == 0 && meeting.currentTerminalId() == 0
               && meeting.masterId() == 0 && meeting.terminalCount() == 0
               && meeting.currentMeetingState() == VokPaas::eMeetingState_None;
    }

    // Recreated by init() for each test and reset at the end of cleanup().
    std::unique_ptr<TestServices> m_fixture;
    std::unique_ptr<LogCapture> m_log;

private slots:
    // Made once, before any test, so that every line logged during the run is kept.
    void initTestCase() { m_log = std::make_unique<LogCapture>(); }

    // The tokens and watch passwords of every meeting stay out of the log.
    void cleanupTestCase()
    {
        // Requiring more than 100 lines proves the capture really collected output; an empty log
        // would otherwise pass the search below.
        const QStringList lines = m_log->lines();
        QVERIFY(lines.size() > 100);
        // The tokens that appear in the report and end bodies, the password passed to
        // joinConference in the wrong-password row, and the other listed strings must not occur in
        // any logged line.
        for (const char* secret : {"tk-tmp-7f6e", "pt-77a1c3", "tk-report-51f0", "tk-end-9a2c",
                                   "Sp-1\"", "=Sp-1", "nope"}) {
            for (const QString& line : lines) {
                if (line.contains(QLatin1String(secret)))
                    QFAIL(qPrintable(QStringLiteral("secret in the log: %1").arg(line)));
            }
        }
    }

    void init()
    {
        CallServerHarness::reset();
        MedaloHarness::reset();
        m_fixture = std::make_unique<TestServices>(TestServices::Own);
        QVERIFY(m_fixture->start());
        m_fixture->serveMeetings();
    }

    void cleanup()
    {
        // Runs first, so that a manual engine clock left by the join-unanswered row does not carry
        // into the exit below or into the next test.
        tsk_time_set_clock(nullptr, nullptr);
        if (CallServerHarness::ownId() != 0) {
            CallServerHarness::script(Op::ReqExitConf, CallServerHarness::Reply::Default);
            VokPaas::VokPaasSDK::instance()->exitMeeting();
            QTRY_COMPARE_WITH_TIMEOUT(CallServerHarness::ownId(), 0, 10000);
        }
        // Whatever the SDK still reports about the meeting left lands before the next test:
        // its report of the exit, the last of them, clears its records.
        QVERIFY(CallServerHarness::waitIdle());
        // The fixture is destroyed only once the SDK's records are back to the defaults.
        QTRY_VERIFY_WITH_TIMEOUT(noMeeting(), 10000);
        m_fixture.reset();
    }

    // One meeting from start to end through the real SDKs: open, project, receive a peer's frames,
    // exchange marks, leave.
    void meetingRoad()
    {
        RecordingSink sink(&control());
        FakeOverlay overlay;
        control().addFrameSink(&sink);
        control().setExcludedWindowsProvider(&overlay);
        // Set before the share so that the capture picks up 40 when the share is granted, as
        // checked below.
        m_fixture->config()->privacyConfig()->setValue(PrivacyConfig::eKey_CaptureInterval, 40);
        // Outside a meeting the records are the default ones.
        QVERIFY(noMeeting());

        // Temporary user, start, report, in the conference.
        QVERIFY(openMeeting());
        const int own = CallServerHarness::ownId();
        QCOMPARE(control().conferenceState(), DovControl::eConference_In);
        // inOrder lets other events, such as the meeting SDK's own news, fall between these lines.
        QVERIFY(
            inOrder(recorder().events(),
                    {"ConferenceStateChanged 1", "LoginStateChanged 1", "LoginStateChanged 2",
                     "tempUserSuccessed", "ConferenceStateChanged 7", "openConferenceSuccessed"}));
        // Exactly one report. Its body decodes into ordered pairs, with startORjoin 1 because this
        // meeting was started rather than joined.
        const QList<TestHttpServer::Request> reports = server().requestsTo(
            TestServices::path("screen", "reportmeeting"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(TestServices::decode(reports.first().body),
                 (TestServices::Items{{"uid", "10001"},
                                      {"confId", "80000001"},
                                      {"startORjoin", "1"},
                                      {"token", "tk-tmp-7f6e"}}));
        const DovAccountInfo* info = control().accountInfo();
        QCOMPARE(info->meetingConfId(), QStringLiteral("80000001"));
        QCOMPARE(info->joinScreenName(), QStringLiteral("投影幕20001"));
        // The terminal list comes from the conference service, the report's answer from the
        // account service: either may arrive first.
        QTRY_COMPARE(control().currentTerminalInfo().termId(), own);
        QTRY_COMPARE(control().masterTerminalInfo().termId(), own);
        // Nobody projects yet after opening.
        QCOMPARE(control().projectorTerminalInfo().termId(), 0);

        // This terminal projects: capture starts without the overlay's windows.
        recorder().clear();
        // Cleared first, so that the waits below only match events caused by the share.
        QVERIFY(control().applyShare(0));
        // The line reads "applyShareReply <accepted> <reason>", so "1 " with its trailing space
        // means granted with an empty reason.
        QVERIFY(recorder().waitFor(QStringLiteral("applyShareReply 1 ")));
        // The overlay is asked exactly once, when the grant arrives.
        QCOMPARE(overlay.asked, 1);
        QVERIFY(capture()->isCapturing());
        QCOMPARE(capture()->captureInterval(), 40);
        QVERIFY(capture()->excludedWindows().contains(0x101));
        QVERIFY(capture()->excludedWindows().contains(0x202));
        // projectorChanged lists the new projector, then the previous one: own then 0 here, and 0
        // then own after stopping.
        QVERIFY(recorder().waitFor(QStringLiteral("projectorChanged %1 0").arg(own)));
        QCOMPARE(control().currentProjectorId(), own);
        // Capture stops at once, as the next line checks, while the projector change arrives later
        // as an event.
        QVERIFY(control().stopSharing());
        QVERIFY(!capture()->isCapturing());
        QVERIFY(recorder().waitFor(QStringLiteral("projectorChanged 0 %1").arg(own)));

        // A peer joins and projects; its frames reach the sink on the media thread.
        CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
        QVERIFY(recorder().waitFor(QStringLiteral("terminalJoined 7 Peer")));
        CallServerHarness::remoteShareStart(7);
        QVERIFY(recorder().waitFor(QStringLiteral("projectorChanged 7 0")));
        QCOMPARE(control().currentProjectorId(), 7);
        QVERIFY(MedaloHarness::waitFor([](const MedaloHarness::State& s) {
            return std::find(s.shareReceive.begin(), s.shareReceive.end(), 7)
                   != s.shareReceive.end();
        }));
        // Flag 4, size 6x4, and plane bytes 16, 128 and 200, which reappear in the sink's line.
        QVERIFY(MedaloHarness::injectFrame(7, 4, 6, 4, i420(6, 4, 16, 128, 200)));
        // The first number is the stream's flag (4, the data share) as the SDK passes it.
        QTRY_COMPARE(sink.lines(), QStringList{"4 6x4 16,128,200 projector 7"});
        // Frames must reach sinks on the media thread, not through the GUI event loop.
        QVERIFY(!sink.calledOnGuiThread());
        // Besides feeding the sinks, the controller also announces each frame as an event with its
        // flag and size.
        QVERIFY(recorder().waitFor(QStringLiteral("shareDataRecieved 4 6x4")));

        // Marks both ways.
        VokPaas::VokPaasMarkInfo mark;
        mark.setOperateType(VokPaas::VokPaasMarkInfo::eOperateType_Add);
        mark.setlabletype(VokPaas::VokPaasMarkInfo::eMarkType_Line);
        mark.setLablesize(3);
        mark.setlinetype(VokPaas::VokPaasMarkInfo::eMarkLineType_Solid);
        mark.setRightdownpoint_x(30);
        mark.setRightdownpoint_y(40);
        mark.setResolution_x(1920);
        mark.setResolution_y(1080);
        VokPaas::VokPaasSDK::instance()->addScreenLabel(own, mark);
        QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoLabel));
        // Simulates a mark arriving from terminal 7 for this terminal. The recorder line carries 7
        // and the two values that follow it in the notice.
        CallServerHarness::inject([own](ICALLSERVER::ICallServerInfoSink& s) {
            s.OnIndSendAssistVideolabel(kConfId, own, 7, 1, 2, 3, 255000000, 1, 10, 20, 30, 40,
                                        1920, 1080);
        });
        QVERIFY(recorder().waitFor(QStringLiteral("screenDrawLabel 7 1 2")));

        // Leave: the end report closes the meeting.
        recorder().clear();
        // Cleared before leaving, so that closing() sees only the leave's events.
        QVERIFY(control().leaveConference());
        QVERIFY(recorder().waitFor(QStringLiteral("exitConferenceSuccessed")));
        // Leaving (3), then idle (0), then the exit success, with nothing else from the controller
        // in between.
        QCOMPARE(closing(recorder().events()),
                 (QStringList{"ConferenceStateChanged 3", "ConferenceStateChanged 0",
                              "exitConferenceSuccessed"}));
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqExitConf));
        // Exactly one end report. It carries the report id R1 and a token different from the one
        // in the meeting report.
        const QList<TestHttpServer::Request> ends = server().requestsTo(
            TestServices::path("screen", "end"));
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TestServices::decode(ends.first().body),
                 (TestServices::Items{{"screenReportId", "R1"}, {"token", "tk-report-51f0"}}));
        QCOMPARE(control().currentProjectorId(), 0);
        QVERIFY(noMeeting());
        // Once the meeting is over, the meeting nickname falls back to the account's nickname.
        QCOMPARE(info->meetingNickName(), info->nickName());
        // Both objects live on this stack frame, so they are removed before the function returns.
        control().removeFrameSink(&sink);
        control().removeExcludedWindowsProvider(&overlay);
    }

    // A non-host leaves; only the host ends the meeting for all.
    void leaveOrEnd_data()
    {
        // call picks the control used; host is whether this terminal is chair; request is the
        // call-signalling op expected; expected is the closing() output.
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("expected");
        const QStringList left{"ConferenceStateChanged 3", "ConferenceStateChanged 0",
                               "exitConferenceSuccessed"};
        const QStringList ended{"ConferenceStateChanged 4", "ConferenceStateChanged 0",
                                "endConferenceSuccesed"};
        // Ops are stored as int in the data table and cast back with Op(request) when used.
        const int exit = int(Op::ReqExitConf);
        const int end = int(Op::ReqChairEndConf);
        QTest::newRow("leave") << "leave" << true << exit << left;
        QTest::newRow("end") << "end" << true << end << ended;
        // endOrLeaveConference ends the meeting for a host and only leaves it for a guest, as the
        // next row shows.
        QTest::newRow("end or leave, host") << "end or leave" << true << end << ended;
        QTest::newRow("end or leave, guest") << "end or leave" << false << exit << left;
    }

    void leaveOrEnd()
    {
        QFETCH(QString, call);
        QFETCH(bool, host);
        QFETCH(int, request);
        QFETCH(QStringList, expected);
        QVERIFY(openMeeting());
        // Makes the peer chair, so this terminal is no longer master and endOrLeave must fall back
        // to leaving.
        if (!host) {
            CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
            CallServerHarness::setChair(7);
        }
        // The chair's notice may follow the opening by an engine pass.
        QTRY_COMPARE(control().currentTerminalInfo().bMaster(), host);
        recorder().clear();
        if (call == QLatin1String("leave"))
            QVERIFY(control().leaveConference());
        else if (call == QLatin1String("end"))
            QVERIFY(control().endConference());
        else
            QVERIFY(control().endOrLeaveConference());
        QVERIFY(CallServerHarness::waitForRequest(Op(request)));
        QTRY_COMPARE(closing(recorder().events()), expected);
        // A leave must never also send the chair's end request.
        if (request == int(Op::ReqExitConf))
            QCOMPARE(CallServerHarness::requestCount(Op::ReqChairEndConf), 0);
    }

    // Each failure is shown to the user and the state goes back to idle.
    void failures_data()
    {
        // tail is matched with inOrder, so other events may lie between its lines. endReported
        // says whether an end request is expected at the server.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<bool>("endReported");
        QTest::newRow("start refused by the meeting service")
            << "start refused" << QStringList{"ConferenceStateChanged 0", "meetingError 7"}
            << false;
        QTest::newRow("join with a wrong password")
            << "wrong password" << QStringList{"ConferenceStateChanged 0", "meetingError 7"}
            << false;
        QTest::newRow("report refused")
            << "report refused" << QStringList{"ConferenceStateChanged 0", "DovError 14"} << false;
        QTest::newRow("report unanswered")
            << "report unanswered" << QStringList{"ConferenceStateChanged 0", "DovTimeout 11"}
            << false;
        // A failing end report still closes the meeting (idle, then exit success) before the error
        // with code 15 is shown.
        QTest::newRow("end report refused")
            << "end refused"
            << QStringList{"ConferenceStateChanged 0", "exitConferenceSuccessed", "DovError 15"}
            << true;
        QTest::newRow("end report unanswered")
            << "end unanswered"
            << QStringList{"ConferenceStateChanged 0", "exitConferenceSuccessed", "DovTimeout 15"}
            << true;
        // Without an answer from the conference, the close guard set in the test ends the leave on
        // its own.
        QTest::newRow("leave unanswered by the conference")
            << "leave unanswered"
            << QStringList{"ConferenceStateChanged 0", "exitConferenceSuccessed"} << false;
        // The loss is told while the meeting is still shown; its end follows the end report.
        QTest::newRow("conference lost")
            << "lost"
            << QStringList{"ConferenceStateChanged 3", "meetingError 1", "ConferenceStateChanged 0",
                           "exitConferenceSuccessed"}
            << true;
        QTest::newRow("join unanswered by the conference")
            << "join unanswered" << QStringList{"ConferenceStateChanged 0", "meetingError 9"}
            << false;
    }

    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, tail);
        QFETCH(bool, endReported);
        // The report and end paths, used both to script failures and to count the requests sent.
        const QString report = TestServices::path("screen", "reportmeeting");
        const QString end = TestServices::path("screen", "end");
        if (failure == QLatin1String("start refused")) {
            // The refusal travels in the JSON body with HTTP 200, so startMeeting still returns
            // true and the error arrives later as meetingError 7.
            server().setReply(kStart, 200, R"({"code":"404","codeDesc":"no conference"})");
            QVERIFY(control().startMeeting());
        } else if (failure == QLatin1String("wrong password")) {
            server().setReply(kJoin, 200, R"({"code":"403","codeDesc":"wrong password"})");
            QVERIFY(control().joinConference(QString::number(kConfId), QStringLiteral("nope")));
        } else if (failure == QLatin1String("report refused")) {
            server().setReply(report, 200, R"({"respCode":"30004","codeDesc":"no"})");
            QVERIFY(control().startMeeting());
        } else if (failure == QLatin1String("report unanswered")) {
            // A 500 ms timeout against a 5 s delay makes the controller give up first, which gives
            // DovTimeout 11.
            QVERIFY(m_fixture->setTimeout(500));
            server().setDelay(report, 5000);
            QVERIFY(control().startMeeting());
        } else if (failure == QLatin1String("join unanswered")) {
            CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Drop);
            QVERIFY(control().startMeeting());
            // The harness's own wait would hold up the event loop the login needs.
            QTRY_VERIFY_WITH_TIMEOUT(CallServerHarness::requestCount(Op::ReqJoinConf) > 0, 20000);
            // The engine gives a join 30 s; its clock jumps past them.
            tsk_time_use_manual_clock(tsk_time_now_ms() + 31000);
        } else if (failure == QLatin1String("leave unanswered")) {
            // The conference is gone already: the meeting SDK never answers the leave.
            control().updateConferenceState(DovControl::eConference_In);
            // The state is set directly with no real conference behind it, so only the 500 ms
            // guard can finish the leave.
            control().setCloseGuardInterval(500);
            QVERIFY(control().leaveConference());
        } else {
            // The remaining three rows fail while in an open meeting, so one is opened first.
            QVERIFY(openMeeting());
            recorder().clear();
            if (failure == QLatin1String("end refused")) {
                server().setReply(end, 200, R"({"respCode":"30005","codeDesc":"no"})");
                QVERIFY(control().leaveConference());
            } else if (failure == QLatin1String("end unanswered")) {
                QVERIFY(m_fixture->setTimeout(500));
                server().setDelay(end, 5000);
                QVERIFY(control().leaveConference());
            } else {
                // Emits the conference SDK's error signal as if the stack connection broke. This
                // is the lost row, whose tail starts with leaving (3).
                emit Vok::VokSdk::instance()->signal_conferenceError(
                    Vok::VokSdk::eStackConnectError);
            }
        }
        // On failure, the message lists every recorded event joined with " / ".
        QTRY_VERIFY2_WITH_TIMEOUT(inOrder(recorder().events(), tail),
                                  qPrintable(recorder().events().join(QStringLiteral(" / "))),
                                  20000);
        // Every row, whatever its failure, ends with the controller idle.
        QCOMPARE(control().conferenceState(), DovControl::eConference_Idle);
        if (endReported) {
            // Polled, since the end report is sent asynchronously after the close.
            QTRY_COMPARE(server().requestsTo(end).size(), 1);
        } else {
            // A request sent now arrives after any end report sent before it.
            control().screenInfo();
            QVERIFY(server().waitForRequest(TestServices::path("screen", "info")));
            QCOMPARE(server().requestsTo(end).size(), 0);
        }
        // Only the report rows use this: the meeting opened in the conference is left there as
        // well.
        if (failure.startsWith(QLatin1String("report"))) {
            // The meeting the service did not take is left in the conference too.
            QVERIFY(CallServerHarness::waitForRequest(Op::ReqExitConf));
        }
    }

    void inviteTextOnTheClipboard()
    {
        // The fields are set directly, so the invite text depends on nothing from a meeting.
        DovAccountInfo* info = control().accountInfo();
        info->setNickName(QStringLiteral("主人"));
        info->setJoinScreenName(QStringLiteral("会议室%1"));
        info->setMeetingConfPwd(QStringLiteral("40729"));
        info->setJoinShareUrl(QStringLiteral("http://s/j?id=1"));
        QVERIFY(control().inviteOther());
        const QString text = QGuiApplication::clipboard()->text();
        // The nickname comes first, in brackets; the URL follows.
        QVERIFY2(text.startsWith(QStringLiteral("【主人】")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("http://s/j?id=1")));
        // The screen name is copied as it stands: its %1 is not filled in.
        QVERIFY(text.contains(QStringLiteral("【会议室%1】")));
        // The meeting password closes the text.
        QVERIFY(text.endsWith(QStringLiteral("【40729】")));
        // Once set, the meeting nickname takes the nickname's place at the start of the text.
        info->setMeetingNickName(QStringLiteral("观众"));
        control().inviteOther();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("【观众】")));
    }

    void controlsRefusedOutsideTheirStates_data()
    {
        // For each conference state, the expected return of start, join, and leave (with end and
        // share). The share column is read but not checked.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("join");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("share");
        QTest::newRow("idle") << 0 << true << true << false << false;
        QTest::newRow("starting") << 1 << false << true << false << false;
        QTest::newRow("joining") << 2 << false << false << false << false;
        QTest::newRow("leaving") << 3 << false << false << false << false;
        QTest::newRow("ending") << 4 << false << false << false << false;
        QTest::newRow("in") << 7 << true << true << true << true;
    }

    // What is refused changes nothing and asks nothing of the meeting SDK.
    void controlsRefusedOutsideTheirStates()
    {
        QFETCH(int, state);
        QFETCH(bool, start);
        QFETCH(bool, join);
        QFETCH(bool, leave);
        QFETCH(bool, share);
        // A login that never ends keeps accepted starts and joins from going further.
        control().setLoginState(DovControl::eLogin_LoginSent);
        // Restores the state and clears events before each call, since an accepted start or join
        // changes both.
        const auto reset = [&] {
            control().updateConferenceState(DovControl::eConferenceState(state));
            recorder().clear();
        };
        reset();
        QCOMPARE(control().startMeeting(), start);
        // A call is accepted exactly when it recorded something.
        QCOMPARE(recorder().events().isEmpty(), !start);
        reset();
        QCOMPARE(control().joinConference(QStringLiteral("1"), QString()), join);
        QCOMPARE(recorder().events().isEmpty(), !join);
        // Leaving, ending and projecting outside a meeting never reach the conference.
        if (!leave) {
            reset();
            QVERIFY(!control().leaveConference());
            QVERIFY(!control().endConference());
            QVERIFY(!control().applyShare(0));
            QVERIFY(recorder().events().isEmpty());
            QCOMPARE(CallServerHarness::requestCount(Op::ReqExitConf), 0);
            QCOMPARE(CallServerHarness::requestCount(Op::ReqChairEndConf), 0);
            QCOMPARE(CallServerHarness::requestCount(Op::ReqSendAssistVideo), 0);
        }
        Q_UNUSED(share);
        // Back to idle, so that cleanup finds no meeting to close.
        control().updateConferenceState(DovControl::eConference_Idle);
    }

    // The meeting events' state machine, driven by calling the events directly.
    void meetingErrors_data()
    {
        // Each row gives a conference state, an error code, and the exact events expected, with
        // nothing else allowed.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("expected");
        // A lost conference is told before the meeting is over: the windows that show it
        // tell the user, then go home.
        QTest::newRow("1 in the meeting")
            << 7 << 1
            << QStringList{"ConferenceStateChanged 3", "meetingError 1", "ConferenceStateChanged 0",
                           "exitConferenceSuccessed"};
        QTest::newRow("1 while leaving")
            << 3 << 1
            << QStringList{"meetingError 1", "ConferenceStateChanged 0", "exitConferenceSuccessed"};
        QTest::newRow("1 while ending")
            << 4 << 1
            << QStringList{"meetingError 1", "ConferenceStateChanged 0", "endConferenceSuccesed"};
        // While starting, error 1 is only shown and the state stays, whereas error 5 in the next
        // row returns to idle first.
        QTest::newRow("1 while starting") << 1 << 1 << QStringList{"meetingError 1"};
        QTest::newRow("5 while starting")
            << 1 << 5 << QStringList{"ConferenceStateChanged 0", "meetingError 5"};
        QTest::newRow("9 while joining")
            << 2 << 9 << QStringList{"ConferenceStateChanged 0", "meetingError 9"};
        QTest::newRow("12 while joining")
            << 2 << 12 << QStringList{"ConferenceStateChanged 0", "meetingError 12"};
        QTest::newRow("10 while starting") << 1 << 10 << QStringList{"meetingError 10"};
        // In a meeting, error 5 is only shown, while error 1 closes the meeting as the first row
        // shows.
        QTest::newRow("5 in the meeting") << 7 << 5 << QStringList{"meetingError 5"};
        QTest::newRow("18 in the meeting") << 7 << 18 << QStringList{"meetingError 18"};
    }

    void meetingErrors()
    {
        QFETCH(int, state);
        QFETCH(int, error);
        QFETCH(QStringList, expected);
        // The state is set directly and the event called by hand; no SDK is involved.
        control().updateConferenceState(DovControl::eConferenceState(state));
        recorder().clear();
        control().onMeetingError(VokPaas::eMeetingError(error));
        QCOMPARE(recorder().events(), expected);
    }

    void openedMeetingIsReportedOnlyWhileOpening_data()
    {
        QTest::addColumn<int>("state");
        // startORjoin is the value expected in the report: 1 for a start, 0 for a join.
        QTest::addColumn<QString>("startORjoin"); // empty: no report
        QTest::newRow("idle") << 0 << "";
        QTest::newRow("starting") << 1 << "1";
        QTest::newRow("joining") << 2 << "0";
        QTest::newRow("in") << 7 << "";
    }

    void openedMeetingIsReportedOnlyWhileOpening()
    {
        QFETCH(int, state);
        QFETCH(QString, startORjoin);
        const QString report = TestServices::path("screen", "reportmeeting");
        server().setReply(report, 200, R"({"respCode":"500"})");
        control().updateConferenceState(DovControl::eConferenceState(state));
        // Called directly, as if the conference had just opened in the given state.
        control().onOpenConferenceSuccessed();
        // A lookup sent after it shows whether the report went first. Each request has a
        // connection of its own, so the server may take the lookup first: a report that
        // was sent is waited for too.
        control().screenInfo();
        QVERIFY(server().waitForRequest(TestServices::path("screen", "info")));
        if (!startORjoin.isEmpty())
            QVERIFY(server().waitForRequest(report));
        // Pair 2 is startORjoin, given the body's order uid, confId, startORjoin, token.
        const QList<TestHttpServer::Request> sent = server().requestsTo(report);
        QCOMPARE(sent.size(), startORjoin.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(TestServices::decode(sent.first().body).at(2).second, startORjoin);
    }

    void exitEvents_data()
    {
        // close picks the close event over the exit event; reported sets whether a report id
        // exists; endReport says whether an end request must be sent.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("endReport");
        // An exit event while in the meeting means the host ended it: the state goes to idle with
        // the end success, and no end report is sent.
        QTest::newRow("exit in the meeting: ended by the host")
            << 7 << false << true
            << QStringList{"ConferenceStateChanged 0", "endConferenceSuccesed"} << false;
        // While leaving with a report, nothing is emitted yet: the end report goes out and the
        // state waits for its answer.
        QTest::newRow("exit while leaving, reported")
            << 3 << false << true << QStringList() << true;
        QTest::newRow("close while ending, reported") << 4 << true << true << QStringList() << true;
        QTest::newRow("exit while leaving, not reported")
            << 3 << false << false
            << QStringList{"ConferenceStateChanged 0", "exitConferenceSuccessed"} << false;
        QTest::newRow("close while ending, not reported")
            << 4 << true << false
            << QStringList{"ConferenceStateChanged 0", "endConferenceSuccesed"} << false;
        // In idle or starting, the event changes nothing and sends no end report.
        QTest::newRow("exit when idle") << 0 << false << true << QStringList() << false;
        QTest::newRow("close while starting") << 1 << true << true << QStringList() << false;
    }

    // The end report goes only for a reported meeting; until its answer the state stays.
    void exitEvents()
    {
        QFETCH(int, state);
        QFETCH(bool, close);
        QFETCH(bool, reported);
        QFETCH(QStringList, expected);
        QFETCH(bool, endReport);
        const QString end = TestServices::path("screen", "end");
        // The 5 s delay keeps the end report unanswered for the rest of the row, so the state can
        // be seen holding.
        server().setDelay(end, 5000);
        // A non-empty screen report id marks the meeting as reported; an empty one means it was
        // not.
        control().accountInfo()->setScreenReportId(reported ? QStringLiteral("R9") : QString());
        control().updateConferenceState(DovControl::eConferenceState(state));
        recorder().clear();
        if (close)
            control().onCloseConferenceSuccessed();
        else
            control().onExitConferenceSuccessed();
        QCOMPARE(recorder().events(), expected);
        if (endReport) {
            QVERIFY(server().waitForRequest(end));
            // The state stays as it was while the end report is pending.
            QCOMPARE(int(control().conferenceState()), state);
        }
        // Sent after the event, so that an end report sent before it is already at the server once
        // the lookup arrives.
        control().screenInfo();
        QVERIFY(server().waitForRequest(TestServices::path("screen", "info")));
        QCOMPARE(server().requestsTo(end).size(), endReport ? 1 : 0);
    }

    void shareReplySetsCaptureOnlyWhenGranted_data()
    {
        // asked is how often the overlay must be asked, which is also whether the capture interval
        // may change.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<int>("asked");
        QTest::newRow("granted") << true << true << 1;
        QTest::newRow("refused") << false << true << 0;
        QTest::newRow("granted without an overlay") << true << false << 0;
    }

    void shareReplySetsCaptureOnlyWhenGranted()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, overlay);
        QFETCH(int, asked);
        FakeOverlay provider;
        if (overlay)
            control().setExcludedWindowsProvider(&provider);
        // The config is set 7 above the current interval, so a changed interval shows that the
        // capture was reconfigured, for example 40 becoming 47.
        const int interval = capture()->captureInterval();
        m_fixture->config()->privacyConfig()->setValue(PrivacyConfig::eKey_CaptureInterval,
                                                       interval + 7);
        // The share reply is called directly, with no meeting open.
        control().onApplyShareReply(accepted, QStringLiteral("why"));
        QCOMPARE(provider.asked, asked);
        // The interval changes only in the granted row that has a provider. Granting without an
        // overlay leaves it untouched.
        QCOMPARE(capture()->captureInterval(), asked ? interval + 7 : interval);
        QCOMPARE(recorder().events(),
                 QStringList{QStringLiteral("applyShareReply %1 why").arg(accepted)});
        // In the row without an overlay, this removes a provider that was never added.
        control().removeExcludedWindowsProvider(&provider);
    }

    // With no window to show it, a frame is only announced.
    void frameWithoutSinksIsOnlyAnnounced()
    {
        std::vector<unsigned char> frame = i420(2, 2, 1, 2, 3);
        // A 2x2 frame has Y at offset 0, U at 4 and V at 5; with no sink added, only the
        // announcement is recorded.
        control().onShareDataRecieved(5, frame.data(), frame.data() + 4, frame.data() + 5, 2, 2);
        QCOMPARE(recorder().events(), QStringList{"shareDataRecieved 5 2x2"});
        RecordingSink sink(&control());
        control().addFrameSink(&sink);
        // Added and removed at once: the second frame must not reach the sink.
        control().removeFrameSink(&sink);
        control().onShareDataRecieved(5, frame.data(), frame.data() + 4, frame.data() + 5, 2, 2);
        QVERIFY(sink.lines().isEmpty());
    }

    // The full-screen view gets each frame before the in-meeting window, which was made
    // first; other sinks follow in the order they came.
    void fullScreenViewGetsEachFrameFirst()
    {
        QStringList calls;
        NamedSink window(QStringLiteral("window"), &calls);
        NamedSink overlay(QStringLiteral("overlay"), &calls);
        NamedSink later(QStringLiteral("later"), &calls);
        control().addFrameSink(&window);
        // eFrameSink_First puts the sink in front of those already added.
        control().addFrameSink(&overlay, DovControl::eFrameSink_First);
        control().addFrameSink(&later);
        // Adding the same sink again does not duplicate it: it is called once per frame.
        control().addFrameSink(&overlay, DovControl::eFrameSink_First);
        std::vector<unsigned char> frame = i420(2, 2, 1, 2, 3);
        control().onShareDataRecieved(5, frame.data(), frame.data() + 4, frame.data() + 5, 2, 2);
        // A frame object is only announced: the meeting SDK delivers planes.
        control().onShareFrameRecieved(5, nullptr);
        control().removeFrameSink(&later);
        control().removeFrameSink(&overlay);
        control().removeFrameSink(&window);
        // The front sink first, then the rest in the order they were added.
        QCOMPARE(calls, (QStringList{"overlay", "window", "later"}));
        // Only the announcement lines are selected, and exactly one is expected.
        QCOMPARE(recorder().events("shareFrameRecieved"), QStringList{"shareFrameRecieved 5"});
        recorder().clear();
    }

    void audioDeviceChoice_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("selects");
        QTest::newRow("idle") << 0 << true;
        QTest::newRow("starting") << 1 << false;
        QTest::newRow("joining") << 2 << false;
        QTest::newRow("leaving") << 3 << false;
        QTest::newRow("ending") << 4 << false;
    }

    void audioDeviceChoice()
    {
        QFETCH(int, state);
        QFETCH(bool, selects);
        // Two microphones, two speakers, and an empty third list.
        MedaloHarness::setDevices({"mic-a", "mic-b"}, {"spk-a", "spk-b"}, {});
        const auto chosen = [] {
            return QString::fromStdString(MedaloHarness::state().captureDevice);
        };
        QVERIFY(control().audioCaptrueDevices().contains(QStringLiteral("mic-b")));
        control().setCurrentAudioCaptrueDevice(QStringLiteral("mic-a"));
        QTRY_COMPARE(chosen(), QStringLiteral("mic-a"));
        // While starting, joining, leaving or ending, the new choice is not passed on, so mic-a
        // stays.
        control().updateConferenceState(DovControl::eConferenceState(state));
        control().setCurrentAudioCaptrueDevice(QStringLiteral("mic-b"));
        if (selects)
            QTRY_COMPARE(chosen(), QStringLiteral("mic-b"));
        else
            QCOMPARE(chosen(), QStringLiteral("mic-a"));
        // Back to idle for cleanup.
        control().updateConferenceState(DovControl::eConference_Idle);
    }

    // A saved microphone that is gone falls back to the system's first one.
    void meetingTakesTheSavedDevicesWhileTheyExist()
    {
        MedaloHarness::setDevices({"mic-a", "mic-b"}, {"spk-a", "spk-b"}, {});
        m_fixture->config()->settingConfig()->setCurrentMic(QStringLiteral("mic-gone"));
        // spk-b exists, so the meeting keeps it.
        m_fixture->config()->settingConfig()->setCurrentAudio(QStringLiteral("spk-b"));
        QVERIFY(openMeeting());
        const MedaloHarness::State media = MedaloHarness::state();
        QCOMPARE(QString::fromStdString(media.captureDevice), QStringLiteral("mic-a"));
        QCOMPARE(QString::fromStdString(media.outputDevice), QStringLiteral("spk-b"));
    }
};

// Creates the application object that qApp, the main-thread check and the clipboard rely on.
QTEST_MAIN(tst_DovControlMeeting)
#include "tst_DovControlMeeting.moc"
