// The whole conference road through Vok::VokSdk, the engine and the call-signalling and
// media stand-ins. Every signal is received over a queued connection by an object of the
// GUI thread, as the meeting service SDK receives them.
#include "CallServerHarness.h"
#include "LogCapture.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"
#include "VokSdk.h"
#include "VokSdkUnderlie.h"
#include "tsk_time.h"

#include <QThread>
#include <QtTest>

#include <mutex>

using Vok::VokSdk;
using Op = CallServerHarness::Op;

namespace {

const quint64 kConf = 8800123;

// Turns every facade signal into one line, received on the GUI thread.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // Every connection is queued, so each lambda runs only when the GUI thread's event loop gets
    // to it, inside a QTRY wait or a sendPostedEvents call. The order of events is therefore the
    // order in which the facade emitted them, and add() is reached only on the recorder's thread
    // unless something goes wrong.
    explicit Recorder(VokSdk* sdk)
    {
        const auto q = Qt::QueuedConnection;
        connect(
            sdk, &VokSdk::signal_openConferenceSuccessed, this, [this] { add("open"); }, q);
        connect(
            sdk, &VokSdk::signal_conferenceError, this,
            [this](const VokSdk::eError& e) { add(QStringLiteral("error:%1").arg(e)); }, q);
        // The ids are joined in list order, so a list holding terminals 3 and 7 is recorded as
        // "list:3,7".
        connect(
            sdk, &VokSdk::signal_terminalListChanged, this,
            [this](const QList<Vok::VokSdkTerminalInfo>& list) {
                QStringList ids;
                for (const auto& t : list)
                    ids << QString::number(t.termId());
                add("list:" + ids.join(','));
            },
            q);
        connect(
            sdk, &VokSdk::signal_terminalJoin, this,
            [this](const Vok::VokSdkTerminalInfo& t) {
                // The multi-argument arg fills %2 to %4 in one pass; the flags add "M" for the
                // master and "C" for the current terminal. For example, the own terminal in the
                // first test is recorded as "join:3::Me::2:MC", with an empty uId and pic, nick
                // name "Me", mute state 2, master and current.
                add(QStringLiteral("join:%1:%2:%3:%4:%5:%6%7")
                        .arg(t.termId())
                        .arg(t.uId(), t.nickName(), t.pic())
                        .arg(t.muteState())
                        .arg(t.isMaster() ? "M" : "")
                        .arg(t.isCurrentTerminal() ? "C" : ""));
            },
            q);
        connect(
            sdk, &VokSdk::signal_terminalLeave, this,
            [this](const Vok::VokSdkTerminalInfo& t) {
                add(QStringLiteral("leave:%1").arg(t.termId()));
            },
            q);
        connect(
            sdk, &VokSdk::signal_terminalStateChanged, this,
            [this](int id, VokSdk::eTerminalState s, const QVariant& v) {
                // The state is written as its enum number and the value through
                // QVariant::toString, so setHandup(true) on terminal 3 is recorded as
                // "state:3,3,true".
                add(QStringLiteral("state:%1,%2,%3").arg(id).arg(s).arg(v.toString()));
            },
            q);
        connect(
            sdk, &VokSdk::signal_exitConferenceSuccessed, this, [this] { add("exit"); }, q);
        connect(
            sdk, &VokSdk::signal_projectingStateChanged, this,
            [this](VokSdk::eProjectingState now, VokSdk::eProjectingState before) {
                // Both states are written as numbers, new state first. A start of projection from
                // the idle state is recorded as "projecting:1,0".
                add(QStringLiteral("projecting:%1,%2").arg(now).arg(before));
            },
            q);
        connect(
            sdk, &VokSdk::signal_joinOnOtherTerminal, this, [this] { add("joinOther"); }, q);
        connect(
            sdk, &VokSdk::signal_projectorIdChanged, this,
            [this](int n, int o) { add(QStringLiteral("projector:%1,%2").arg(n).arg(o)); }, q);
        connect(
            sdk, &VokSdk::signal_currentTerminalIdChanged, this,
            [this](int n, int o) { add(QStringLiteral("current:%1,%2").arg(n).arg(o)); }, q);
        connect(
            sdk, &VokSdk::signal_masterIdChanged, this,
            [this](int n, int o) { add(QStringLiteral("master:%1,%2").arg(n).arg(o)); }, q);
        connect(
            sdk, &VokSdk::signal_speakerIdChanged, this,
            [this](int n, int o) { add(QStringLiteral("speaker:%1,%2").arg(n).arg(o)); }, q);
        connect(
            sdk, &VokSdk::signal_shareApplyRecieved, this,
            [this](int id) { add(QStringLiteral("apply:%1").arg(id)); }, q);
        connect(
            sdk, &VokSdk::signal_applyShareReply, this,
            [this](bool ok, const QString& r) {
                // The bool is written as 1 or 0, and an empty reason leaves the line ending in a
                // comma: "applyReply:1,".
                add(QStringLiteral("applyReply:%1,%2").arg(ok).arg(r));
            },
            q);
        connect(
            sdk, &VokSdk::signal_sharingFinished, this, [this] { add("finished"); }, q);
        connect(
            sdk, &VokSdk::signal_screenDrawLabel, this,
            [this](const Vok::VokSdkMarkInfo& m) {
                // Only nine of the mark's fields are recorded. In the first test the colour is
                // injected as 0x00ff00 and is written in decimal as 65280.
                add(QStringLiteral("mark:%1,%2,%3,%4,%5,%6,%7,%8,%9")
                        .arg(m.labelterId())
                        .arg(m.operateType())
                        .arg(m.lableType())
                        .arg(m.lableColor())
                        .arg(m.leftupPoints_x())
                        .arg(m.rightdownPoints_y())
                        .arg(m.resolution_x())
                        .arg(m.resolution_y())
                        .arg(m.lineType()));
            },
            q);
        connect(
            sdk, &VokSdk::signal_shareStyleChanged, this,
            [this](bool paused) { add(QStringLiteral("style:%1").arg(paused)); }, q);
        // Lists are joined with '|'. An empty list still yields a line, "captureDevices:", which
        // the microphone test waits for.
        connect(
            sdk, &VokSdk::signal_audioCaptureDevicesChanged, this,
            [this](const QStringList& l) { add("captureDevices:" + l.join('|')); }, q);
        connect(
            sdk, &VokSdk::signal_currentAudioCaptureDeviceChanged, this,
            [this](const QString& d) { add("captureDevice:" + d); }, q);
        connect(
            sdk, &VokSdk::signal_audioOutputDevicesChanged, this,
            [this](const QStringList& l) { add("outputDevices:" + l.join('|')); }, q);
        connect(
            sdk, &VokSdk::signal_currentAudioOutputDeviceChanged, this,
            [this](const QString& d) { add("outputDevice:" + d); }, q);
    }

