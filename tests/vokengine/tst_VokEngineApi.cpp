// C API checks, queued verbs, lifecycle and timing of the engine worker.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "MediaView.h"
#include "ScmEvent.h"
#include "UserEvent.h"
#include "VokEngine.h"
#include "VokEngineCore.h"
#include "tsk_debug.h"
#include "tsk_thread.h"
#include "tsk_time.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

using Op = CallServerHarness::Op;
using Call = int (*)();
// Registering the function-pointer type lets data rows carry calls. Capture-less lambdas convert
// to Call, which is why row lambdas read globals such as g_own instead of capturing them.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Op)

namespace {

// kConf is the conference id used for every join and expected back in the requests and the failure
// texts.
const uint64_t kConf = 5550001;
// g_own is set by joinEngine after each join and reset by init. Row lambdas read it when they run,
// after the join, not when the rows are built.
int g_own = 0;

int startEngine()
{
    // The recorder's table logs every callback by slot number, and the tests count and read these
    // through EngineRecorder.
    return VokEngine_Init(EngineRecorder::table(), false, nullptr);
}

bool connectEngine()
{
    const char* relays[] = {"10.0.0.1:5000"};
    // Slot 0 is counted before the call, so the wait below needs a new answer, not one left from
    // an earlier connect.
    const int answers = EngineRecorder::count(0);
    if (startEngine() != 0 || VokEngine_InitMC(relays, 1, 42, 0) != 0)
        return false;
    // The status changes before the slot is called: wait for the slot.
    return QTest::qWaitFor([answers] { return EngineRecorder::count(0) > answers; })
           && VokEngineCore::instance().status == GSTATUS_IDLE;
}

bool joinEngine()
{
    // Slot 2's count is taken first, so only a join answer that arrives after this call counts.
    const int answers = EngineRecorder::count(2);
    if (!connectEngine() || VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, true) != 0)
        return false;
    const bool joined = QTest::qWaitFor([answers] { return EngineRecorder::count(2) > answers; })
                        && VokEngineCore::instance().status == GSTATUS_INCONF;
    // The own id is read even when the join failed, so later checks that use g_own see whatever
    // the engine holds.
    g_own = VokEngineCore::instance().ownTermId;
    return joined;
}

// Returns once the worker has finished whatever pass handled the queued verbs.
void drainWorker()
{
    // QVERIFY returns from the function when the wait times out, so the engine lock is only taken
    // after the queue is empty. Holding the lock briefly then waits out the pass that took the
    // last event.
    QVERIFY(QTest::qWaitFor([] { return VokEngineCore::instance().userQueue().isEmpty(); }));
    EngineLock wait(VokEngineCore::instance());
}

// Returns once a whole pass has run after this call, so it has seen the clock as it is
// now: the pass takes an event of an unknown id, which only logs.
void passAfterNow()
{
    // The push result is checked, so a refused event fails the test here instead of leaving
    // drainWorker waiting on a queue that never saw it.
    QCOMPARE(VokEngineCore::instance().pushUserEvent(std::make_unique<UserEvent>(5999)), 0);
    drainWorker();
}

// Engine states a request starts from.
enum StartState { kReady = 1, kInConf = 4 };

// Any state other than kReady means a full connect and join, and in that case g_own is set.
bool reach(int state)
{
    return state == kReady ? startEngine() == 0 : joinEngine();
}

} // namespace

class tst_VokEngineApi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void threePlaneVideoIsPassedWhole_data();
    void threePlaneVideoIsPassedWhole();
    void verbInStatus_data();
    void verbInStatus();
    void verbDrivesTheMediaCore_data();
    void verbDrivesTheMediaCore();
    void shareReleaseWaitsForAnAnsweredShareRequest_data();
    void shareReleaseWaitsForAnAnsweredShareRequest();
    void initMCHandsCopiesOfTheRelayAddressesToTheStack();
    void ownMuteStopsAudioBeforeTheRequestGoesOut_data();
    void ownMuteStopsAudioBeforeTheRequestGoesOut();
    void verbOutsideAConferenceLogsTheStatus_data();
    void verbOutsideAConferenceLogsTheStatus();
    void unknownEventIdsAreFreed();
    void passTakesWhatIsQueuedUserEventsFirst();
    void stateChangeBehindAMarkBurstWaitsAPassOrTwo();
    void verbIsSentBehindAFloodOfRepeatedVerbs_data();
    void verbIsSentBehindAFloodOfRepeatedVerbs();
    void initUninitInitAndNoCallbackAfterUninit();
    void heartbeatFollowsTheTestClock_data();
    void heartbeatFollowsTheTestClock();
    void joinWithoutAnswerFailsAfter30Seconds();
    void joinAnsweredAfterTheTimeOutIsLeftAgain();
    void joinThatCannotBeSentFails();
    void fakeEngineListsFakeDevices();
    void deviceNamesOutliveTheMediaCore();
    void workerThatCannotStartFailsTheInit();
    void unansweredRequestFailsAfter30Seconds_data();
    void unansweredRequestFailsAfter30Seconds();
    void answerAfterTheTimeOutIsGivenBack_data();
    void answerAfterTheTimeOutIsGivenBack();

private:
    // The engine's ini file for the next VokEngine_Init.
    bool writeIni(const QByteArray& text);

    // The temporary folder is the engine's base folder for the ini and log files. It lives as long
    // as the test object, so every test shares it, and init removes the ini file left by the
    // previous test.
    QTemporaryDir m_dir;
};

