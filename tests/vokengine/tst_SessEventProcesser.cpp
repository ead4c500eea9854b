// Call-signalling notices injected through the stand-in, handled by the engine worker and
// observed through the callback table and the callback object.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "MediaView.h"
#include "VokEngine.h"
#include "VokEngineCore.h"
#include "tsk_debug.h"
#include "tsk_time.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <string>

using Op = CallServerHarness::Op;
using Sink = ICALLSERVER::ICallServerInfoSink;
// A notice as a remote terminal or the server sends it; own is this terminal's id.
using Notice = void (*)(Sink& sink, int own);
// Registers the notice function type so it can be a QTest data column; the same holds for Flood
// below.
Q_DECLARE_METATYPE(Notice)
// The i-th notice of a flood a remote terminal sends.
using Flood = void (*)(Sink& sink, int own, int i);
Q_DECLARE_METATYPE(Flood)

namespace {

// The conference id every notice uses; it shows as 7700042 in the expected call strings.
const uint64_t kConf = 7700042;
const ICALLSERVER::MediaPorts kPorts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Engine states a row can start from; kSharing is "in a conference, sending the share".
enum StartState { kReady = 1, kIdle = 2, kJoining = 3, kInConf = 4, kSharing = 5 };

// Initialises the engine with the recorder's callback table and one relay, then waits until the
// engine reports the idle status; false if either call fails or the wait times out.
bool connectEngine()
{
    const char* relays[] = {"10.0.0.1:5000"};
    if (VokEngine_Init(EngineRecorder::table(), false, nullptr) != 0
        || VokEngine_InitMC(relays, 1, 42, 0) != 0)
        return false;
    return QTest::qWaitFor([] { return VokEngineCore::instance().status == GSTATUS_IDLE; });
}

// Brings the engine to one of the StartState values, each step building on the one before it;
// false as soon as a step fails.
bool reach(int state)
{
    if (state == kReady)
        return VokEngine_Init(EngineRecorder::table(), false, nullptr) == 0;
    if (state == kJoining)
        CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Drop);
    if (!connectEngine())
        return false;
    if (state == kIdle)
        return true;
    if (VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, true) != 0)
        return false;
    const int wanted = state == kJoining ? GSTATUS_JOINING : GSTATUS_INCONF;
    if (!QTest::qWaitFor([wanted] { return VokEngineCore::instance().status == wanted; }))
        return false;
    if (state != kSharing)
        return true;
    // Sharing also needs the share grant, which the recorder hears in slot 5 once.
    return VokEngine_StartSendDualVideo(1) == 0
           && QTest::qWaitFor([] { return EngineRecorder::count(5) == 1; });
}

// Returns once the worker has handled everything delivered and queued so far.
bool drainWorker()
{
    // First every injected notice must have been delivered to the engine.
    if (!CallServerHarness::waitIdle())
        return false;
    VokEngineCore& core = VokEngineCore::instance();
    // Empty queues alone do not prove the work is done, since a record leaves its queue before it
    // is handled; taking the lock below waits for that pass.
    if (!QTest::qWaitFor(
            [&core] { return core.userQueue().isEmpty() && core.scmQueue().isEmpty(); }))
        return false;
    EngineLock pass(core); // the pass that popped the last record has finished
    return true;
}

// This terminal in the conference with terminal 7, all that reaching it queued handled
// and nothing recorded yet.
bool inConferenceWithSeven()
{
    // Terminal 7 is added before reaching the conference, so the server knows it from the start.
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    if (!reach(kInConf) || !drainWorker())
        return false;
    // Calls made while reaching the conference are cleared, so a test sees only what its own
    // notices cause.
    EngineRecorder::reset();
    return true;
}

// Atomic because the count grows on the engine's logging thread while the test reads it.
std::atomic<int> g_burstLines{0};

// Counts the queue's lines about a burst of drops.
void countBurstLine(const void*, const char* line)
{
    // Only lines mentioning a full queue count; any other error line is ignored.
    if (std::strstr(line, "queue is full") != nullptr)
        ++g_burstLines;
}

bool deliver(Notice notice, int own)
{
    // The notice is called with the server's sink on the harness's delivering side, as a real
    // notice would arrive.
    return CallServerHarness::inject([notice, own](Sink& sink) { notice(sink, own); });
}

} // namespace

class tst_SessEventProcesser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noticeReachesSlotInStatus_data();
    void noticeReachesSlotInStatus();
    void peerNameEndsOnAWholeCharacter_data();
    void peerNameEndsOnAWholeCharacter();
    void stateChangeIsHeardBehindAFlood_data();
    void stateChangeIsHeardBehindAFlood();
    void lastStateOfABurstIsHeard_data();
    void lastStateOfABurstIsHeard();
    void noticeDrivesTheMediaCore_data();
    void noticeDrivesTheMediaCore();
    void peerP2PAddressesAreBounded_data();
    void peerP2PAddressesAreBounded();
    void localP2PAddressIsSentOnceAfterEachChange_data();
    void localP2PAddressIsSentOnceAfterEachChange();
    void unregisteredObjectHearsNothing();
    void noticeWaitingAtTheExitIsDropped_data();
    void noticeWaitingAtTheExitIsDropped();

private:
    QTemporaryDir m_dir;
};

void tst_SessEventProcesser::init()
{
    // Removes any ini a previous row wrote, so every row starts from the engine's defaults unless
    // it writes its own.
    QFile::remove(m_dir.filePath("vokengine.ini"));
    VokEngineCore::setBaseFolderOverride(m_dir.path().toStdString());
    CallServerHarness::reset();
    MedaloHarness::reset();
    EngineRecorder::reset();
}

void tst_SessEventProcesser::cleanup()
{
    // Unregisters the callback object before shutting the engine down; the shutdown must return 0,
    // and the real clock is restored for the next test.
    VokEngine_UnRegisterCallBack();
    QCOMPARE(VokEngine_Uninit(), 0);
    tsk_time_set_clock(nullptr, nullptr);
}