    // Read by the EVENTS, WAIT_EVENT and BEFORE macros. Tests may clear it to ignore everything
    // received before a point.
    QStringList events;
    // Set if any slot ran on a thread other than the recorder's. cleanup() fails the test when it
    // is true.
    bool offGuiThread = false;

signals:
    // Emitted once per added line, so a spy on it counts exactly the lines in events.
    void recorded(const QString& line);

private:
    void add(const QString& line)
    {
        if (QThread::currentThread() != thread())
            offGuiThread = true;
        events.append(line);
        emit recorded(line);
    }
};

// Receives frames on the media thread.
class FrameSink : public VokSdk::CallBack
{
public:
    // Runs on the media thread while the test thread polls count() and lastFrame(), so every
    // access goes through the mutex. Only the first Y, the first U and the last V sample are
    // recorded. The V index uses chroma rounded up: a 5x3 frame has 3*2 = 6 chroma samples, so the
    // last index is 5.
    void onShareDataRecieved(int flag, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        ++calls;
        last = QStringLiteral("%1:%2x%3:%4,%5,%6")
                   .arg(flag)
                   .arg(width)
                   .arg(height)
                   .arg(y[0])
                   .arg(u[0])
                   .arg(v[size_t((width + 1) / 2) * size_t((height + 1) / 2) - 1]);
    }
    int count()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    QString lastFrame()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return last;
    }

    // Guards calls and last between the media thread and the test thread.
    std::mutex mutex;
    // Never reset, because this one sink serves the whole test case; tests compare against a count
    // taken earlier.
    int calls = 0;
    QString last;
};

// Builds one contiguous I420 buffer: the Y plane, then U, then V, with chroma dimensions rounded
// up. A 5x3 frame takes 15 + 6 + 6 = 27 bytes.
std::vector<unsigned char> i420(int width, int height, unsigned char y, unsigned char u,
                                unsigned char v)
{
    const size_t luma = size_t(width) * size_t(height);
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    std::vector<unsigned char> data(luma, y);
    data.insert(data.end(), chroma, u);
    data.insert(data.end(), chroma, v);
    return data;
}

// The requests of one kind, each as "int,int,...|text|text".
QStringList requests(Op op)
{
    QStringList lines;
    for (const auto& r : CallServerHarness::journal()) {
        // Only requests of the given op are kept, in journal order, so comparisons also check the
        // order in which they were sent.
        if (r.op != op)
            continue;
        QStringList parts;
        for (long long i : r.ints)
            parts << QString::number(i);
        QString line = parts.join(',');
        // Each text is appended after a '|'. A join request with ints 0 and 0 and texts "pw", "Me"
        // and "42" becomes "0,0|pw|Me|42".
        for (const auto& t : r.texts)
            line += '|' + QString::fromStdString(t);
        lines << line;
    }
    return lines;
}