// The result is true only when the file opened and every byte of the text was written.
bool tst_VokEngineApi::writeIni(const QByteArray& text)
{
    QFile ini(m_dir.filePath("vokengine.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
}

void tst_VokEngineApi::init()
{
    // The base folder is overridden before any engine call, so the ini written by a test and the
    // log it reads are both in m_dir.
    VokEngineCore::setBaseFolderOverride(m_dir.path().toStdString());
    QFile::remove(m_dir.filePath("vokengine.ini"));
    // The three harness resets clear the scripts, terminals, request counts and recorded callbacks
    // left by the previous test, so the counts each test reads start from zero.
    CallServerHarness::reset();
    MedaloHarness::reset();
    EngineRecorder::reset();
    g_own = 0;
}

void tst_VokEngineApi::cleanup()
{
    // Every test ends with Uninit returning 0, including rows that never started the engine or
    // whose init failed.
    QCOMPARE(VokEngine_Uninit(), 0);
    // The clock and debug state some tests change are reset here, so a manual clock does not carry
    // over into the next test.
    tsk_time_set_clock(nullptr, nullptr);
    tsk_debug_reset();
}

void tst_VokEngineApi::refusals_data()
{
    // The status column is local to these rows: 0 is nothing started, 1 is after init, and 2 is
    // connected.
    QTest::addColumn<int>("status");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("expected");

    // A second init is refused with -3, a code distinct from the -1 used for bad arguments.
    QTest::newRow("init twice") << 1 << Call([] { return startEngine(); }) << -3;
    QTest::newRow("init with a null table")
        << 0 << Call([] { return VokEngine_Init(nullptr, false, nullptr); }) << -1;
    // One null slot is enough to refuse the whole table. The copy is static, so its address stays
    // valid after the lambda returns.
    QTest::newRow("init with a null slot") << 0 << Call([] {
        static _VOKENGINE_CALLBACK table = *EngineRecorder::table();
        table.onScreenLabelClear = nullptr;
        return VokEngine_Init(&table, false, nullptr);
    }) << -1;
    // The two boundaries of the relay count are tested: 0 and 33 relays are both refused.
    QTest::newRow("initMC with 0 relays") << 1 << Call([] {
        const char* relays[] = {"a"};
        return VokEngine_InitMC(relays, 0, 1, 0);
    }) << -1;
    QTest::newRow("initMC with 33 relays") << 1 << Call([] {
        const char* relays[33] = {};
        for (auto& r : relays)
            r = "a";
        return VokEngine_InitMC(relays, 33, 1, 0);
    }) << -1;
    // The count says two relays, but the second one is null, so the whole list is refused.
    QTest::newRow("initMC with a null relay") << 1 << Call([] {
        const char* relays[] = {"a", nullptr};
        return VokEngine_InitMC(relays, 2, 1, 0);
    }) << -1;
    // InitMC is accepted only right after init. Before init and once connected it is refused.
    QTest::newRow("initMC before init") << 0 << Call([] {
        const char* relays[] = {"a"};
        return VokEngine_InitMC(relays, 1, 1, 0);
    }) << -1;
    QTest::newRow("initMC when connected") << 2 << Call([] {
        const char* relays[] = {"a"};
        return VokEngine_InitMC(relays, 1, 1, 0);
    }) << -1;
    // A join before connecting is refused at once with -1, without being queued.
    QTest::newRow("join before connecting")
        << 1 << Call([] { return VokEngine_ReqJoinConf(1, "", "n", 1, 0, false, false); }) << -1;
    // Conference 0 is not checked at the call. The join is queued and returns 0.
    QTest::newRow("join with conference 0 is queued")
        << 2 << Call([] { return VokEngine_ReqJoinConf(0, "", "n", 1, 0, false, false); }) << 0;
    // Verbs, exit and UnInitMC are all refused with -1 before init, instead of being queued.
    QTest::newRow("verb before init") << 0 << Call([] { return VokEngine_HandUp(true); }) << -1;
    QTest::newRow("exit before init")
        << 0 << Call([] { return VokEngine_ExitConf(1, 1, "r"); }) << -1;
    QTest::newRow("unInitMC before init") << 0 << Call([] { return VokEngine_UnInitMC(); }) << -1;
    // Renaming outside a conference is accepted at the call, because the call only queues the
    // request.
    QTest::newRow("change name outside a conference")
        << 2 << Call([] { return VokEngine_ChangeName("x"); }) << 0;
    // The text is empty although the length says 1, and the message is refused at the call.
    QTest::newRow("message with empty text") << 2 << Call([] {
        int targets[] = {3};
        char text[] = "";
        return VokEngine_SendConfMessage(1, 1, targets, 1, text, 1);
    }) << -1;
    // A target list with a count of 0 is refused even though the array holds one id.
    QTest::newRow("message to nobody") << 2 << Call([] {
        int targets[] = {3};
        char text[] = "hi";
        return VokEngine_SendConfMessage(1, 1, targets, 0, text, 2);
    }) << -1;
    QTest::newRow("raw video without planes") << 1 << Call([] {
        int lengths[3] = {64, 0, 0};
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 4, 4, nullptr,
                                          lengths);
    }) << -1;
    // A 4x4 ARGB frame needs 4 * 4 * 4 = 64 bytes, so a 63-byte plane is refused.
    QTest::newRow("raw video too short") << 1 << Call([] {
        static char data[63];
        char* planes[3] = {data, nullptr, nullptr};
        int lengths[3] = {63, 0, 0};
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 4, 4, planes,
                                          lengths);
    }) << -1;
    // I420 needs all three planes, and a null third plane is refused even though its length is
    // given.
    QTest::newRow("raw video with a missing plane") << 1 << Call([] {
        static char y[16], u[4];
        char* planes[3] = {y, u, nullptr};
        int lengths[3] = {16, 4, 4};
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawI420, 4, 4, planes,
                                          lengths);
    }) << -1;
    // Format 9 is outside the known raw formats and is refused.
    QTest::newRow("raw video with an unknown format") << 1 << Call([] {
        static char data[64];
        char* planes[3] = {data, nullptr, nullptr};
        int lengths[3] = {64, 0, 0};
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, VokVideoRawFormat(9), 4, 4, planes,
                                          lengths);
    }) << -1;
    // ARGB is packed into plane 0. The bogus pointers and negative lengths in planes 1 and 2 are
    // accepted because they are never read.
    QTest::newRow("packed raw video reads only the first plane") << 1 << Call([] {
        static char data[64];
        char* planes[3] = {data, reinterpret_cast<char*>(1), reinterpret_cast<char*>(2)};
        int lengths[3] = {64, -5, -5};
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 4, 4, planes,
                                          lengths);
    }) << 0;
}

void tst_VokEngineApi::refusals()
{
    QFETCH(int, status);
    QFETCH(Call, call);
    QFETCH(int, expected);
    if (status == 1)
        QCOMPARE(startEngine(), 0);
    if (status == 2)
        QVERIFY(connectEngine());
    // The status is captured after the setup, so a refused call is compared with the state it
    // started from.
    const int before = VokEngineCore::instance().status;
    QCOMPARE(call(), expected);
    // Only refused calls must leave the status as it was. An accepted call may move it.
    if (expected != 0)
        QCOMPARE(VokEngineCore::instance().status.load(), before);
}

// The rows pass the same three planes either back to back in one block or from separate buffers.
void tst_VokEngineApi::threePlaneVideoIsPassedWhole_data()
{
    QTest::addColumn<bool>("contiguous");
    QTest::newRow("planes one after another") << true;
    QTest::newRow("planes apart") << false;
}

void tst_VokEngineApi::threePlaneVideoIsPassedWhole()
{
    QFETCH(bool, contiguous);
    QCOMPARE(startEngine(), 0);
    // The block has Y at bytes 0 to 15, U at 16 to 19 and V at 20 to 23, four zero bytes, and V
    // again at 28 to 31.
    std::vector<char> block(16 + 4 + 4 + 8, 0);
    std::vector<char> u(4, 'u');
    for (int i = 0; i < 16; ++i)
        block[i] = 'y';
    std::memset(block.data() + 16, 'u', 4);
    std::memset(block.data() + 20, 'v', 4);
    std::memset(block.data() + 28, 'v', 4);
    // In the apart case, U comes from its own vector and V from offset 28, past the zero gap.
    char* planes[3] = {block.data(), contiguous ? block.data() + 16 : u.data(),
                       contiguous ? block.data() + 20 : block.data() + 28};
    int lengths[3] = {16, 4, 4};
    QCOMPARE(
        VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawI420, 4, 4, planes, lengths),
        0);
    // The media harness keeps the last raw frame handed to it, with its format and data bytes.
    const auto frame = MedaloHarness::state().lastRawFrame;
    QCOMPARE(frame.format, int(kVokVideoRawI420));
    const std::string expected = std::string(16, 'y') + std::string(4, 'u') + std::string(4, 'v');
    // A 4x4 I420 frame arrives as one buffer of 16 Y, 4 U and 4 V bytes, in that order.
    QCOMPARE(std::string(frame.data.begin(), frame.data.end()), expected);
}