void tst_SessEventProcesser::noticeReachesSlotInStatus_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("expected"); // the calls, ';' between, %o for own id

    struct Row
    {
        const char* name;
        Notice notice;
        // The expected call is "slot:arguments", and the arguments may contain %o for this
        // terminal's id.
        const char* call; // empty: the notice has no slot
        // When set, the notice is heard only in a conference; in the ready and idle statuses it
        // gives no call.
        bool inConfOnly;
    };
    static const Row rows[] = {
        {"4001 stack up", [](Sink& s, int) { s.OnInitStack(true); }, "0:1", false},
        {"4001 stack failed", [](Sink& s, int) { s.OnInitStack(false); }, "0:0", false},
        {"4002 stack finished", [](Sink& s, int) { s.OnFiniStack(1); }, "25:1", false},
        {"4002 stack lost", [](Sink& s, int) { s.OnFiniStack(7); }, "25:2", false},
        {"4003 net status", [](Sink& s, int) { s.OnNetStatus(1); }, "", false},
        {"4005 terminal list",
         [](Sink& s, int o) {
             // The entry of terminal 7 shows in the call as 7|u7:Seven:p|1|0|1.
             const ICALLSERVER::TermEntry list[] = {{7, "u7:Seven:p", true, false, true}};
             s.OnRspConfTermList(true, kConf, o, 3, 0, 1, list, 1, "t");
         },
         "4:1,7700042,%o,3,0,1,1,t,7|u7:Seven:p|1|0|1", true},
        {"4006 share granted",
         [](Sink& s, int o) { s.OnRspSendAssistantVideo(true, kConf, o, "ok"); },
         "5:1,7700042,%o,ok", true},
        {"4007 terminal joins",
         [](Sink& s, int o) { s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, true, false); },
         "10:%o,7|u7:S:p|1|0|0", true},
        {"4007 own join is not told",
         [](Sink& s, int o) { s.OnIndNewTerJoinConf(kConf, o, "me", o, false, false); }, "", true},
        {"4008 terminal leaves", [](Sink& s, int o) { s.OnIndTerLeaveConf(kConf, o, "bye", 7); },
         "11:%o,bye,7", true},
        {"4009 hand up", [](Sink& s, int o) { s.OnIndNotifyTerHandUp(kConf, o, 7, true); },
         "12:%o,7,1", false},
        {"4010 chair ends", [](Sink& s, int o) { s.OnIndChairEndConf(kConf, o, 3, "end"); },
         "24:%o,3,end", true},
        {"4011 chair passes", [](Sink& s, int o) { s.OnIndChairTransfer(kConf, o, 7); }, "13:%o,7",
         false},
        {"4012 muted", [](Sink& s, int o) { s.OnIndTerMute(kConf, o, 3, 7); }, "14:%o,3,7", false},
        {"4013 unmuted", [](Sink& s, int o) { s.OnIndCancelTerMute(kConf, o, 3, 7); }, "15:%o,3,7",
         false},
        {"4014 renamed", [](Sink& s, int o) { s.OnIndChangeName(kConf, o, 7, "Neu"); },
         "16:%o,7,Neu", false},
        {"4015 share starts", [](Sink& s, int o) { s.OnIndAssistVideoOn(kConf, o, 7); }, "6:%o,7",
         false},
        {"4015 own share start is ignored",
         [](Sink& s, int o) { s.OnIndAssistVideoOn(kConf, o, o); }, "", false},
        {"4016 share stops", [](Sink& s, int o) { s.OnIndAssistVideoOff(kConf, o, 7); }, "7:7",
         false},
        {"4016 own share stop is ignored",
         [](Sink& s, int o) { s.OnIndAssistVideoOff(kConf, o, o); }, "", false},
        {"4017 camera off", [](Sink& s, int o) { s.OnIndTersCloseCamera(kConf, o, 7); }, "21:%o,7",
         false},
        {"4018 camera on", [](Sink& s, int o) { s.OnIndTersOpenCamera(kConf, o, 7); }, "20:%o,7",
         false},
        {"4019 video locked", [](Sink& s, int o) { s.OnIndChairLock(kConf, o, 7); }, "18:%o,7",
         false},
        {"4020 video unlocked", [](Sink& s, int o) { s.OnIndChairUnLock(kConf, o, 7); }, "19:%o,7",
         false},
        {"4021 send video", [](Sink& s, int) { s.OnCmdStartSendVideo(2); }, "", false},
        {"4022 stop video", [](Sink& s, int) { s.OnCmdStopSendVideo(); }, "", false},
        {"4023 send limit", [](Sink& s, int) { s.OnIndSendLimits(kConf, 5, 7); }, "22:5,7,0", true},
        {"4023 own limit is ignored", [](Sink& s, int) { s.OnIndSendLimits(kConf, 5, 5); }, "",
         true},
        {"4024 media port", [](Sink& s, int) { s.OnCmdReOpenMediaPort("10.1.1.1", kPorts); }, "",
         true},
        {"4025 P2P start", [](Sink& s, int o) { s.OnCmdTerStartP2P(kConf, o, 7); }, "", true},
        {"4026 P2P stop", [](Sink& s, int o) { s.OnCmdTerStopP2P(kConf, o, 7); }, "", true},
        {"4028 text", [](Sink& s, int) { s.IndTextMsgToTers(kConf, 5, "hello"); }, "29:5,hello,5",
         true},
        {"4028 null text is dropped", [](Sink& s, int) { s.IndTextMsgToTers(kConf, 5, nullptr); },
         "", true},
        {"4029 mark",
         [](Sink& s, int o) {
             // Only some of the mark's values reach the call: the colour 0x00ff00 as 65280, then
             // 1, 11 and 720.
             s.OnIndSendAssistVideolabel(kConf, o, 7, 1, 2, 3, 0x00ff00, 1, 11, 21, 31, 41, 1280,
                                         720);
         },
         "27:%o,7,1,65280,11,720", true},
        {"4030 marks cleared", [](Sink& s, int o) { s.OnIndAssistVideolabelClear(kConf, o, 7); },
         "28:%o,7", true},
        {"4031 share request", [](Sink& s, int o) { s.OnReqAssistVideoProxy(kConf, o, 7); },
         "30:%o,7", true},
        {"4032 mute all", [](Sink& s, int o) { s.OnIndTerMuteAll(kConf, o, true); }, "31:%o,1",
         true},
        {"4033 running status",
         [](Sink& s, int) { s.OnIndTermStatusToTerm(kConf, 5, 7, 2, 3, "busy"); },
         "32:5,7,2,3,busy", true},
    };
    // Each row becomes three, one per start status, with its call expected only where the row
    // allows it.
    for (const Row& row : rows) {
        for (int state : {kReady, kIdle, kInConf}) {
            const bool called = !row.inConfOnly || state == kInConf;
            QTest::addRow("%s in status %d", row.name, state)
                << state << row.notice << QString(called ? row.call : "");
        }
    }
    // While joining, losing the stack first fails the join with its own reason and then reports
    // the stack's end as 25:2; the stack lost with 7 above also gives 25:2, the finish with 1
    // gives 25:1.
    QTest::newRow("4002 stack lost while joining fails the join")
        << int(kJoining) << Notice([](Sink& s, int) { s.OnFiniStack(2); })
        << "2:0,call-signalling stack lost,-1;25:2";
    QTest::newRow("4004 join answer while joining") << int(kJoining) << Notice([](Sink& s, int) {
        s.OnRspJoinConf(true, kConf, 9, "10.1.1.1", kPorts, "");
    }) << "2:1,,9";
    QTest::newRow("4004 failed join answer while joining")
        << int(kJoining)
        << Notice([](Sink& s, int) { s.OnRspJoinConf(false, kConf, -1, "", kPorts, "busy"); })
        << "2:0,busy,-1";
    // A granted join whose terminal id is 0 is turned into a failed join; the next row shows the
    // same for a negative id.
    QTest::newRow("4004 join granted with terminal id 0 fails the join")
        << int(kJoining)
        << Notice([](Sink& s, int) { s.OnRspJoinConf(true, kConf, 0, "10.1.1.1", kPorts, ""); })
        << "2:0,invalid terminal id,-1";
    QTest::newRow("4004 join granted with a negative terminal id fails the join")
        << int(kJoining)
        << Notice([](Sink& s, int) { s.OnRspJoinConf(true, kConf, -5, "10.1.1.1", kPorts, ""); })
        << "2:0,invalid terminal id,-1";
    // Outside the joining status a join answer gives no call at all.
    for (int state : {kReady, kIdle, kInConf}) {
        QTest::addRow("4004 join answer in status %d", state) << state << Notice([](Sink& s, int) {
            s.OnRspJoinConf(true, kConf, 9, "10.1.1.1", kPorts, "");
        }) << "";
    }
    // A 200-character name is cut to 127 characters, the record's 128-byte field less its
    // terminator.
    QTest::newRow("4007 long name cut to its field") << int(kInConf) << Notice([](Sink& s, int o) {
        s.OnIndNewTerJoinConf(kConf, o, std::string(200, 'n').c_str(), 7, false, false);
    }) << "10:%o,7|" + QString(127, 'n') + "|0|0|0";
    // Sharing starts from a conference that reached slot 5, and an unlock arriving then gives no
    // call.
    QTest::newRow("4020 unlock while sharing is held back")
        << int(kSharing) << Notice([](Sink& s, int o) { s.OnIndChairUnLock(kConf, o, 7); }) << "";
    // Unlike this terminal's own join, its own leave is reported, with its own id as the leaving
    // terminal.
    QTest::newRow("4008 own leave")
        << int(kInConf) << Notice([](Sink& s, int o) { s.OnIndTerLeaveConf(kConf, o, "gone", o); })
        << "11:%o,gone,%o";
}