// Returns once the engine worker has handled every notice the stand-in delivered so far.
bool drainEngine()
{
    if (!CallServerHarness::waitIdle())
        return false;
    VokEngineCore& core = VokEngineCore::instance();
    // qWaitFor uses its default timeout here. A false result makes the caller's QVERIFY fail
    // instead of hanging.
    if (!QTest::qWaitFor([&core] { return core.scmQueue().isEmpty(); }))
        return false;
    EngineLock pass(core); // the pass that took the last notice has finished
    return true;
}

} // namespace

// Used as the failure message, so a failing check prints every recorded line, one per line.
#define EVENTS qPrintable(m_recorder->events.join(QLatin1Char('\n')))
// QTRY_VERIFY2 keeps processing events while it retries, which is what lets the queued Recorder
// slots run at all.
#define WAIT_EVENT(line) QTRY_VERIFY2(m_recorder->events.contains(line), EVENTS)
// a is received before b.
#define BEFORE(a, b)                                                                               \
    QVERIFY2(m_recorder->events.indexOf(a) >= 0                                                    \
                 && m_recorder->events.indexOf(a) < m_recorder->events.indexOf(b),                 \
             EVENTS)
// Joins a conference that the stand-ins accept; this terminal gets id 3.
#define OPEN_MEETING()                                                                             \
    do {                                                                                           \
        QVERIFY(m_sdk->openConference(42, QStringLiteral("Me"), conference(),                      \
                                      VokSdk::eJoinConference));                                   \
        WAIT_EVENT("current:3,0");                                                                 \
    } while (false)

class tst_VokSdkMeeting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeMeetingRoad();
    void joinRefused_data();
    void joinRefused();
    void terminalListNeverAnsweredEndsTheOpening();
    void openWithoutRelayAddressFails();
    void joinWhileAnotherProjects();
    void remotePauseAndResume();
    void stopSharingWhileAnotherProjects();
    void chairEnd_data();
    void chairEnd();
    void joinedTwiceLeaves();
    void muteAllSparesOwnMicrophone();
    void microphoneLostAndBackReportedOnce();
    void framesOnlyFromTheProjector();
    void storedOutputDeviceIsNotSetAgain();
    void rawVideoWhileNobodyProjectsIsDropped();
    void shareNoticeAfterTheExitLeavesTheNextConferenceAlone();

private:
    Vok::VokSdkConferenceInfo conference() const;

    // The singleton's pointer is shared by every test; it is set once in initTestCase.
    VokSdk* m_sdk = nullptr;
    Recorder* m_recorder = nullptr;
    // A member for the whole run because it is registered as the SDK callback once, not per test.
    FrameSink m_frames;
};

void tst_VokSdkMeeting::initTestCase()
{
    // The same facade object serves every test, so cleanup() must leave it out of any conference.
    m_sdk = VokSdk::instance();
    // The poll is driven by the tests themselves.
    Vok::VokSdkUnderlie::instance()->setDevicePollInterval(0);
    // Set once; frames from every test reach this same sink.
    m_sdk->setCallBack(&m_frames);
}

void tst_VokSdkMeeting::init()
{
    CallServerHarness::reset();
    MedaloHarness::reset();
    // OPEN_MEETING waits for "current:3,0", so every test relies on this terminal being given id
    // 3.
    CallServerHarness::setNextTerminalId(3);
    // A fresh recorder per test starts with an empty event list and its own connections to the
    // facade.
    m_recorder = new Recorder(m_sdk);
}

void tst_VokSdkMeeting::cleanup()
{
    // A test that ended inside a conference leaves it here. Waiting for "exit" makes the next test
    // start with currentTerminalId() at 0.
    if (m_sdk->currentTerminalId() != 0) {
        m_sdk->leaveConference();
        QTRY_VERIFY2(m_recorder->events.contains("exit"), EVENTS);
    }
    CallServerHarness::waitIdle();
    MedaloHarness::waitIdle();
    // Undoes a manual clock set with tsk_time_use_manual_clock, also when that test failed before
    // undoing it itself.
    tsk_time_set_clock(nullptr, nullptr);
    // Fails the current test if any facade signal reached the recorder off its thread.
    QVERIFY(!m_recorder->offGuiThread);
    // Deleting the recorder drops its connections, so the next test's recorder is the only one
    // receiving.
    delete m_recorder;
    m_recorder = nullptr;
}