// Each verb runs in each of four engine states. A request with the given leading ints is expected
// only in a conference, and any other state expects nothing to be sent.
void tst_VokEngineApi::verbInStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Call>("call");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("ints"); // %o stands for this terminal's id; empty: not sent

    struct Verb
    {
        const char* name;
        Call call;
        Op op;
        const char* ints;
    };
    // The table is static and its lambdas capture nothing, so each converts to Call and reads
    // g_own only when the row runs.
    static const Verb verbs[] = {
        {"terminal list", [] { return VokEngine_ReqConfTermList(); }, Op::ReqConfTermList, "%o"},
        {"hand up", [] { return VokEngine_HandUp(true); }, Op::IndHandUp, "%o,1"},
        {"drop", [] { return VokEngine_DropTerm(7); }, Op::ReqDropTerm, "%o,7"},
        {"chair", [] { return VokEngine_MasterTransfer(7); }, Op::ReqChairTransfer, "%o,7"},
        {"mute self", [] { return VokEngine_AudioRecMute(g_own); }, Op::ReqTerMute, "%o,%o"},
        {"unmute other", [] { return VokEngine_AudioRecUnMute(7); }, Op::ReqCancelTerMute, "%o,7"},
        {"lock video", [] { return VokEngine_LockVideo(99, 99, 7); }, Op::ReqLockVideo, "%o,7"},
        {"unlock video", [] { return VokEngine_UnLockVideo(99, 99, 7); }, Op::ReqUnLockVideo,
         "%o,7"},
        {"camera on", [] { return VokEngine_OpenCamera(); }, Op::IndOpenCamera, "%o"},
        {"camera off", [] { return VokEngine_CloseCamera(); }, Op::IndCloseCamera, "%o"},
        {"share", [] { return VokEngine_StartSendDualVideo(5); }, Op::ReqSendAssistVideo, "%o"},
        {"end for all", [] { return VokEngine_ChairEndConf(kConf, g_own); }, Op::ReqChairEndConf,
         "%o"},
        {"mark",
         [] {
             // The two 99 fields of the mark do not show up in the expected ints. The other fields
             // follow the own id in the same order.
             const ScreenLableAttr mark{99, 1, 99, 2, 3, 255, 1, 10, 20, 30, 40, 800, 600};
             return VokEngine_AddScreenLabel(kConf, g_own, mark);
         },
         Op::IndSendAssistVideoLabel, "%o,1,2,3,255,1,10,20,30,40,800,600"},
        {"answer a share request",
         [] { return VokEngine_RspSendDualVideoProxy(kConf, g_own, 7, true, "ok"); },
         Op::RspAssistVideoProxy, "%o,7,1"},
        {"mute all", [] { return VokEngine_MuteAudioAllTerm(kConf, g_own, true); }, Op::ReqMuteAll,
         "%o,1"},
        {"lock conference", [] { return VokEngine_LockConf(kConf, g_own, true); }, Op::ReqLockConf,
         "%o,1"},
        {"running status", [] { return VokEngine_RunningStatusNotify(kConf, g_own, 1, 4, "t"); },
         Op::IndRunningStatus, "%o,1,4"},
        {"message",
         [] {
             // The length argument is 5 while the text has 6 characters, and the request carries
             // only "hello", so the length bounds what is sent.
             int targets[] = {7};
             char text[] = "hello!";
             return VokEngine_SendConfMessage(kConf, g_own, targets, 1, text, 5);
         },
         Op::ReqSendTextMsg, "%o,1,7"},
        {"select video",
         [] {
             // The entry with terminal -1 adds nothing to the request, which lists only terminal
             // 7.
             static const _RVideoParam params[] = {{7, 0, 0, CFG_VIDEO_HIGH_TYPE}, {-1, 0, 0, 1}};
             return VokEngine_SelectVideo(params, 2);
         },
         Op::ReqSelectVideo, "%o,1,7,1"},
        {"select audio only",
         [] {
             // Audio only is sent as the last int 0, where a high-quality selection is sent as 1.
             static const _RVideoParam params[] = {{7, 0, 0, CFG_VIDEO_AUDIO_ONLY_TYPE}};
             return VokEngine_SelectVideo(params, 1);
         },
         Op::ReqSelectVideo, "%o,1,7,0"},
        {"select only this terminal",
         [] {
             // A selection naming only this terminal sends no request at all.
             const _RVideoParam params[] = {{g_own, 0, 0, CFG_VIDEO_HIGH_TYPE}};
             return VokEngine_SelectVideo(params, 1);
         },
         Op::ReqSelectVideo, ""},
        {"select a terminal not in the conference",
         [] {
             // Terminal 8 is not in the terminal cache, so selecting it sends nothing.
             static const _RVideoParam params[] = {{8, 0, 0, CFG_VIDEO_LOW_TYPE}};
             return VokEngine_SelectVideo(params, 1);
         },
         Op::ReqSelectVideo, ""},
        {"rename (direct)", [] { return VokEngine_ChangeName("Neu"); }, Op::ReqChangeName, "%o"},
        {"leave", [] { return VokEngine_ExitConf(kConf, g_own, "bye"); }, Op::ReqExitConf, "%o"},
    };
    for (const Verb& verb : verbs) {
        // In every state but a conference the expected ints are empty, which makes verbInStatus
        // check that nothing was sent.
        for (int status : {GSTATUS_READY, GSTATUS_IDLE, GSTATUS_JOINING, GSTATUS_INCONF}) {
            QTest::addRow("%s in status %d", verb.name, status)
                << status << verb.call << verb.op
                << QString(status == GSTATUS_INCONF ? verb.ints : "");
        }
    }
}

void tst_VokEngineApi::verbInStatus()
{
    QFETCH(int, status);
    QFETCH(Call, call);
    QFETCH(Op, op);
    QFETCH(QString, ints);
    // Terminal 7 is added before the engine starts, so the terminal list the conference case asks
    // for includes it.
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    if (status == GSTATUS_READY) {
        QCOMPARE(startEngine(), 0);
    } else if (status == GSTATUS_IDLE) {
        QVERIFY(connectEngine());
    } else if (status == GSTATUS_JOINING) {
        // The join is scripted to get no answer, so the engine stays in the joining state while
        // the verb is tried.
        CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Drop);
        QVERIFY(connectEngine());
        QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, true), 0);
        QTRY_COMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_JOINING));
    } else {
        QVERIFY(joinEngine());
        QCOMPARE(VokEngine_ReqConfTermList(), 0); // fills the terminal cache
        // Slot 4 firing once means the terminal list answer has been handled and the cache is
        // filled.
        QTRY_COMPARE(EngineRecorder::count(4), 1);
    }
    // Request and callback counts are taken just before the verb, so only what the verb causes is
    // counted.
    const int before = CallServerHarness::requestCount(op);
    const int callbacks = EngineRecorder::calls().size();
    QCOMPARE(call(), 0); // queued in every status; refused later by the worker
    // An empty ints column means the worker must refuse the verb. No request, no status change and
    // no callback may follow.
    if (ints.isEmpty()) {
        drainWorker();
        QCOMPARE(CallServerHarness::requestCount(op), before);
        QCOMPARE(VokEngineCore::instance().status.load(), status);
        QCOMPARE(EngineRecorder::calls().size(), callbacks);
        return;
    }
    CallServerHarness::Request request;
    // The wait is for one request beyond the count taken before the verb, with up to 5000 ms to
    // arrive.
    QVERIFY(CallServerHarness::waitForRequest(op, before + 1, 5000, &request));
    QCOMPARE(request.confId, kConf);
    QStringList got;
    for (long long value : request.ints)
        got << QString::number(value);
    const QString want = QString(ints).replace(QStringLiteral("%o"), QString::number(g_own));
    // Only as many leading ints as the expected string has fields are compared. For example,
    // "%o,7" checks the first two.
    QCOMPARE(got.mid(0, want.count(',') + 1).join(','), want);
    // The message text was sent with length 5, so "hello!" arrives cut to "hello".
    if (op == Op::ReqSendTextMsg)
        QCOMPARE(request.texts.empty() ? std::string() : request.texts.front(),
                 std::string("hello"));
    if (op == Op::ReqChangeName)
        QCOMPARE(request.texts, std::vector<std::string>{"Neu"});
}

namespace {

// Delivers a notice as the call-signalling stack sends it and waits until it is handled.
int notice(void (*deliver)(ICALLSERVER::ICallServerInfoSink& sink))
{
    // The notice is injected as the stack would send it, the harness is waited on until idle, and
    // the engine's queue for such events is waited on until empty. The engine lock then waits out
    // the pass that handled it. A result of 0 means all of these succeeded, so callers can add
    // several results together and compare the sum with 0.
    if (!CallServerHarness::inject([deliver](ICALLSERVER::ICallServerInfoSink& s) { deliver(s); })
        || !CallServerHarness::waitIdle()
        || !QTest::qWaitFor([] { return VokEngineCore::instance().scmQueue().isEmpty(); }))
        return -1;
    EngineLock pass(VokEngineCore::instance());
    return 0;
}

int shareStartsFrom7()
{
    // Terminal 7 starts sharing in the joined conference, which makes it the share terminal the
    // desktop and screen-projection rows depend on.
    return notice(
        [](ICALLSERVER::ICallServerInfoSink& s) { s.OnIndAssistVideoOn(kConf, g_own, 7); });
}

int selectVideo(int termId, int type)
{
    const _RVideoParam param{termId, 0, 0, type};
    return VokEngine_SelectVideo(&param, 1);
}

int sendLevel(int level)
{
    // A capture-less lambda cannot take the level as a capture, so the level goes through a static
    // that the lambda reads when notice runs it.
    static int stored;
    stored = level;
    return notice([](ICALLSERVER::ICallServerInfoSink& s) { s.OnCmdStartSendVideo(stored); });
}

} // namespace