void tst_SessEventProcesser::noticeReachesSlotInStatus()
{
    QFETCH(int, state);
    QFETCH(Notice, notice);
    QFETCH(QString, expected);
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    QVERIFY(reach(state));
    QVERIFY(drainWorker());
    const int own = VokEngineCore::instance().ownTermId;
    EngineRecorder::reset();
    // The callback object is registered after the reset, so it hears only the notice under test.
    VokEngine_RegisterCallBack(EngineRecorder::object());

    QVERIFY(deliver(notice, own));
    QVERIFY(drainWorker());

    QStringList want;
    // Each call in the expected text is separated by ';', and %o becomes this terminal's id.
    const QString calls = QString(expected).replace(QStringLiteral("%o"), QString::number(own));
    for (const QString& call : calls.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        want << call;
        const int slot = call.section(QLatin1Char(':'), 0, 0).toInt();
        // A call such as "13:5,7" is expected twice: as it is from the table, then from the object
        // as kObjectSlot + 13 with the same arguments; slots above 25 come from the table only.
        if (slot <= 25) // the object hears slots 0 to 25 right after the table
            want << QString::number(EngineRecorder::kObjectSlot + slot) + QLatin1Char(':')
                        + call.section(QLatin1Char(':'), 1);
    }
    QCOMPARE(EngineRecorder::calls(), want);
}