Vok::VokSdkConferenceInfo tst_VokSdkMeeting::conference() const
{
    Vok::VokSdkConferenceInfo info;
    info.setRelayAddr({QStringLiteral("10.0.0.1:5000")});
    info.setRelayServer({QStringLiteral("relay-a"), QStringLiteral("relay-b")});
    info.setConferenceId(kConf);
    // The password shows up as the first text of the join request, "0,0|pw|Me|42".
    info.setConferencePwd(QStringLiteral("pw"));
    // The shift binds tighter than the |, so 0x0A000001 fills the upper 32 bits and 5060 the lower
    // bits.
    info.setPandPort(0x0A000001ULL << 32 | 5060);
    return info;
}

void tst_VokSdkMeeting::wholeMeetingRoad()
{
    // Compared with the event count at the end: every added line was also emitted as recorded.
    QSignalSpy recorded(m_recorder, &Recorder::recorded);
    // The text "u7:Remote:pic7" comes back as uId, nick name and pic in the join line
    // "join:7:u7:Remote:pic7:1:".
    CallServerHarness::addTerminal({7, "u7:Remote:pic7", true, true, false, false});

    // Start: relay servers joined by "/", media controller, join, terminal list.
    QVERIFY(
        m_sdk->openConference(42, QStringLiteral("Me"), conference(), VokSdk::eStartConference));
    QCOMPARE(QString::fromStdString(MedaloHarness::state().relayServer),
             QStringLiteral("relay-a/relay-b"));
    // "master:3,0" comes last in the opening, as the BEFORE chain below checks. Once it has
    // arrived, the earlier lines have been received too.
    WAIT_EVENT("master:3,0");
    QStringList joins = requests(Op::ReqJoinConf);
    // 42, the first argument of openConference, is sent as the last text and not among the ints.
    QCOMPARE(joins, QStringList{"0,0|pw|Me|42"});
    // BEFORE also fails when either line is missing, because indexOf then returns -1.
    BEFORE("open", "join:3::Me::2:MC");
    BEFORE("join:3::Me::2:MC", "join:7:u7:Remote:pic7:1:");
    BEFORE("join:7:u7:Remote:pic7:1:", "list:3,7");
    BEFORE("list:3,7", "current:3,0");
    BEFORE("current:3,0", "master:3,0");
    QCOMPARE(m_sdk->conferenceId(), kConf);
    QCOMPARE(m_sdk->masterId(), 3);

    // The device check after the list picks an output device and reports both lists.
    WAIT_EVENT("outputDevices:Stand-in Speaker");
    WAIT_EVENT("captureDevices:Stand-in Microphone");
    WAIT_EVENT("outputDevice:Stand-in Speaker");
    // The device check picks the output device exactly once, even though the lists may be reported
    // again.
    QCOMPARE(m_recorder->events.count("outputDevice:Stand-in Speaker"), 1);
    QCOMPARE(QString::fromStdString(MedaloHarness::state().outputDevice),
             QStringLiteral("Stand-in Speaker"));

    // Terminal states.
    QVERIFY(m_sdk->setHandup(true));
    WAIT_EVENT("state:3,3,true");
    QVERIFY(m_sdk->setCameraOn(true));
    WAIT_EVENT("state:3,2,true");
    QVERIFY(m_sdk->setTerminalMute(7, false));
    // Unmuting terminal 7 is reported as state 0 with value 2, the same mute value the join lines
    // carry for the own terminal.
    WAIT_EVENT("state:7,0,2");
    QVERIFY(MedaloHarness::injectActiveVoice({{7, 55}}));
    WAIT_EVENT("speaker:7,0");
    // The voice level 55 reaches terminal 7's state before the speaker changes to 7.
    BEFORE("state:7,1,55", "speaker:7,0");
    WAIT_EVENT("state:3,1,0");

    // Own projection: granted by this chair, paused, resumed, frames in, stopped.
    QVERIFY(m_sdk->applySharing(0x1234));
    WAIT_EVENT("applyReply:1,");
    BEFORE("projector:3,0", "applyReply:1,");
    BEFORE("state:3,6,true", "projector:3,0");
    WAIT_EVENT("projecting:1,0");
    QVERIFY(m_sdk->isSelfSharing());
    // 16x8 pixels at 4 bytes each is 512 bytes in a single plane; the other two planes are null
    // with length 0.
    std::vector<char> argb(16 * 8 * 4, 0x5a);
    char* planes[3] = {argb.data(), nullptr, nullptr};
    int lengths[3] = {int(argb.size()), 0, 0};
    QCOMPARE(
        m_sdk->setVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 16, 8, planes, lengths),
        0);
    QCOMPARE(MedaloHarness::state().rawFrameCount, 1);
    QVERIFY(m_sdk->pauseShare());
    WAIT_EVENT("projecting:2,1");
    QCOMPARE(m_sdk->projectingState(), VokSdk::eProjectingPaused);
    QVERIFY(m_sdk->restoreShare());
    WAIT_EVENT("projecting:1,2");
    // The second restore sends a running status but emits nothing. The third status request below
    // and the single "projecting:1,2" both come from it.
    QVERIFY(m_sdk->restoreShare()); // already projecting: accepted, nothing to report
    QVERIFY(CallServerHarness::waitForRequest(Op::IndRunningStatus, 3));
    // Value 4 is the pause and 3 the resume. The same two values drive remotePauseAndResume from
    // the other side.
    QCOMPARE(requests(Op::IndRunningStatus), (QStringList{"3,1,4|a", "3,1,3|a", "3,1,3|a"}));
    QVERIFY(m_sdk->stopSharing());
    WAIT_EVENT("projecting:0,1");
    // The projector is cleared before the projecting state drops to 0.
    BEFORE("projector:0,3", "projecting:0,1");
    QCOMPARE(m_recorder->events.count("projecting:1,2"), 1);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoRelease));

    // A mark from the remote terminal.
    CallServerHarness::inject([](ICALLSERVER::ICallServerInfoSink& sink) {
        // Of these arguments, only 7, 1, 2, the colour, 11, 41, 1280, 720 and the line type 1
        // appear in the recorded mark line.
        sink.OnIndSendAssistVideolabel(kConf, 3, 7, 1, 2, 3, 0x00ff00, 1, 11, 21, 31, 41, 1280,
                                       720);
    });
    WAIT_EVENT("mark:7,1,2,65280,11,41,1280,720,1");

    // The remote terminal asks to project; this chair agrees; its screen arrives.
    CallServerHarness::remoteShareRequest(7);
    WAIT_EVENT("apply:7");
    QVERIFY(m_sdk->replySharingApply(true, QStringLiteral("ok")));
    WAIT_EVENT("projector:7,0");
    WAIT_EVENT("projecting:1,0");
    QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy));
    // The reply carries this terminal's id, the requester, 1 for agreed, and the reason text.
    QCOMPARE(requests(Op::RspAssistVideoProxy), QStringList{"3,7,1|ok"});
    QTRY_VERIFY(!MedaloHarness::state().shareReceive.empty());
    QCOMPARE(MedaloHarness::state().shareReceive.front(), 7);
    // Sender 7, flag 4, a 5x3 frame. The sink's string checks the first Y, the first U and the
    // last V sample.
    QVERIFY(MedaloHarness::injectFrame(7, 4, 5, 3, i420(5, 3, 10, 20, 30)));
    QTRY_COMPARE(m_frames.lastFrame(), QStringLiteral("4:5x3:10,20,30"));

    // It stops; then it leaves.
    CallServerHarness::remoteShareStop(7);
    WAIT_EVENT("projector:0,7");
    // The end of sharing is announced before the projector id goes back to 0.
    BEFORE("finished", "projector:0,7");
    QVERIFY(!m_sdk->isSharing());
    CallServerHarness::removeTerminal(7, "bye");
    WAIT_EVENT("leave:7");

    // Leave: the media controller is released and the state emptied.
    QVERIFY(m_sdk->leaveConference());
    WAIT_EVENT("exit");
    BEFORE("projecting:0,0", "exit");
    // The exit request carries this terminal's id 3 and the text "default".
    QCOMPARE(requests(Op::ReqExitConf), QStringList{"3|default"});
    // FiniStack shows the media controller was released by the leave.
    QVERIFY(CallServerHarness::waitForRequest(Op::FiniStack));
    QCOMPARE(m_sdk->currentTerminalId(), 0);
    QCOMPARE(m_sdk->masterId(), 0);
    QVERIFY(!m_recorder->events.join(' ').contains("error:"));
    // One recorded emission for each line: no line was added without the signal, and none twice.
    QCOMPARE(recorded.count(), m_recorder->events.size());
}