// Each row gives an optional ini text, a setup call, the verb, the part of the media state
// MediaView describes, that description, and how many select-video requests the verb itself sends.
void tst_VokEngineApi::verbDrivesTheMediaCore_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Call>("before");
    QTest::addColumn<Call>("verb");
    QTest::addColumn<QString>("part");     // see MediaView
    QTest::addColumn<QString>("expected"); // %o for own id
    QTest::addColumn<int>("selects");      // select-video requests sent by the verb

    // nothing is the setup for rows that need no state before the verb.
    const Call nothing = [] { return 0; };
    QTest::newRow("camera off stops every video stream")
        << QByteArray() << Call([] { return sendLevel(3); })
        << Call([] { return VokEngine_CloseCamera(); }) << "sendVideo"
        << "0,0,0" << 0;
    // With the camera closed, a send level from the server changes no stream, and the level is
    // kept for later.
    QTest::newRow("send level while the camera is off is only stored")
        << QByteArray() << Call([] { return VokEngine_CloseCamera(); })
        << Call([] { return sendLevel(2); }) << "sendVideo"
        << "0,0,0" << 0;
    // The level stored while the camera was off is applied when it opens. Both setup results are
    // added, so any nonzero result fails the setup check.
    QTest::newRow("camera on sends the stored level")
        << QByteArray() << Call([] { return VokEngine_CloseCamera() + sendLevel(2); })
        << Call([] { return VokEngine_OpenCamera(); }) << "sendVideo"
        << "1,1,0" << 0;
    // A level set with the debug call is used when the camera opens, in place of a level from the
    // server.
    QTest::newRow("camera on sends the debug send level")
        << QByteArray() << Call([] { return VokEngine_StartSendVideoDebug(1); })
        << Call([] { return VokEngine_OpenCamera(); }) << "sendVideo"
        << "1,0,0" << 0;
    QTest::newRow("select high receives the terminal's video")
        << QByteArray() << nothing << Call([] { return selectVideo(7, CFG_VIDEO_HIGH_TYPE); })
        << "recv"
        << "7/0,7/1" << 1;
    QTest::newRow("select audio only adds no video stream")
        << QByteArray() << nothing << Call([] { return selectVideo(7, CFG_VIDEO_AUDIO_ONLY_TYPE); })
        << "recv"
        << "7/0" << 1;
    // Selecting only this terminal sends no select request and leaves the receive streams as the
    // terminal list set them.
    QTest::newRow("select only this terminal")
        << QByteArray() << nothing << Call([] { return selectVideo(g_own, CFG_VIDEO_HIGH_TYPE); })
        << "recv"
        << "7/0" << 0;
    // With screen projection enabled, a terminal that is not the share terminal cannot be
    // selected. Nothing is added and nothing is sent.
    QTest::newRow("screen projection: only the share terminal is selected")
        << QByteArray("[debug]\nfor_screen_proj_enable=1\n") << nothing
        << Call([] { return selectVideo(7, CFG_VIDEO_HIGH_TYPE); }) << "recv"
        << "7/0" << 0;
    // Once terminal 7 is the share terminal, screen projection lets it be selected like any other.
    QTest::newRow("screen projection: the share terminal is selected")
        << QByteArray("[debug]\nfor_screen_proj_enable=1\n") << Call(shareStartsFrom7)
        << Call([] { return selectVideo(7, CFG_VIDEO_HIGH_TYPE); }) << "recv"
        << "7/0,7/1" << 1;
    QTest::newRow("desktop open receives the share")
        << QByteArray() << Call(shareStartsFrom7)
        << Call([] { return selectVideo(7, CFG_VIDEO_DESKTOP_OPEN_TYPE); }) << "shareRecv"
        << "7" << 0;
    // Opening the desktop when no terminal is sharing receives nothing.
    QTest::newRow("desktop open without a share terminal")
        << QByteArray() << nothing
        << Call([] { return selectVideo(7, CFG_VIDEO_DESKTOP_OPEN_TYPE); }) << "shareRecv"
        << "" << 0;
    QTest::newRow("desktop close stops receiving the share")
        << QByteArray()
        << Call([] { return shareStartsFrom7() + selectVideo(7, CFG_VIDEO_DESKTOP_OPEN_TYPE); })
        << Call([] { return selectVideo(7, CFG_VIDEO_DESKTOP_CLOSE_TYPE); }) << "shareRecv"
        << "" << 0;
    // Closing the desktop while nothing is received clears the share terminal, so the open that
    // follows finds none.
    QTest::newRow("desktop close clears the share terminal while idle")
        << QByteArray() << Call(shareStartsFrom7) << Call([] {
               return selectVideo(7, CFG_VIDEO_DESKTOP_CLOSE_TYPE)
                      + selectVideo(7, CFG_VIDEO_DESKTOP_OPEN_TYPE);
           })
        << "shareRecv"
        << "" << 0;
    QTest::newRow("stop sharing stops the share send")
        << QByteArray() << Call([] { return VokEngine_StartSendDualVideo(5); })
        << Call([] { return VokEngine_StopSendDualVideo(); }) << "shareSend"
        << "0,0,1,1" << 0;
    // The leave rows select a stream or start a share first, then check that leaving the
    // conference takes it down.
    QTest::newRow("leave removes every receive stream")
        << QByteArray() << Call([] { return selectVideo(7, CFG_VIDEO_HIGH_TYPE); })
        << Call([] { return VokEngine_ExitConf(kConf, g_own, nullptr); }) << "recv"
        << "" << 0;
    QTest::newRow("leave stops receiving the share")
        << QByteArray()
        << Call([] { return shareStartsFrom7() + selectVideo(7, CFG_VIDEO_DESKTOP_OPEN_TYPE); })
        << Call([] { return VokEngine_ExitConf(kConf, g_own, nullptr); }) << "shareRecv"
        << "" << 0;
    QTest::newRow("leave stops sending the share")
        << QByteArray() << Call([] { return VokEngine_StartSendDualVideo(5); })
        << Call([] { return VokEngine_ExitConf(kConf, g_own, nullptr); }) << "shareSend"
        << "0,0,1,1" << 0;
    // P2P is switched on by a server notice before the leave, and the leave switches it back off.
    QTest::newRow("leave switches P2P off") << QByteArray() << Call([] {
        return notice(
            [](ICALLSERVER::ICallServerInfoSink& s) { s.OnCmdTerStartP2P(kConf, g_own, 7); });
    }) << Call([] { return VokEngine_ExitConf(kConf, g_own, nullptr); })
                                            << "p2p"
                                            << "0" << 0;
}

void tst_VokEngineApi::verbDrivesTheMediaCore()
{
    QFETCH(QByteArray, ini);
    QFETCH(Call, before);
    QFETCH(Call, verb);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    QFETCH(int, selects);
    if (!ini.isEmpty())
        QVERIFY(writeIni(ini));
    // Terminal 7 exists before the join, so the terminal list that fills the cache includes it.
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, true, false, false});
    QVERIFY(joinEngine());
    QCOMPARE(VokEngine_ReqConfTermList(), 0); // fills the terminal cache
    QTRY_COMPARE(EngineRecorder::count(4), 1);
    // The setup must succeed before anything it caused is waited out.
    QCOMPARE(before(), 0);
    drainWorker();
    // The setup may queue user events and server notices that cause more work. The server harness,
    // the engine's queue for server events and the worker are all waited on, and the worker is
    // drained again for the pass that handled those events.
    QVERIFY(CallServerHarness::waitIdle());
    QTRY_VERIFY(VokEngineCore::instance().scmQueue().isEmpty());
    drainWorker();
    // The select count is taken once the setup has settled, so only requests caused by the verb
    // are counted.
    const int selected = CallServerHarness::requestCount(Op::ReqSelectVideo);

    QCOMPARE(verb(), 0);
    drainWorker();
    // The expected description may contain the own id, which is filled in only after the join.
    QCOMPARE(MediaView::describe(part),
             QString(expected).replace(QStringLiteral("%o"), QString::number(g_own)));
    QCOMPARE(CallServerHarness::requestCount(Op::ReqSelectVideo) - selected, selects);
}