void tst_SessEventProcesser::peerNameEndsOnAWholeCharacter_data()
{
    QTest::addColumn<QByteArray>("name"); // UTF-8
    QTest::addColumn<int>("kept");        // its leading bytes the 128-byte field keeps

    const QByteArray two = QByteArrayLiteral("\xC3\xA9");
    const QByteArray three = QByteArrayLiteral("\xE5\x90\x8D");
    const QByteArray four = QByteArrayLiteral("\xF0\x9F\x98\x80");
    // Single-byte characters are cut at the field's limit of 127 bytes.
    QTest::newRow("ascii") << QByteArray(200, 'n') << 127;
    QTest::newRow("2-byte character across the end")
        << QByteArray(126, 'n') + two.repeated(9) << 126;
    // With 125 single bytes, the first 3-byte character takes bytes 126 to 128; keeping 127 bytes
    // would split it, so only the 125 single bytes stay.
    QTest::newRow("3-byte character, two bytes past the end")
        << QByteArray(125, 'n') + three.repeated(9) << 125;
    QTest::newRow("3-byte character, one byte past the end")
        << QByteArray(126, 'n') + three.repeated(9) << 126;
    // Sixty 3-byte characters fill 180 bytes; the 43rd takes bytes 127 to 129, so 42 whole
    // characters, 126 bytes, are kept.
    QTest::newRow("3-byte characters only") << three.repeated(60) << 126;
    QTest::newRow("4-byte character, three bytes past the end")
        << QByteArray(124, 'n') + four.repeated(9) << 124;
    QTest::newRow("4-byte character, one byte past the end")
        << QByteArray(126, 'n') + four.repeated(9) << 126;
    // With 123 single bytes, the first 4-byte character takes bytes 124 to 127 and ends on the
    // last byte the field keeps, so all 127 stay.
    QTest::newRow("4-byte character ending on the last byte")
        << QByteArray(123, 'n') + four.repeated(9) << 127;
}

// A joining terminal's name and the names of a terminal list reach the application cut to
// the record's field, never inside a character.
void tst_SessEventProcesser::peerNameEndsOnAWholeCharacter()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kept);
    QVERIFY(reach(kInConf));
    QVERIFY(drainWorker());
    const int own = VokEngineCore::instance().ownTermId;
    EngineRecorder::reset();

    const std::string text = name.toStdString();
    // One delivery sends both a join and a terminal list naming terminal 8, so both paths that
    // copy a name are checked with the same text.
    QVERIFY(CallServerHarness::inject([text, own](Sink& sink) {
        sink.OnIndNewTerJoinConf(kConf, own, text.c_str(), 8, false, false);
        const ICALLSERVER::TermEntry entry{8, text.c_str(), false, false, false};
        sink.OnRspConfTermList(true, kConf, own, own, 0, 0, &entry, 1, "");
    }));
    QVERIFY(drainWorker());

    const QString shown = QString::fromUtf8(name.left(kept));
    // A cut inside a character would decode to a replacement character.
    QVERIFY(!shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(EngineRecorder::last(10), QStringLiteral("10:%1,8|%2|0|0|0").arg(own).arg(shown));
    const QString list = EngineRecorder::last(4);
    QVERIFY2(list.endsWith(QStringLiteral(",8|%1|0|0|0").arg(shown)), qPrintable(list));
}

void tst_SessEventProcesser::stateChangeIsHeardBehindAFlood_data()
{
    QTest::addColumn<Flood>("flood");
    QTest::addColumn<int>("floodSlot"); // where the application hears the flooded notice
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("oneNotice"); // the whole flood and the change from one delivery
    QTest::addColumn<Notice>("change");
    QTest::addColumn<int>("changeSlot");

    struct FloodKind
    {
        const char* name;
        Flood flood;
        int slot;
    };
    const FloodKind floods[] = {
        {"marks",
         [](Sink& s, int o, int i) {
             // The mark's x coordinate follows i, so no two marks in a run of 1000 are equal.
             s.OnIndSendAssistVideolabel(kConf, o, 7, 1, 2, 3, 0xff0000, 1, i % 1000, 20, 30, 40,
                                         1920, 1080);
         },
         27},
        {"texts", [](Sink& s, int, int) { s.IndTextMsgToTers(kConf, 7, "hello"); }, 29},
        {"hand-ups", [](Sink& s, int o, int i) { s.OnIndNotifyTerHandUp(kConf, o, 7, i % 2 == 0); },
         12},
    };
    struct Change
    {
        const char* name;
        Notice notice;
        int slot;
    };
    const Change stop{"projection stop", [](Sink& s, int o) { s.OnIndAssistVideoOff(kConf, o, 7); },
                      7};
    const Change changes[] = {
        stop,
        {"chair transfer", [](Sink& s, int o) { s.OnIndChairTransfer(kConf, o, 7); }, 13},
        {"terminal join",
         [](Sink& s, int o) { s.OnIndNewTerJoinConf(kConf, o, "u8:Eight:p", 8, false, false); },
         10},
        {"terminal leave", [](Sink& s, int o) { s.OnIndTerLeaveConf(kConf, o, "gone", 7); }, 11},
        {"conference end", [](Sink& s, int o) { s.OnIndChairEndConf(kConf, o, 7, "over"); }, 24},
    };
    for (const FloodKind& kind : floods) {
        // The projection stop is tried behind floods of 5000 and 20000 records; the other changes
        // only behind 5000.
        for (int size : {5000, 20000})
            QTest::addRow("%s after %d %s", stop.name, size, kind.name)
                << kind.flood << kind.slot << size << true << stop.notice << stop.slot;
        for (const Change& change : changes)
            QTest::addRow("%s after 5000 %s", change.name, kind.name)
                << kind.flood << kind.slot << 5000 << true << change.notice << change.slot;
        // The same flood injected as one delivery per notice, so notices reach the engine one at a
        // time instead of in one call.
        QTest::addRow("%s after 5000 %s, one notice each", stop.name, kind.name)
            << kind.flood << kind.slot << 5000 << false << stop.notice << stop.slot;
    }
    // Only the raised hands are also tried at 100000, behind the projection stop.
    const FloodKind& hands = floods[2];
    QTest::addRow("%s after 100000 %s", stop.name, hands.name)
        << hands.flood << hands.slot << 100000 << true << stop.notice << stop.slot;
}