void tst_VokSdkMeeting::joinRefused_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("error");
    QTest::newRow("chair first") << "chair first"
                                 << "error:6";
    QTest::newRow("any other reason") << "conference is full"
                                      << "error:3";
}

void tst_VokSdkMeeting::joinRefused()
{
    QFETCH(QString, reason);
    QFETCH(QString, error);
    // The join request is answered with a failure carrying the row's reason text.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Fail, 0,
                              reason.toStdString());
    QVERIFY(m_sdk->openConference(42, QStringLiteral("Me"), conference(), VokSdk::eJoinConference));
    WAIT_EVENT(error);
    QVERIFY(CallServerHarness::waitForRequest(Op::FiniStack));
    // A refused join never reports the opening as successful.
    QVERIFY(!m_recorder->events.contains("open"));
    // The media controller was released: the next open works.
    CallServerHarness::script(Op::ReqJoinConf, CallServerHarness::Reply::Default);
    OPEN_MEETING();
}

void tst_VokSdkMeeting::terminalListNeverAnsweredEndsTheOpening()
{
    // The engine's time now moves only when the test advances it, so the 30000 ms step below sets
    // off the timeout on demand.
    tsk_time_use_manual_clock(900000);
    // The terminal-list request is never answered, so the opening can only end through the
    // timeout.
    CallServerHarness::script(Op::ReqConfTermList, CallServerHarness::Reply::Drop);
    QVERIFY(m_sdk->openConference(42, QStringLiteral("Me"), conference(), VokSdk::eJoinConference));
    WAIT_EVENT("open");
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqConfTermList));
    tsk_time_advance_ms(30000);
    WAIT_EVENT("exit");
    BEFORE("error:3", "exit");
    // The leave carries the id the conference gave this terminal.
    QCOMPARE(requests(Op::ReqExitConf), QStringList{"3|default"});
    QVERIFY(CallServerHarness::waitForRequest(Op::FiniStack));
    QCOMPARE(m_sdk->currentTerminalId(), 0);
    // The clock is put back before the second opening, which then runs on normal time.
    tsk_time_set_clock(nullptr, nullptr);

    // The next opening works.
    CallServerHarness::script(Op::ReqConfTermList, CallServerHarness::Reply::Default);
    // The second opening must again be given id 3, which OPEN_MEETING waits for.
    CallServerHarness::setNextTerminalId(3);
    OPEN_MEETING();
}