// Each row runs something between the start and the stop of the own share, along with how many
// share-release requests the stop must send.
void tst_VokEngineApi::shareReleaseWaitsForAnAnsweredShareRequest_data()
{
    QTest::addColumn<Call>("between"); // after the own share starts, before it stops
    QTest::addColumn<int>("releases");

    // With no share request pending, stopping the share sends one release.
    QTest::newRow("no share request") << Call([] { return 0; }) << 1;
    // A pending share request from terminal 7 holds back the release until it is answered.
    QTest::newRow("a share request waits for the answer") << Call([] {
        return notice(
            [](ICALLSERVER::ICallServerInfoSink& s) { s.OnReqAssistVideoProxy(kConf, g_own, 7); });
    }) << 0;
    // Once the request has been answered, here with a refusal, the stop sends its release again.
    QTest::newRow("a share request answered") << Call([] {
        return notice([](ICALLSERVER::ICallServerInfoSink& s) {
                   s.OnReqAssistVideoProxy(kConf, g_own, 7);
               })
               + VokEngine_RspSendDualVideoProxy(kConf, g_own, 7, false, "no");
    }) << 1;
}

void tst_VokEngineApi::shareReleaseWaitsForAnAnsweredShareRequest()
{
    QFETCH(Call, between);
    QFETCH(int, releases);
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, true, false, false});
    QVERIFY(joinEngine());
    QCOMPARE(VokEngine_StartSendDualVideo(5), 0);
    // The stop is only sent after the share-on request has gone out, so the stop finds the share
    // already running.
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoOn));
    QCOMPARE(between(), 0);
    QCOMPARE(VokEngine_StopSendDualVideo(), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoOff));
    // The worker is drained after the share-off request, so any release the same pass sends has
    // been counted.
    drainWorker();
    QCOMPARE(CallServerHarness::requestCount(Op::IndSendAssistVideoRelease), releases);
}

void tst_VokEngineApi::initMCHandsCopiesOfTheRelayAddressesToTheStack()
{
    QCOMPARE(startEngine(), 0);
    char first[] = "10.0.0.1:5000";
    char second[] = "10.0.0.2:5001";
    const char* relays[] = {first, second};
    // The packed value must reach the stack unchanged as the third int.
    const uint64_t packed = 0x0A000001ULL << 32 | 5060;
    QCOMPARE(VokEngine_InitMC(relays, 2, 42, packed), 0);
    // The caller's strings are its own again once the call returns.
    std::memset(first, 'x', sizeof first - 1);
    std::memset(second, 'x', sizeof second - 1);
    // InitStack carries the relay strings the engine copied, not the caller's buffers, which are
    // overwritten above.
    CallServerHarness::Request init;
    QVERIFY(CallServerHarness::waitForRequest(Op::InitStack, 1, 5000, &init));
    // The ints are the id passed to InitMC, the relay count, then the packed value.
    QCOMPARE(init.ints, (std::vector<long long>{42, 2, static_cast<long long>(packed)}));
    // The texts are the relays in order, followed by the engine's base folder.
    QCOMPARE(init.texts, (std::vector<std::string>{"10.0.0.1:5000", "10.0.0.2:5001",
                                                   m_dir.path().toStdString()}));
}

void tst_VokEngineApi::ownMuteStopsAudioBeforeTheRequestGoesOut_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<QStringList>("order");

    // For this terminal, audio starts before the unmute request goes out and stops before the mute
    // request. For another terminal, only the two requests are logged.
    QTest::newRow("this terminal")
        << true << QStringList{"audio on", "ReqCancelTerMute", "audio off", "ReqTerMute"};
    QTest::newRow("another terminal") << false << QStringList{"ReqCancelTerMute", "ReqTerMute"};
}

void tst_VokEngineApi::ownMuteStopsAudioBeforeTheRequestGoesOut()
{
    QFETCH(bool, own);
    QFETCH(QStringList, order);
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    QVERIFY(joinEngine());
    const int target = own ? g_own : 7;

    // Media changes and requests in the one order they happened in.
    std::mutex mutex;
    QStringList journal;
    // Only changes from the current send state are logged, so a change notice that does not flip
    // audio adds nothing.
    bool sending = MedaloHarness::state().sendAudio;
    MedaloHarness::observeChanges([&](const MedaloHarness::State& state) {
        std::lock_guard<std::mutex> lock(mutex);
        if (state.sendAudio != sending)
            journal << (state.sendAudio ? "audio on" : "audio off");
        sending = state.sendAudio;
    });
    CallServerHarness::observeRequests([&](const CallServerHarness::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (request.op == Op::ReqTerMute || request.op == Op::ReqCancelTerMute)
            journal << CallServerHarness::opName(request.op);
    });

    // The unmute comes first, so the mute that follows has audio running to stop.
    QCOMPARE(VokEngine_AudioRecUnMute(target), 0);
    QCOMPARE(VokEngine_AudioRecMute(target), 0);
    // The mute request is the last entry expected, and waiting for it means the whole sequence has
    // happened.
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqTerMute));
    // The observers are removed before the journal is read and before the locals they capture by
    // reference go out of scope.
    MedaloHarness::observeChanges(nullptr);
    CallServerHarness::observeRequests(nullptr);
    QCOMPARE(journal, order);
}

// Each row has a verb refused outside a conference and the log line the refusal writes. %1 stands
// for a number that is matched as digits.
void tst_VokEngineApi::verbOutsideAConferenceLogsTheStatus_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("line");

    QTest::newRow("select video") << Call([] {
        const _RVideoParam open{7, 0, 0, CFG_VIDEO_DESKTOP_OPEN_TYPE};
        return VokEngine_SelectVideo(&open, 1);
    }) << "*INFO: selectVideo:%1 eng sts err. eng->eng_status=2";
    QTest::newRow("hand up") << Call([] { return VokEngine_HandUp(true); })
                             << "*INFO: process:5009 eng_sts err, eng->eng_status=2";
}