// A burst of marks, texts or raised hands from a peer may lose some of itself, never the
// state change behind it, which comes after all that was kept of the burst.
void tst_SessEventProcesser::stateChangeIsHeardBehindAFlood()
{
    QFETCH(Flood, flood);
    QFETCH(int, floodSlot);
    QFETCH(int, size);
    QFETCH(bool, oneNotice);
    QFETCH(Notice, change);
    QFETCH(int, changeSlot);
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    QVERIFY(reach(kInConf));
    QVERIFY(drainWorker());
    const int own = VokEngineCore::instance().ownTermId;
    EventQueue& queue = VokEngineCore::instance().scmQueue();
    const long long droppedBefore = queue.droppedCount();
    EngineRecorder::reset();
    // The engine's clock stands still through the flood, so that its drops make one burst
    // however the threads are run: on a loaded machine a second may pass between two.
    tsk_time_use_manual_clock(tsk_time_now_ms());
    // Reset before the error callback is installed, so only lines logged during this flood count.
    g_burstLines = 0;
    tsk_debug_set_error_cb(countBurstLine);

    if (oneNotice) {
        QVERIFY(CallServerHarness::inject([=](Sink& sink) {
            for (int i = 0; i < size; ++i)
                flood(sink, own, i);
            change(sink, own);
        }));
    } else {
        for (int i = 0; i < size; ++i)
            QVERIFY(CallServerHarness::inject([=](Sink& sink) { flood(sink, own, i); }));
        QVERIFY(CallServerHarness::inject([=](Sink& sink) { change(sink, own); }));
    }
    // Waits up to 20 seconds for the change to be heard once, since the flood has to be handled or
    // dropped first.
    QTRY_COMPARE_WITH_TIMEOUT(EngineRecorder::count(changeSlot), 1, 20000);
    QVERIFY(drainWorker());
    tsk_debug_set_error_cb(nullptr);

    const QStringList calls = EngineRecorder::calls();
    // The change is the last call, so it came after every kept part of the flood.
    QVERIFY(calls.last().startsWith(QString::number(changeSlot) + QLatin1Char(':')));
    // Besides the flood's calls and the change, nothing else was recorded.
    QCOMPARE(calls.size(), EngineRecorder::count(floodSlot) + 1);
    // Every flooded notice was either heard or counted as dropped: for 5000 marks with 4000 heard,
    // droppedCount must have grown by 1000 since the count taken before the flood.
    QCOMPARE(EngineRecorder::count(floodSlot) + queue.droppedCount() - droppedBefore,
             (long long)size);
    QVERIFY(g_burstLines <= 1); // one burst, logged once
}

void tst_SessEventProcesser::lastStateOfABurstIsHeard_data()
{
    QTest::addColumn<Flood>("burst");
    QTest::addColumn<int>("size");
    QTest::addColumn<Notice>("last");           // the peer's last word, after the burst
    QTest::addColumn<QList<int>>("stateSlots"); // where the application hears this state
    QTest::addColumn<QString>("expected");      // the last call of those slots, %o for own id

    // Each alternating burst starts with the state its last word gives.
    const Flood offAndOn = [](Sink& s, int o, int i) {
        if (i % 2 == 0)
            s.OnIndAssistVideoOff(kConf, o, 7);
        else
            s.OnIndAssistVideoOn(kConf, o, 7);
    };
    // All records of this burst carry the same state, unlike the last word, which turns it off.
    const Flood on = [](Sink& s, int o, int) { s.OnIndAssistVideoOn(kConf, o, 7); };
    const Flood leavesAndJoins = [](Sink& s, int o, int i) {
        if (i % 2 == 0)
            s.OnIndTerLeaveConf(kConf, o, "gone", 7);
        else
            s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, false, false);
    };
    const Flood joins = [](Sink& s, int o, int) {
        s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, false, false);
    };
    const Flood unmutesAndMutes = [](Sink& s, int o, int i) {
        if (i % 2 == 0)
            s.OnIndCancelTerMute(kConf, o, 3, 7);
        else
            s.OnIndTerMute(kConf, o, 3, 7);
    };
    // Every record gives terminal 7 another name, and the last word gives it "last".
    const Flood names = [](Sink& s, int o, int i) {
        s.OnIndChangeName(kConf, o, 7, std::to_string(i).c_str());
    };
    const Notice off = [](Sink& s, int o) { s.OnIndAssistVideoOff(kConf, o, 7); };
    const Notice leave = [](Sink& s, int o) { s.OnIndTerLeaveConf(kConf, o, "gone", 7); };
    const Notice unmute = [](Sink& s, int o) { s.OnIndCancelTerMute(kConf, o, 3, 7); };
    const Notice lastName = [](Sink& s, int o) { s.OnIndChangeName(kConf, o, 7, "last"); };
    const QList<int> sharing{6, 7};
    const QList<int> presence{10, 11};

    QTest::newRow("projection off after 6000 offs and ons")
        << offAndOn << 6000 << off << sharing << "7:7";
    QTest::newRow("projection off after 5000 ons") << on << 5000 << off << sharing << "7:7";
    QTest::newRow("leave after 5000 leaves and joins")
        << leavesAndJoins << 5000 << leave << presence << "11:%o,gone,7";
    QTest::newRow("leave after 5000 joins") << joins << 5000 << leave << presence << "11:%o,gone,7";
    QTest::newRow("unmuted after 5000 unmutes and mutes")
        << unmutesAndMutes << 5000 << unmute << QList<int>{14, 15} << "15:%o,3,7";
    QTest::newRow("last name after 5000 names")
        << names << 5000 << lastName << QList<int>{16} << "16:%o,7,last";
}