void tst_VokSdkMeeting::openWithoutRelayAddressFails()
{
    Vok::VokSdkConferenceInfo info = conference();
    info.setRelayAddr({});
    // An empty relay address is refused at once: the call returns false and error 3 is reported.
    QVERIFY(!m_sdk->openConference(42, QStringLiteral("Me"), info, VokSdk::eJoinConference));
    WAIT_EVENT("error:3");
    // A flag cast from 5 is refused as well.
    QVERIFY(!m_sdk->openConference(42, QStringLiteral("Me"), conference(),
                                   VokSdk::eStartConferenceFlag(5)));
    // Neither refused call reached the stack: no InitStack request was sent.
    QCOMPARE(CallServerHarness::requestCount(Op::InitStack), 0);
}

void tst_VokSdkMeeting::joinWhileAnotherProjects()
{
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    // Terminal 7 is chair and projecting before this terminal joins, so the opening itself has to
    // report both.
    CallServerHarness::setChair(7);
    CallServerHarness::remoteShareStart(7);
    OPEN_MEETING();
    WAIT_EVENT("projecting:1,0");
    BEFORE("projector:7,0", "projecting:1,0");
    // The master becomes known before the projector, and the projector before the projecting
    // state.
    BEFORE("master:7,0", "projector:7,0");
    QTRY_VERIFY(!MedaloHarness::state().shareReceive.empty());
    QCOMPARE(MedaloHarness::state().shareReceive.front(), 7);
    QCOMPARE(m_sdk->projectorId(), 7);
    // This terminal is no chair and joined as a bare nick name.
    QVERIFY(m_recorder->events.contains("join:7::Remote::2:M"));
}

void tst_VokSdkMeeting::remotePauseAndResume()
{
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    CallServerHarness::remoteShareStart(7);
    OPEN_MEETING();
    WAIT_EVENT("projecting:1,0");
    // Injects a status from terminal 7 to this terminal 3 with the given value. Here 4 pauses the
    // remote share and 3 resumes it.
    auto status = [](int value) {
        CallServerHarness::inject([value](ICALLSERVER::ICallServerInfoSink& sink) {
            sink.OnIndTermStatusToTerm(kConf, 3, 7, 1, value, "a");
        });
    };
    status(4);
    WAIT_EVENT("style:1");
    BEFORE("projecting:2,1", "style:1");
    // A second pause still emits the style signal, but the projecting state does not change again.
    status(4); // already paused: only the style again
    QTRY_COMPARE(m_recorder->events.count("style:1"), 2);
    QCOMPARE(m_recorder->events.count("projecting:2,1"), 1);
    status(3);
    WAIT_EVENT("style:0");
    BEFORE("projecting:1,2", "style:0");
    QCOMPARE(m_sdk->projectingState(), VokSdk::eProjecting);
}

void tst_VokSdkMeeting::stopSharingWhileAnotherProjects()
{
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    CallServerHarness::remoteShareStart(7);
    OPEN_MEETING();
    WAIT_EVENT("projecting:1,0");
    // The receive starts on the engine thread after the signal: "nothing received" holds
    // before it too, so wait for the start before stopping.
    QVERIFY(MedaloHarness::waitFor(
        [](const MedaloHarness::State& s) { return s.shareReceive == std::vector<int>{7}; }));
    // Stops only the local receive. The conference still names 7 as projector, so no projector
    // change is emitted.
    QVERIFY(m_sdk->stopSharing());
    QVERIFY(MedaloHarness::waitFor(
        [](const MedaloHarness::State& s) { return s.shareReceive.empty(); }));
    QCOMPARE(m_sdk->projectorId(), 7); // until the conference reports the end
    QVERIFY(!m_recorder->events.contains("projector:0,7"));
}