void tst_VokEngineApi::verbOutsideAConferenceLogsTheStatus()
{
    QFETCH(Call, call);
    QFETCH(QString, line);
    // en_log turns on the engine's log file, which the test then reads from the engine's log path.
    QVERIFY(writeIni("[debug]\nen_log=1\n"));
    QVERIFY(connectEngine());
    // The verb is accepted at the call. The refusal happens in the worker, so the worker is
    // drained before the log is read.
    QCOMPARE(call(), 0);
    drainWorker();
    QFile log(QString::fromStdString(VokEngineCore::instance().log().filePath().string()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The source line number in a message is not part of what is checked.
    QStringList parts = line.split(QStringLiteral("%1"));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    // Every part is escaped and the parts are joined with \d+. For example, "selectVideo:%1 eng"
    // becomes a pattern matching "selectVideo:" followed by digits, then " eng".
    const QRegularExpression expected(parts.join(QStringLiteral("\\d+")));
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void tst_VokEngineApi::unknownEventIdsAreFreed()
{
    QCOMPARE(startEngine(), 0);
    // Ids 5999 and 4999 are outside what the two queues handle. The 200-byte texts give each event
    // a payload that must be freed along with it.
    auto user = std::make_unique<UserEvent>(5999);
    user->text = std::string(200, 'x');
    auto scm = std::make_unique<ScmEvent>(4999);
    scm->text = std::string(200, 'y');
    QCOMPARE(VokEngineCore::instance().pushUserEvent(std::move(user)), 0);
    QCOMPARE(VokEngineCore::instance().pushScmEvent(std::move(scm)), 0);
    // A null event is refused with -1 and is not queued.
    QCOMPARE(VokEngineCore::instance().pushUserEvent(nullptr), -1);
    QTRY_VERIFY(VokEngineCore::instance().scmQueue().isEmpty());
    drainWorker();
    // Unknown events cause no callback, so the recorder stays empty.
    QVERIFY(EngineRecorder::calls().isEmpty());
}

void tst_VokEngineApi::passTakesWhatIsQueuedUserEventsFirst()
{
    QVERIFY(writeIni("[debug]\nen_log=1\n"));
    QVERIFY(joinEngine());
    VokEngineCore& core = VokEngineCore::instance();
    {
        EngineLock hold(core); // the worker waits while both queues fill
        QCOMPARE(VokEngine_HandUp(true), 0);
        QCOMPARE(VokEngine_LockVideo(0, 0, 7), 0);
        QCOMPARE(VokEngine_UnLockVideo(0, 0, 7), 0);
        QVERIFY(CallServerHarness::inject([](ICALLSERVER::ICallServerInfoSink& s) {
            s.OnIndNotifyTerHandUp(kConf, 1, 7, true);
            s.OnIndChairTransfer(kConf, 1, 7);
            s.OnIndTerMute(kConf, 1, 1, 7);
        }));
        QVERIFY(CallServerHarness::waitIdle());
        // With the lock held, all three user events and all three server notices are still queued,
        // and none has been taken.
        QCOMPARE(core.userQueue().count(), 3);
        QCOMPARE(core.scmQueue().count(), 3);
    }
    QTRY_VERIFY(core.userQueue().isEmpty() && core.scmQueue().isEmpty());
    drainWorker();

    QFile log(QString::fromStdString(core.log().filePath().string()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The pattern matches the log line written as each event is handled and captures the event id.
    const QRegularExpression handled(QStringLiteral(
        "^\\*INFO: (===process user|---process callserver) event, time=\\d+, id=(\\d+)\\.$"));
    QStringList order;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QRegularExpressionMatch match = handled.match(QString::fromUtf8(line));
        if (match.hasMatch())
            order << match.captured(2);
    }
    // One pass takes every queued user event, then every call-signalling event.
    const QStringList held = {"5009", "5014", "5015", "4009", "4011", "4012"};
    // The search starts at the first held id, because earlier lines belong to the events of the
    // join.
    const int first = order.indexOf(QStringLiteral("5009"));
    QVERIFY2(first >= 0, qPrintable(order.join(' ')));
    // The six ids must appear back to back in this order: every user event in queue order, then
    // every server event.
    QCOMPARE(order.mid(first, held.size()), held);
}

// A peer's burst of marks neither piles up in the queue nor holds back the notice behind
// it: past the queue's bound for marks they are dropped (logged once, and counted when a
// mark comes after a quiet spell), and the notice is handled within the pass after the
// marks that were kept.
void tst_VokEngineApi::stateChangeBehindAMarkBurstWaitsAPassOrTwo()
{
    QVERIFY(writeIni("[debug]\nen_log=1\n"));
    QVERIFY(joinEngine());
    VokEngineCore& core = VokEngineCore::instance();
    const int burst = 2000;
    // The queue keeps only kDefaultBulkCapacity marks of a burst. With a burst of 2000, burst -
    // kept marks are dropped.
    const int kept = EventQueue::kDefaultBulkCapacity;
    // The counter is static so the capture-less hook can reach it, and atomic because the hook
    // writes it while the test polls it.
    static std::atomic<int> marksBeforeTheNotice{-1};
    marksBeforeTheNotice = -1;
    // When the slot-7 notice is handled, the hook records how many slot-27 mark callbacks came
    // before it.
    EngineRecorder::setHook(7, [] { marksBeforeTheNotice = EngineRecorder::count(27); });
    const long long droppedBefore = core.scmQueue().droppedCount();
    // The clock is frozen at the current time, so the quiet spell that ends a burst passes only
    // when the test advances it.
    tsk_time_use_manual_clock(tsk_time_now_ms());
    {
        EngineLock hold(core); // the burst arrives while the worker is busy
        QVERIFY(CallServerHarness::inject([burst](ICALLSERVER::ICallServerInfoSink& s) {
            for (int i = 0; i < burst; ++i)
                s.OnIndSendAssistVideolabel(kConf, 0, 7, 1, 2, 3, 0xff0000, 1, i, 20, 30, 40, 1920,
                                            1080);
            s.OnIndAssistVideoOff(kConf, 0, 7);
        }));
        QVERIFY(CallServerHarness::waitIdle());
        // The queue holds the kept marks plus the one notice behind them. The dropped count grew
        // by the rest.
        QCOMPARE(core.scmQueue().count(), kept + 1);
        QCOMPARE(core.scmQueue().droppedCount() - droppedBefore, (long long)(burst - kept));
    }
    // The notice is recorded before its hook runs.
    QTRY_COMPARE(marksBeforeTheNotice.load(), kept);
    QCOMPARE(EngineRecorder::count(7), 1);
    // Only the kept marks reached their slot. The dropped ones cause no callback.
    QCOMPARE(EngineRecorder::count(27), kept);
    EngineRecorder::setHook(7, nullptr);
    // Advancing by kBurstQuietMs ends the burst, so the next mark is queued again and the summary
    // of what was dropped is logged.
    tsk_time_advance_ms(EventQueue::kBurstQuietMs);
    QVERIFY(CallServerHarness::inject([](ICALLSERVER::ICallServerInfoSink& s) {
        s.OnIndSendAssistVideolabel(kConf, 0, 7, 1, 2, 3, 0xff0000, 1, 0, 20, 30, 40, 1920, 1080);
    }));
    QTRY_COMPARE(EngineRecorder::count(27), kept + 1);

    QFile log(QString::fromStdString(core.log().filePath().string()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The queue-full message is written once for the whole burst, not once for each dropped mark.
    QCOMPARE(text.count("callserver event queue is full"), 1);
    QVERIFY(text.contains(QByteArray("callserver event queue: a burst of event id 4029 is over; ")
                          + QByteArray::number(burst - kept) + " were dropped."));
}

// Each row gives one verb of the flood with its request, and the conference verb queued behind the
// flood with its request.
void tst_VokEngineApi::verbIsSentBehindAFloodOfRepeatedVerbs_data()
{
    QTest::addColumn<Call>("flood"); // one verb of the flood
    QTest::addColumn<Op>("floodOp");
    QTest::addColumn<Call>("change");
    QTest::addColumn<Op>("changeOp");

    // The mark sets only lableSize, and every other field is left zero.
    const Call mark = [] {
        ScreenLableAttr attr{};
        attr.lableSize = 3;
        return VokEngine_AddScreenLabel(kConf, g_own, attr);
    };
    const Call text = [] {
        int targets[] = {7};
        char words[] = "hello";
        return VokEngine_SendConfMessage(kConf, g_own, targets, 1, words, 5);
    };
    const Call hand = [] { return VokEngine_HandUp(true); };
    const Call transfer = [] { return VokEngine_MasterTransfer(7); };
    const Call exit = [] { return VokEngine_ExitConf(kConf, g_own, "bye"); };
    QTest::newRow("chair transfer after marks")
        << mark << Op::IndSendAssistVideoLabel << transfer << Op::ReqChairTransfer;
    QTest::newRow("chair transfer after texts")
        << text << Op::ReqSendTextMsg << transfer << Op::ReqChairTransfer;
    QTest::newRow("chair transfer after hand-ups")
        << hand << Op::IndHandUp << transfer << Op::ReqChairTransfer;
    QTest::newRow("leaving after hand-ups") << hand << Op::IndHandUp << exit << Op::ReqExitConf;
}

// The application's own burst of marks, texts or raised hands may lose some of itself,
// never the conference verb behind it.
void tst_VokEngineApi::verbIsSentBehindAFloodOfRepeatedVerbs()
{
    QFETCH(Call, flood);
    QFETCH(Op, floodOp);
    QFETCH(Call, change);
    QFETCH(Op, changeOp);
    // 5000 calls of the flood verb are queued while the worker is held.
    const int size = 5000;
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    QVERIFY(joinEngine());
    EventQueue& queue = VokEngineCore::instance().userQueue();
    const long long droppedBefore = queue.droppedCount();
    const int sentBefore = CallServerHarness::requestCount(floodOp);
    {
        EngineLock hold(VokEngineCore::instance()); // the burst comes while the worker is busy
        for (int i = 0; i < size; ++i)
            flood();
        QCOMPARE(change(), 0);
    }
    // The wait allows 20000 ms because the kept part of the flood is sent ahead of the verb.
    QVERIFY(CallServerHarness::waitForRequest(changeOp, 1, 20000));
    drainWorker();
    // In order: nothing of the flood goes out after the verb.
    const std::vector<CallServerHarness::Request> journal = CallServerHarness::journal();
    // The search runs from the end of the journal to the last request of the verb.
    const auto verb = std::find_if(
        journal.rbegin(), journal.rend(),
        [changeOp](const auto& request) { return request.op == changeOp; });
    // None of the flood's requests may come after that request.
    QVERIFY(std::none_of(journal.rbegin(), verb,
                         [floodOp](const auto& request) { return request.op == floodOp; }));
    // Every flood call was either sent or dropped, so the sent requests plus the dropped count
    // make exactly 5000.
    QCOMPARE(CallServerHarness::requestCount(floodOp) - sentBefore + queue.droppedCount()
                 - droppedBefore,
             (long long)size);
}

void tst_VokEngineApi::initUninitInitAndNoCallbackAfterUninit()
{
    QVERIFY(joinEngine());
    QCOMPARE(VokEngine_Uninit(), 0);
    const int calls = EngineRecorder::calls().size();
    // After Uninit, both harnesses refuse to inject, and no callback is recorded.
    QVERIFY(!MedaloHarness::injectP2pState(1));
    QVERIFY(!CallServerHarness::inject(
        [](ICALLSERVER::ICallServerInfoSink& s) { s.OnInitStack(true); }));
    QCOMPARE(EngineRecorder::calls().size(), calls);
    // Uninit resets the own id to 0.
    QCOMPARE(VokEngineCore::instance().ownTermId.load(), 0);

    // The harness is reset before the second join, but the recorder is not, so both join answers
    // are counted in slot 2.
    CallServerHarness::reset();
    QVERIFY(joinEngine());
    QCOMPARE(EngineRecorder::count(2), 2);
}

// Without the ini, or with a value of 0 or below, the heartbeat interval is 8 seconds. A positive
// heart_interval is used as given.
void tst_VokEngineApi::heartbeatFollowsTheTestClock_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("interval");
    QTest::newRow("no ini file") << QByteArray() << 8;
    QTest::newRow("heart_interval 3") << QByteArray("[debug]\nheart_interval=3\n") << 3;
    QTest::newRow("heart_interval 0") << QByteArray("[debug]\nheart_interval=0\n") << 8;
    QTest::newRow("heart_interval -3") << QByteArray("[debug]\nheart_interval=-3\n") << 8;
}

void tst_VokEngineApi::heartbeatFollowsTheTestClock()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, interval);
    if (!ini.isEmpty())
        QVERIFY(writeIni(ini));
    // The manual clock starts at 1000000 ms, and only the test moves it afterwards.
    tsk_time_use_manual_clock(1000000);
    QVERIFY(joinEngine());
    // One heartbeat goes out soon after the join. It is the reference the interval is counted
    // from.
    QVERIFY(CallServerHarness::waitForRequest(Op::IndHeartBeat, 1));
    // The clock moves to one second before the interval, for example 2000 ms when the interval is
    // 3.
    tsk_time_advance_ms(static_cast<uint64_t>(interval - 1) * 1000);
    QCOMPARE(VokEngine_ReqConfTermList(), 0); // a pass after the advance
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqConfTermList));
    drainWorker();
    // Even after a full pass at that time, there is still only the first heartbeat.
    QCOMPARE(CallServerHarness::requestCount(Op::IndHeartBeat), 1);
    // The last second reaches the interval, and a second heartbeat must follow.
    tsk_time_advance_ms(1000);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndHeartBeat, 2));
}