// A peer's burst of notices that each carry one state of one terminal, larger than the
// queue, is all queued before the worker takes any: the application still ends with the
// state the peer gave last.
void tst_SessEventProcesser::lastStateOfABurstIsHeard()
{
    QFETCH(Flood, burst);
    QFETCH(int, size);
    QFETCH(Notice, last);
    QFETCH(QList<int>, stateSlots);
    QFETCH(QString, expected);
    QVERIFY(inConferenceWithSeven());
    VokEngineCore& core = VokEngineCore::instance();
    const int own = core.ownTermId;

    {
        EngineLock worker(core); // no pass takes a record until the whole burst is queued
        QVERIFY(CallServerHarness::inject([=](Sink& sink) {
            for (int i = 0; i < size; ++i)
                burst(sink, own, i);
            last(sink, own);
        }));
        // The burst can be large, so waiting for its delivery may take up to 60 seconds; the lock
        // is released only once everything is queued.
        QVERIFY(CallServerHarness::waitIdle(60000));
    }
    QVERIFY(drainWorker());

    QString heard;
    // Keeps the last call among the state's slots, the state the application was left with.
    for (const QString& call : EngineRecorder::calls()) {
        if (stateSlots.contains(call.section(QLatin1Char(':'), 0, 0).toInt()))
            heard = call;
    }
    QCOMPARE(heard, QString(expected).replace(QStringLiteral("%o"), QString::number(own)));
}

void tst_SessEventProcesser::noticeDrivesTheMediaCore_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("part");     // see MediaView
    QTest::addColumn<QString>("expected"); // %o for own id

    const Notice joined = [](Sink& s, int) {
        s.OnRspJoinConf(true, kConf, 9, "10.1.1.1", kPorts, "");
    };
    // Two lines end in \r\n, and the expected addresses show they are read without the \r.
    const QByteArray netmp = "[netmp]\ndebug=1\nrtp_ip=10.9.9.1\r\nrtcp_ip=10.9.9.2\r\n"
                             "a_rtp_port=100\na_rtcp_port=101\nv_rtp_high_port=110\n"
                             "v_rtcp_high_port=111\nv_rtp_middle_port=120\nv_rtcp_middle_port=121\n"
                             "v_rtp_low_port=130\nv_rtcp_low_port=131\nh239_rtp_port=140\n"
                             "h239_rtcp_port=141\n";
    QTest::newRow("4004 join answer sets up the talk")
        << int(kJoining) << QByteArray() << joined << "talk"
        << "1,0,0,42,0,0,0,640,360,800,100,1000,20,render,running";
    // Setting for_screen_proj_enable changes only the third value of the talk set-up from 0 to 1.
    QTest::newRow("4004 join answer with for_screen_proj_enable")
        << int(kJoining) << QByteArray("[debug]\nfor_screen_proj_enable=1\n") << joined << "talk"
        << "1,0,1,42,0,0,0,640,360,800,100,1000,20,render,running";
    // A failed answer leaves the talk unset: all values zero, no render and stopped.
    QTest::newRow("4004 failed join answer sets up nothing")
        << int(kJoining) << QByteArray()
        << Notice([](Sink& s, int) { s.OnRspJoinConf(false, kConf, -1, "", kPorts, "busy"); })
        << "talk"
        << "0,0,0,0,0,0,0,0,0,0,0,0,0,no render,stopped";
    QTest::newRow("4004 join granted with terminal id 0 sets up nothing")
        << int(kJoining) << QByteArray()
        << Notice([](Sink& s, int) { s.OnRspJoinConf(true, kConf, 0, "10.1.1.1", kPorts, ""); })
        << "talk"
        << "0,0,0,0,0,0,0,0,0,0,0,0,0,no render,stopped";
    QTest::newRow("4004 remote addresses from the answer")
        << int(kJoining) << QByteArray() << joined << "channels"
        << "10.1.1.1:2/10.1.1.1:1,10.1.1.1:4/10.1.1.1:3,10.1.1.1:6/10.1.1.1:5,"
           "10.1.1.1:8/10.1.1.1:7,10.1.1.1:10/10.1.1.1:9";
    // The netmp debug section replaces the answer's addresses and ports: each channel uses its
    // rtcp address and port first, then its rtp ones.
    QTest::newRow("4004 remote addresses from netmp debug")
        << int(kJoining) << netmp << joined << "channels"
        << "10.9.9.2:101/10.9.9.1:100,10.9.9.2:111/10.9.9.1:110,10.9.9.2:121/10.9.9.1:120,"
           "10.9.9.2:131/10.9.9.1:130,10.9.9.2:141/10.9.9.1:140";
    QTest::newRow("4024 media port")
        << int(kInConf) << QByteArray()
        << Notice([](Sink& s, int) { s.OnCmdReOpenMediaPort("10.1.1.2", kPorts); }) << "channels"
        << "10.1.1.2:2/10.1.1.2:1,10.1.1.2:4/10.1.1.2:3,10.1.1.2:6/10.1.1.2:5,"
           "10.1.1.2:8/10.1.1.2:7,10.1.1.2:10/10.1.1.2:9";
    // The list holds this terminal and terminal 7, but only terminal 7's audio is received.
    QTest::newRow("4005 terminal list receives the others' audio")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               const ICALLSERVER::TermEntry list[] = {{o, "me", false, true, false},
                                                      {7, "u7:Seven:p", false, true, false}};
               s.OnRspConfTermList(true, kConf, o, o, 0, 0, list, 2, "");
           })
        << "recv"
        << "7/0";
    QTest::newRow("4007 terminal joins: its audio is received")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, false, false);
           })
        << "recv"
        << "7/0";
    // Terminal 7 joins and leaves in one delivery, so its stream is set up and then removed.
    QTest::newRow("4008 terminal leaves: its streams go")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, false, false);
               s.OnIndTerLeaveConf(kConf, o, "bye", 7);
           })
        << "recv"
        << "";
    QTest::newRow("4008 own leave removes no stream")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               s.OnIndNewTerJoinConf(kConf, o, "u7:S:p", 7, false, false);
               s.OnIndTerLeaveConf(kConf, o, "gone", o);
           })
        << "recv"
        << "7/0";
    QTest::newRow("4006 share granted starts the share send")
        << int(kInConf) << QByteArray()
        << Notice([](Sink& s, int o) { s.OnRspSendAssistantVideo(true, kConf, o, ""); })
        << "shareSend"
        << "%o,0,1,1";
    // With both screen settings the share is sent on three channels and the last value becomes 0.
    QTest::newRow("4006 share send with three channels for a screen device")
        << int(kInConf)
        << QByteArray("[debug]\nthree_screen_channel_enable=1\nscreen_dev_support=1\n")
        << Notice([](Sink& s, int o) { s.OnRspSendAssistantVideo(true, kConf, o, ""); })
        << "shareSend"
        << "%o,0,3,0";
    QTest::newRow("4006 share refused")
        << int(kInConf) << QByteArray()
        << Notice([](Sink& s, int o) { s.OnRspSendAssistantVideo(false, kConf, o, "no"); })
        << "shareSend"
        << "0,0,0,0";
    QTest::newRow("4021 send level 1")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int) { s.OnCmdStartSendVideo(1); })
        << "sendVideo"
        << "1,0,0";
    QTest::newRow("4021 send level 3")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int) { s.OnCmdStartSendVideo(3); })
        << "sendVideo"
        << "1,1,1";
    // Level 2 is set first, then 7 is out of range and turns every value to 0 rather than keeping
    // level 2's.
    QTest::newRow("4021 a level out of range is 0")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int) {
               s.OnCmdStartSendVideo(2);
               s.OnCmdStartSendVideo(7);
           })
        << "sendVideo"
        << "0,0,0";
    QTest::newRow("4025 P2P start")
        << int(kInConf) << QByteArray()
        << Notice([](Sink& s, int o) { s.OnCmdTerStartP2P(kConf, o, 7); }) << "p2p"
        << "1";
    QTest::newRow("4026 P2P stop") << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
        s.OnCmdTerStartP2P(kConf, o, 7);
        s.OnCmdTerStopP2P(kConf, o, 7);
    }) << "p2p"
                                   << "0";
    // The idle engine is in no conference, so the start leaves P2P off.
    QTest::newRow("4025 P2P start outside a conference")
        << int(kIdle) << QByteArray()
        << Notice([](Sink& s, int o) { s.OnCmdTerStartP2P(kConf, o, 7); }) << "p2p"
        << "0";
    // Muting all after unmuting all leaves the audio stopped; the next row does the reverse and
    // ends with audio sent.
    QTest::newRow("4032 mute all stops the audio")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               s.OnIndTerMuteAll(kConf, o, false);
               s.OnIndTerMuteAll(kConf, o, true);
           })
        << "sendAudio"
        << "0";
    QTest::newRow("4032 unmute all sends the audio again")
        << int(kInConf) << QByteArray() << Notice([](Sink& s, int o) {
               s.OnIndTerMuteAll(kConf, o, true);
               s.OnIndTerMuteAll(kConf, o, false);
           })
        << "sendAudio"
        << "1";
}