void tst_VokSdkMeeting::chairEnd_data()
{
    QTest::addColumn<bool>("chair");
    QTest::newRow("by the chair") << true;
    QTest::newRow("by a terminal that is no chair") << false;
}

void tst_VokSdkMeeting::chairEnd()
{
    QFETCH(bool, chair);
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    // When the row is not the chair, terminal 7 is made chair, so this terminal ends the
    // conference without being chair.
    if (!chair)
        CallServerHarness::setChair(7);
    OPEN_MEETING();
    QVERIFY(m_sdk->chairEndConf());
    // The engine takes the request either way; this terminal then leaves. Only the
    // chair's request sends the others away.
    WAIT_EVENT("exit");
    QCOMPARE(requests(Op::ReqChairEndConf), QStringList{"3"});
    QCOMPARE(requests(Op::ReqExitConf), QStringList{"3|default"});
    // After the chair's request no terminal is left; otherwise terminal 7 stays.
    QCOMPARE(CallServerHarness::terminals().size(), chair ? size_t(0) : size_t(1));
}

void tst_VokSdkMeeting::joinedTwiceLeaves()
{
    OPEN_MEETING();
    CallServerHarness::inject([](ICALLSERVER::ICallServerInfoSink& sink) {
        // A leave notice for the own terminal with this reason makes the facade report a join
        // elsewhere and leave, without emitting a leave for terminal 3.
        sink.OnIndTerLeaveConf(kConf, 3, "ter Join Conf twice", 3);
    });
    WAIT_EVENT("joinOther");
    WAIT_EVENT("exit");
    QVERIFY(!m_recorder->events.contains("leave:3"));
    QCOMPARE(requests(Op::ReqExitConf), QStringList{"3|default"});
}

void tst_VokSdkMeeting::muteAllSparesOwnMicrophone()
{
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    CallServerHarness::addTerminal({8, "Other", false, false, false, false});
    OPEN_MEETING();
    // Everyone but the own terminal 3 is muted, as the missing "state:3,0,1" shows.
    QVERIFY(m_sdk->setAllTerminalMute(kConf, 3, true));
    WAIT_EVENT("state:7,0,1");
    WAIT_EVENT("state:8,0,1");
    QVERIFY(!m_recorder->events.contains("state:3,0,1"));
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqMuteAll));
}

void tst_VokSdkMeeting::microphoneLostAndBackReportedOnce()
{
    OPEN_MEETING();
    Vok::VokSdkUnderlie* binding = Vok::VokSdkUnderlie::instance();

    // The arguments are capture, output and camera devices. An empty capture list means the
    // microphone is gone.
    MedaloHarness::setDevices({}, {"Stand-in Speaker"}, {"Stand-in Camera"});
    // Checking twice with the same devices must report the change only once.
    binding->checkAudioDevice();
    binding->checkAudioDevice();
    WAIT_EVENT("state:3,0,0");
    WAIT_EVENT("captureDevices:");
    QVERIFY(CallServerHarness::waitForRequest(Op::IndRunningStatus));

    MedaloHarness::setDevices({"USB Mic", "Stand-in Microphone"}, {"Stand-in Speaker"},
                              {"Stand-in Camera"});
    binding->checkAudioDevice();
    binding->checkAudioDevice();
    WAIT_EVENT("state:3,0,2");
    WAIT_EVENT("captureDevices:USB Mic|Stand-in Microphone");
    QVERIFY(CallServerHarness::waitForRequest(Op::IndRunningStatus, 2));
    CallServerHarness::waitIdle();
    // Exactly one status request per change: 1 with "unExist" for the loss, 2 with "exist" for the
    // return.
    QCOMPARE(requests(Op::IndRunningStatus), (QStringList{"3,3,1|unExist", "3,3,2|exist"}));
    QCOMPARE(m_recorder->events.count("state:3,0,0"), 1);
    // The stored output device is still there: no switch.
    QVERIFY(!m_recorder->events.contains("outputDevice:Stand-in Speaker"));
}