void tst_VokEngineApi::joinWithoutAnswerFailsAfter30Seconds()
{
    tsk_time_use_manual_clock(500000);
    // The join is scripted to go unanswered, so only the 30-second timeout can end it.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Drop);
    QVERIFY(connectEngine());
    QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, false), 0);
    QTRY_COMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_JOINING));
    // After 29000 ms, a forced pass must not give up yet, and no slot-2 answer is recorded.
    tsk_time_advance_ms(29000);
    QCOMPARE(VokEngine_ReqConfTermList(), 0);
    drainWorker();
    QCOMPARE(EngineRecorder::count(2), 0);
    // The last 1000 ms reaches 30000. The join fails in slot 2 with a result ending in -1, and the
    // status returns to idle.
    tsk_time_advance_ms(1000);
    QTRY_COMPARE(EngineRecorder::count(2), 1);
    QVERIFY(EngineRecorder::last(2).startsWith(QStringLiteral("2:0,")));
    QVERIFY(EngineRecorder::last(2).endsWith(QStringLiteral(",-1")));
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));

    // With the script back to answering, a new join succeeds, so the timeout left nothing behind
    // that would block it.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Default);
    QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, false), 0);
    QTRY_COMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_INCONF));
}

void tst_VokEngineApi::joinAnsweredAfterTheTimeOutIsLeftAgain()
{
    tsk_time_use_manual_clock(500000);
    // The answer comes well after the worker has seen the clock pass the time-out.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Default, 2000);
    QVERIFY(connectEngine());
    QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, false), 0);
    QTRY_COMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_JOINING));
    // The clock jumps the whole 30000 ms at once, so the timeout fires before the delayed answer
    // arrives.
    tsk_time_advance_ms(30000);
    QTRY_COMPARE(EngineRecorder::count(2), 1);
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));

    // The server grants the join after the engine gave up: the engine leaves again, so
    // the next join is not refused.
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqExitConf));
    // The exit request is the latest in the journal and is for the conference the late answer
    // granted.
    QCOMPARE(CallServerHarness::journal().back().confId, kConf);
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));
    // The late grant reports no second join result to the caller.
    QCOMPARE(EngineRecorder::count(2), 1);

    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Default);
    QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, false), 0);
    QTRY_COMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_INCONF));
}

void tst_VokEngineApi::joinThatCannotBeSentFails()
{
    // The stack refuses to send the join, so the failure comes back at once instead of after the
    // timeout.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Refuse);
    QVERIFY(connectEngine());
    QCOMPARE(VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, false), 0);
    QTRY_COMPARE(EngineRecorder::count(2), 1);
    QVERIFY(EngineRecorder::last(2).startsWith(QStringLiteral("2:0,")));
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));
}

void tst_VokEngineApi::fakeEngineListsFakeDevices()
{
    // The ini uses CRLF line endings, and fake_engine is still read from it.
    QVERIFY(writeIni("[media]\r\nfake_engine=1\r\n"));
    QVERIFY(joinEngine());
    // The device list ends with a null entry after the two fake names.
    const char** devices = VokEngine_GetAudioCaptureDevices();
    QCOMPARE(QString(devices[0]), QStringLiteral("Fake USB Device1"));
    QCOMPARE(QString(devices[1]), QStringLiteral("Fake USB Device2"));
    QCOMPARE(devices[2], nullptr);
    QCOMPARE(VokEngine_GetSpeakerLevel(), 100);
    // With the fake engine, the media core stays uninitialised, yet verbs still reach the server.
    QVERIFY(!MedaloHarness::state().initialised);
    QCOMPARE(VokEngine_HandUp(true), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndHandUp));
}

void tst_VokEngineApi::deviceNamesOutliveTheMediaCore()
{
    QCOMPARE(startEngine(), 0);
    MedaloHarness::setDevices({"Mic A", "Mic B"}, {"Speaker A"}, {"Camera A"});
    // Setting Mic B as the current device is what the current-device pointer below returns.
    QCOMPARE(VokEngine_SetAudioCaptureDev("Mic B"), 0);
    const char** capture = VokEngine_GetAudioCaptureDevices();
    const char* current = VokEngine_GetCurrentAudioCaptureDev();
    // Asking again for the same devices gives the same copy.
    QCOMPARE(VokEngine_GetAudioCaptureDevices(), capture);
    QCOMPARE(VokEngine_GetCurrentAudioCaptureDev(), current);

    // The media core replaces its lists and frees the old ones when it is uninitialised,
    // as another thread's VokEngine_Uninit may do while a caller still reads.
    MedaloHarness::setDevices({"Mic C"}, {"Speaker C"}, {"Camera C"});
    QCOMPARE(VokEngine_Uninit(), 0);
    // The pointers obtained before Uninit still read the old names after the media core has
    // switched to new lists.
    QCOMPARE(QString(capture[0]), QStringLiteral("Mic A"));
    QCOMPARE(QString(capture[1]), QStringLiteral("Mic B"));
    QCOMPARE(capture[2], nullptr);
    QCOMPARE(QString(current), QStringLiteral("Mic B"));
    // After Uninit, the device list call returns null.
    QCOMPARE(VokEngine_GetAudioCaptureDevices(), nullptr);
}