void tst_SessEventProcesser::noticeDrivesTheMediaCore()
{
    QFETCH(int, state);
    QFETCH(QByteArray, ini);
    QFETCH(Notice, notice);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    // The ini is written before reach, so the engine reads it at start; init removed the one a
    // previous row wrote.
    if (!ini.isEmpty()) {
        QFile file(m_dir.filePath("vokengine.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
    }
    QVERIFY(reach(state));
    QVERIFY(drainWorker());
    const int own = VokEngineCore::instance().ownTermId;

    QVERIFY(deliver(notice, own));
    QVERIFY(drainWorker());
    QCOMPARE(MediaView::describe(part),
             QString(expected).replace(QStringLiteral("%o"), QString::number(own)));
}

void tst_SessEventProcesser::peerP2PAddressesAreBounded_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("passedOn");
    // Zero addresses and nine, one more than the array holds, are not passed on; one to eight are.
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("eight, the array's size") << 8 << true;
    QTest::newRow("nine, more than the array") << 9 << false;
}

void tst_SessEventProcesser::peerP2PAddressesAreBounded()
{
    QFETCH(int, count);
    QFETCH(bool, passedOn);
    QVERIFY(reach(kInConf));
    const int own = VokEngineCore::instance().ownTermId;
    QVERIFY(CallServerHarness::inject([own, count](Sink& sink) {
        std::vector<ICALLSERVER::NetAddr> locals;
        for (int i = 0; i < count; ++i)
            locals.push_back({0x0a000001 + i, static_cast<uint16_t>(4000 + i)});
        sink.OnIndP2PInfoToTer(kConf, own, 7, 3, {0x01020304, 999}, locals.data(), count);
    }));
    QVERIFY(drainWorker());
    // The peer is recorded as 7 whether or not its addresses are passed on.
    QCOMPARE(VokEngineCore::instance().p2pPeer.load(), 7);
    const MediaP2pAddress peer = MedaloHarness::state().peerAddress;
    // When they are not passed on, the media core's peer address stays zeroed.
    QCOMPARE(peer.natType, passedOn ? 3 : 0);
    QCOMPARE(peer.count, passedOn ? count : 0);
    if (passedOn) {
        QCOMPARE(peer.mapped.ip, 0x01020304);
        // The last local address checks that all count entries were copied in order.
        QCOMPARE(peer.locals[count - 1].ip, 0x0a000001 + count - 1);
        QCOMPARE(int(peer.locals[count - 1].port), 4000 + count - 1);
    }
}

void tst_SessEventProcesser::localP2PAddressIsSentOnceAfterEachChange_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one local address") << 1;
    QTest::newRow("eight local addresses") << 8;
}