void tst_VokSdkMeeting::framesOnlyFromTheProjector()
{
    // Collects log output so the two drop reasons can be checked below.
    LogCapture log;
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    CallServerHarness::addTerminal({8, "Other", false, false, false, false});
    CallServerHarness::remoteShareStart(7);
    OPEN_MEETING();
    WAIT_EVENT("projecting:1,0");
    // The sink counts frames over the whole run, so only frames after this point are counted.
    const int before = m_frames.count();
    QVERIFY(MedaloHarness::injectFrame(8, 4, 4, 4, i420(4, 4, 1, 2, 3))); // not the projector
    QVERIFY(MedaloHarness::injectFrame(7, 1, 4, 4, i420(4, 4, 1, 2, 3))); // not a data share
    QVERIFY(MedaloHarness::injectFrame(7, 4, 6, 2, i420(6, 2, 7, 8, 9)));
    QTRY_COMPARE(m_frames.count(), before + 1);
    QVERIFY(MedaloHarness::waitIdle());
    QCOMPARE(m_frames.count(), before + 1);
    QCOMPARE(m_frames.lastFrame(), QStringLiteral("4:6x2:7,8,9"));
    QVERIFY(log.contains("the sender is not the projector sender: 8 projector: 7"));
    QVERIFY(log.contains("the sender is not datashare. Flag is  1"));
}

void tst_VokSdkMeeting::storedOutputDeviceIsNotSetAgain()
{
    const QString usb = QStringLiteral("USB Speaker");
    const QString standIn = QStringLiteral("Stand-in Speaker");
    MedaloHarness::setDevices({"Stand-in Microphone"}, {"Stand-in Speaker", "USB Speaker"},
                              {"Stand-in Camera"});
    QVERIFY(m_sdk->setCurrentAudioOuputDevice(usb));
    WAIT_EVENT("outputDevice:" + usb);
    QCOMPARE(QString::fromStdString(MedaloHarness::state().outputDevice), usb);
    // The media core goes back to its first speaker behind the facade's back.
    MedaloHarness::reset();
    MedaloHarness::setDevices({"Stand-in Microphone"}, {"Stand-in Speaker", "USB Speaker"},
                              {"Stand-in Camera"});
    // Clearing the events means the checks below see only what happens after the reset.
    m_recorder->events.clear();

    // The name the facade stored is taken as set: no engine call, no signal.
    QVERIFY(m_sdk->setCurrentAudioOuputDevice(usb));
    // Still in the list: the device check makes no switch either.
    Vok::VokSdkUnderlie::instance()->checkAudioDevice();
    WAIT_EVENT("outputDevices:Stand-in Speaker|USB Speaker");
    QVERIFY(!m_recorder->events.contains("outputDevice:" + usb));
    QCOMPARE(QString::fromStdString(MedaloHarness::state().outputDevice), standIn);

    // A different name does reach the engine and emits the change.
    QVERIFY(m_sdk->setCurrentAudioOuputDevice(standIn));
    WAIT_EVENT("outputDevice:" + standIn);
}

void tst_VokSdkMeeting::rawVideoWhileNobodyProjectsIsDropped()
{
    OPEN_MEETING();
    QVERIFY(!m_sdk->isSharing());
    // 8x4 pixels at 4 bytes each, in one plane.
    std::vector<char> argb(8 * 4 * 4, 0x11);
    char* planes[3] = {argb.data(), nullptr, nullptr};
    int lengths[3] = {int(argb.size()), 0, 0};
    QCOMPARE(
        m_sdk->setVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 8, 4, planes, lengths), 0);
    QCOMPARE(MedaloHarness::state().rawFrameCount, 0);
}

void tst_VokSdkMeeting::shareNoticeAfterTheExitLeavesTheNextConferenceAlone()
{
    CallServerHarness::addTerminal({7, "Remote", false, false, false, false});
    OPEN_MEETING();
    QVERIFY(m_sdk->leaveConference());
    WAIT_EVENT("exit");
    // Sent before the server saw the exit, handed on by the engine after it.
    QVERIFY(CallServerHarness::inject(
        [](ICALLSERVER::ICallServerInfoSink& sink) { sink.OnIndAssistVideoOn(kConf, 3, 7); }));
    // Ensures the engine has handled the stale notice before projectorId is read.
    QVERIFY(drainEngine());
    QCOMPARE(m_sdk->projectorId(), 0);
    // Whatever the notice made the facade say has been heard.
    QCoreApplication::sendPostedEvents();
    m_recorder->events.clear();

    // The next conference starts with terminal 7 projecting, and says so.
    CallServerHarness::remoteShareStart(7);
    CallServerHarness::setNextTerminalId(3);
    OPEN_MEETING();
    WAIT_EVENT("projector:7,0");
    WAIT_EVENT("projecting:1,0");
    QTRY_VERIFY(!MedaloHarness::state().shareReceive.empty());
    QCOMPARE(MedaloHarness::state().shareReceive.front(), 7);
}

QTEST_MAIN(tst_VokSdkMeeting)
#include "tst_VokSdkMeeting.moc"