void tst_VokEngineApi::workerThatCannotStartFailsTheInit()
{
    // The next thread creation fails, so the worker never starts.
    tsk_thread_fail_next_creates(1);
    QCOMPARE(startEngine(), -1);
    // The failed init leaves the engine in its power-on state, with no server client and no media
    // core.
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_POWER_ON));
    QVERIFY(!CallServerHarness::hasClient());
    QVERIFY(!MedaloHarness::state().initialised);
    const char* relays[] = {"10.0.0.1:5000"};
    // InitMC is refused because init did not complete.
    QCOMPARE(VokEngine_InitMC(relays, 1, 42, 0), -1);
    // Nothing was left half started.
    QVERIFY(joinEngine());
}

// Each row: the engine state, how the stand-in keeps the answer back, the request, the
// request the stand-in receives, and the slot with the failure the caller is told.
void tst_VokEngineApi::unansweredRequestFailsAfter30Seconds_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Call>("holdAnswer");
    QTest::addColumn<Call>("request");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("failure"); // %c conference id, %o own id
    QTest::addColumn<int>("status");

    QTest::newRow("stack initialisation") << int(kReady) << Call([] {
        CallServerHarness::script(Op::InitStack, CallServerHarness::Reply::Drop);
        return 0;
    }) << Call([] {
        const char* relays[] = {"10.0.0.1:5000"};
        return VokEngine_InitMC(relays, 1, 42, 0);
    }) << Op::InitStack << 0 << "0:0" << int(GSTATUS_READY);
    QTest::newRow("request to share held by the chair")
        << int(kInConf) << Call([] {
               CallServerHarness::addTerminal({7, "Chair", false, false, false, false});
               CallServerHarness::setChair(7);
               CallServerHarness::setChairDecision(CallServerHarness::ChairDecision::Hold);
               return 0;
           })
        << Call([] { return VokEngine_StartSendDualVideo(0x1234); }) << Op::ReqSendAssistVideo << 5
        << "5:0,%c,%o,share request timeout" << int(GSTATUS_INCONF);
    QTest::newRow("terminal list")
        << int(kInConf) << Call([] {
               CallServerHarness::script(Op::ReqConfTermList, CallServerHarness::Reply::Drop);
               return 0;
           })
        << Call([] { return VokEngine_ReqConfTermList(); }) << Op::ReqConfTermList << 4
        << "4:0,%c,%o,0,0,0,0,terminal list timeout" << int(GSTATUS_INCONF);
}

void tst_VokEngineApi::unansweredRequestFailsAfter30Seconds()
{
    QFETCH(int, state);
    QFETCH(Call, holdAnswer);
    QFETCH(Call, request);
    QFETCH(Op, op);
    QFETCH(int, slot);
    QFETCH(QString, failure);
    QFETCH(int, status);
    // Each row starts at the same manual time, so the 30-second bound is measured from a known
    // point.
    tsk_time_use_manual_clock(700000);
    QVERIFY(reach(state));
    // The holdAnswer result is not checked. Its effect is that the request below gets no answer.
    holdAnswer();
    const int before = EngineRecorder::count(slot);
    const int sent = CallServerHarness::requestCount(op);
    QCOMPARE(request(), 0);
    // The request must have gone out before the clock moves, so the timeout counts from that
    // point.
    QVERIFY(CallServerHarness::waitForRequest(op, sent + 1));

    // 29000 ms plus a full pass gives no failure. The next 1000 ms reaches 30000, and exactly one
    // failure follows.
    tsk_time_advance_ms(29000);
    passAfterNow();
    QCOMPARE(EngineRecorder::count(slot), before);
    tsk_time_advance_ms(1000);
    passAfterNow();
    QCOMPARE(EngineRecorder::count(slot), before + 1);
    // The failure text contains the conference id and the own id, which the row gives as %c and
    // %o.
    QCOMPARE(EngineRecorder::last(slot),
             QString(failure)
                 .replace(QStringLiteral("%c"), QString::number(kConf))
                 .replace(QStringLiteral("%o"), QString::number(g_own)));
    QCOMPARE(VokEngineCore::instance().status.load(), status);
    // The failure is told once.
    tsk_time_advance_ms(60000);
    passAfterNow();
    QCOMPARE(EngineRecorder::count(slot), before + 1);
}

// Each row: a request whose answer the stand-in keeps back, the late answer, and what
// the engine sends to give back what that answer granted.
void tst_VokEngineApi::answerAfterTheTimeOutIsGivenBack_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Call>("request");
    QTest::addColumn<int>("slot");
    QTest::addColumn<Call>("lateAnswer");
    QTest::addColumn<Op>("givenBack");
    QTest::addColumn<int>("status");

    // The stack init goes unanswered until after the timeout. The late OnInitStack(true) is then
    // undone with FiniStack, and the engine stays ready.
    QTest::newRow("stack up") << int(kReady) << Call([] {
        CallServerHarness::script(Op::InitStack, CallServerHarness::Reply::Drop);
        const char* relays[] = {"10.0.0.1:5000"};
        return VokEngine_InitMC(relays, 1, 42, 0);
    }) << 0 << Call([] {
        // inject returns a bool, so a successful late answer converts to 1, which the test
        // expects.
        return int(CallServerHarness::inject(
            [](ICALLSERVER::ICallServerInfoSink& s) { s.OnInitStack(true); }));
    }) << Op::FiniStack << int(GSTATUS_READY);
    // The chair grants the held share request after the timeout. The engine releases the share
    // instead of starting to send it.
    QTest::newRow("share granted") << int(kInConf) << Call([] {
        CallServerHarness::addTerminal({7, "Chair", false, false, false, false});
        CallServerHarness::setChair(7);
        CallServerHarness::setChairDecision(CallServerHarness::ChairDecision::Hold);
        return VokEngine_StartSendDualVideo(0x1234);
    }) << 5 << Call([] { return int(CallServerHarness::chairAnswersShare(true)); })
                                   << Op::IndSendAssistVideoRelease << int(GSTATUS_INCONF);
}

void tst_VokEngineApi::answerAfterTheTimeOutIsGivenBack()
{
    QFETCH(int, state);
    QFETCH(Call, request);
    QFETCH(int, slot);
    QFETCH(Call, lateAnswer);
    QFETCH(Op, givenBack);
    QFETCH(int, status);
    tsk_time_use_manual_clock(700000);
    QVERIFY(reach(state));
    const int before = EngineRecorder::count(slot);
    QCOMPARE(request(), 0);
    // The worker is drained before the clock moves, so the request is already sent when the 30000
    // ms jump is seen.
    drainWorker();
    tsk_time_advance_ms(30000);
    passAfterNow();
    // The timeout has been reported once in the row's slot before the late answer arrives.
    QCOMPARE(EngineRecorder::count(slot), before + 1);
    const int given = CallServerHarness::requestCount(givenBack);

    QCOMPARE(lateAnswer(), 1);
    QVERIFY(CallServerHarness::waitForRequest(givenBack, given + 1));
    QVERIFY(CallServerHarness::waitIdle());
    passAfterNow();
    // The late answer adds no second callback and leaves the status where the timeout put it.
    QCOMPARE(EngineRecorder::count(slot), before + 1);
    QCOMPARE(VokEngineCore::instance().status.load(), status);
    // A share-send terminal of 0 means the late grant started no share sending in the media core.
    QCOMPARE(MedaloHarness::state().shareSendTerm, 0);
}

QTEST_GUILESS_MAIN(tst_VokEngineApi)
#include "tst_VokEngineApi.moc"