void tst_SessEventProcesser::localP2PAddressIsSentOnceAfterEachChange()
{
    QFETCH(int, count);
    // The manual clock starts at 3000000, so only the advances below move it.
    tsk_time_use_manual_clock(3000000);
    MediaP2pAddress local{};
    local.natType = 2;
    local.mapped = {0x05060708, 7000};
    local.count = count;
    for (int i = 0; i < count; ++i)
        local.locals[i] = {0x0b000001 + i, static_cast<uint16_t>(5000 + i)};
    // The media core will report this local address once the engine asks for it.
    MedaloHarness::setLocalP2pAddress(local);
    QVERIFY(reach(kInConf));
    const int own = VokEngineCore::instance().ownTermId;
    QVERIFY(deliver([](Sink& s, int o) { s.OnCmdTerStartP2P(kConf, o, 7); }, own));
    QVERIFY(drainWorker());
    tsk_time_advance_ms(1000); // the next pass polls the address
    CallServerHarness::Request sent;
    QVERIFY(CallServerHarness::waitForRequest(Op::IndP2PInfoToMC, 1, 5000, &sent));
    // The request carries this terminal's id, peer 7, the NAT type, the mapped address and port,
    // the count, then an address and port for each local address.
    std::vector<long long> want = {own, 7, 2, 0x05060708, 7000, count};
    for (int i = 0; i < count; ++i) {
        want.push_back(0x0b000001 + i);
        want.push_back(5000 + i);
    }
    QCOMPARE(sent.ints, want);

    tsk_time_advance_ms(1000); // polled again, unchanged: not sent again
    // The term-list request gives a later request to wait for, so the count below is read once the
    // engine has run past the second poll.
    QCOMPARE(VokEngine_ReqConfTermList(), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqConfTermList));
    QVERIFY(drainWorker());
    QCOMPARE(CallServerHarness::requestCount(Op::IndP2PInfoToMC), 1);

    // Changing only the mapped port is enough for the address to be sent a second time.
    local.mapped.port = 7001;
    MedaloHarness::setLocalP2pAddress(local);
    tsk_time_advance_ms(1000);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndP2PInfoToMC, 2, 5000, &sent));
    // Index 4 is the mapped port in the order shown above.
    QCOMPARE(sent.ints.at(4), 7001LL);
}

void tst_SessEventProcesser::unregisteredObjectHearsNothing()
{
    QVERIFY(reach(kInConf));
    // What reaching the conference queued is heard before the count starts.
    QVERIFY(drainWorker());
    // After registering and then unregistering, the object must hear nothing.
    VokEngine_RegisterCallBack(EngineRecorder::object());
    QCOMPARE(VokEngine_UnRegisterCallBack(), 0);
    EngineRecorder::reset();
    QVERIFY(deliver([](Sink& s, int o) { s.OnIndChairTransfer(kConf, o, 7); },
                    VokEngineCore::instance().ownTermId));
    QVERIFY(drainWorker());
    // Only the table's slot 13 is heard, not the object's copy at kObjectSlot + 13.
    QCOMPARE(EngineRecorder::calls().size(), 1);
    QVERIFY(EngineRecorder::calls().front().startsWith(QStringLiteral("13:")));
}

void tst_SessEventProcesser::noticeWaitingAtTheExitIsDropped_data()
{
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("expected"); // the calls after the exit's, %o for own id

    QTest::newRow("4015 share starts")
        << Notice([](Sink& s, int o) { s.OnIndAssistVideoOn(kConf, o, 7); }) << "";
    QTest::newRow("4016 share stops")
        << Notice([](Sink& s, int o) { s.OnIndAssistVideoOff(kConf, o, 7); }) << "";
    QTest::newRow("4011 chair passes")
        << Notice([](Sink& s, int o) { s.OnIndChairTransfer(kConf, o, 7); }) << "";
    QTest::newRow("4009 hand up") << Notice([](Sink& s, int o) {
        s.OnIndNotifyTerHandUp(kConf, o, 7, true);
    }) << "";
    // The stack's end belongs to no conference, so it is still reported after the exit.
    QTest::newRow("4002 the stack's notice is no conference's")
        << Notice([](Sink& s, int) { s.OnFiniStack(7); }) << "25:2";
    // A notice for another conference id is passed on.
    QTest::newRow("4015 another conference's share")
        << Notice([](Sink& s, int o) { s.OnIndAssistVideoOn(kConf + 1, o, 7); }) << "6:%o,7";
}

// A notice of the conference that still waits when the conference is left is of no
// conference once handled: it is not handed on.
void tst_SessEventProcesser::noticeWaitingAtTheExitIsDropped()
{
    QFETCH(Notice, notice);
    QFETCH(QString, expected);
    QVERIFY(inConferenceWithSeven());
    VokEngineCore& core = VokEngineCore::instance();
    const int own = core.ownTermId;

    {
        EngineLock worker(core); // the notice waits in the queue when the exit is handled
        QVERIFY(deliver(notice, own));
        QVERIFY(CallServerHarness::waitIdle());
        // The exit is requested while the notice still waits, so the worker handles the exit
        // first.
        QCOMPARE(VokEngine_ExitConf(kConf, own, "bye"), 0);
    }
    QVERIFY(drainWorker());

    QStringList calls = EngineRecorder::calls();
    // The first call must be slot 3, from the exit; what remains is compared with the row's
    // expected calls.
    QVERIFY2(!calls.isEmpty() && calls.takeFirst().startsWith(QStringLiteral("3:")),
             qPrintable(EngineRecorder::calls().join(QLatin1Char(';'))));
    QCOMPARE(calls.join(QLatin1Char(';')),
             QString(expected).replace(QStringLiteral("%o"), QString::number(own)));
}

QTEST_GUILESS_MAIN(tst_SessEventProcesser)
#include "tst_SessEventProcesser.moc"
