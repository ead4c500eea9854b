// The whole meeting road through the C API and the call-signalling and media stand-ins.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"

#include <QTemporaryDir>
#include <QtTest>

using Op = CallServerHarness::Op;

class tst_VokEngineMeeting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholeMeetingRoad();

private:
    QTemporaryDir m_dir;
};

void tst_VokEngineMeeting::init()
{
    VokEngineCore::setBaseFolderOverride(m_dir.path().toStdString());
    CallServerHarness::reset();
    MedaloHarness::reset();
    EngineRecorder::reset();
}

void tst_VokEngineMeeting::cleanup()
{
    QCOMPARE(VokEngine_Uninit(), 0);
}

void tst_VokEngineMeeting::wholeMeetingRoad()
{
    const uint64_t conf = 8800123;
    CallServerHarness::addTerminal({7, "u7:Remote:pic", false, true, false, false});

    // init and connect
    QCOMPARE(VokEngine_Init(EngineRecorder::table(), false, "c:\\log\\"), 0);
    const char* relays[] = {"10.0.0.1:5000"};
    QCOMPARE(VokEngine_InitMC(relays, 1, 42, 0x0A000001ULL << 32 | 5060), 0);
    QTRY_COMPARE(EngineRecorder::last(0), QStringLiteral("0:1"));
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));

    // join
    QCOMPARE(VokEngine_ReqJoinConf(conf, "pw", "Me", 42, 0, false, true), 0);
    QTRY_COMPARE(EngineRecorder::count(2), 1);
    const int own = CallServerHarness::ownId();
    QVERIFY(own > 0);
    QCOMPARE(EngineRecorder::last(2),
             QStringLiteral("2:1,%1,%2").arg(EngineRecorder::last(2).section(',', 1, 1)).arg(own));
    QVERIFY(MedaloHarness::state().talkRunning);
    QCOMPARE(MedaloHarness::state().talkParam.videoWidth, 640);

    // terminal list: both terminals, remote audio received
    QCOMPARE(VokEngine_ReqConfTermList(), 0);
    QTRY_COMPARE(EngineRecorder::count(4), 1);
    const QString list = EngineRecorder::last(4);
    QVERIFY2(list.contains(QStringLiteral("7|u7:Remote:pic|0|1|0")), qPrintable(list));
    QVERIFY(list.startsWith(QStringLiteral("4:1,%1,%2,").arg(conf).arg(own)));
    QTRY_VERIFY(MedaloHarness::state().recvStreams.size() >= 1);
    QCOMPARE(MedaloHarness::state().recvStreams.front(), std::make_pair(7, 0));

    // chair change: away and back
    CallServerHarness::setChair(7);
    QTRY_COMPARE(EngineRecorder::last(13), QStringLiteral("13:%1,7").arg(own));
    CallServerHarness::setChair(own);
    QTRY_COMPARE(EngineRecorder::last(13), QStringLiteral("13:%1,%1").arg(own));

    // own mute stops the audio before the request goes out
    QCOMPARE(VokEngine_AudioRecMute(own), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::ReqTerMute));
    QVERIFY(!MedaloHarness::state().sendAudio);
    QTRY_COMPARE(EngineRecorder::count(14), 1);

    // hand up
    QCOMPARE(VokEngine_HandUp(true), 0);
    QTRY_COMPARE(EngineRecorder::last(12), QStringLiteral("12:%1,%1,1").arg(own));

    // own share request, granted by the chair (this terminal)
    QCOMPARE(VokEngine_StartSendDualVideo(0x1234), 0);
    QTRY_COMPARE(EngineRecorder::count(5), 1);
    QVERIFY(EngineRecorder::last(5).startsWith(QStringLiteral("5:1,")));
    QTRY_COMPARE(MedaloHarness::state().shareSendTerm, own);
    QCOMPARE(MedaloHarness::state().shareWindow, uintptr_t(0x1234));
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoOn));

    // raw video in
    std::vector<char> argb(16 * 8 * 4, 0x5a);
    char* planes[3] = {argb.data(), nullptr, nullptr};
    int lengths[3] = {int(argb.size()), 0, 0};
    QCOMPARE(
        VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 16, 8, planes, lengths),
        0);
    QCOMPARE(MedaloHarness::state().rawFrameCount, 1);
    QCOMPARE(MedaloHarness::state().lastRawFrame.data.size(), argb.size());

    // marks both ways
    ScreenLableAttr mark{0, 1, 0, 2, 3, 0xff0000, 1, 10, 20, 30, 40, 1920, 1080};
    QCOMPARE(VokEngine_AddScreenLabel(conf, own, mark), 0);
    CallServerHarness::Request sent;
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoLabel, 1, 5000, &sent));
    QCOMPARE(sent.ints.front(), (long long)own);
    CallServerHarness::inject([conf](ICALLSERVER::ICallServerInfoSink& sink) {
        sink.OnIndSendAssistVideolabel(conf, 0, 7, 1, 2, 3, 0x00ff00, 1, 11, 21, 31, 41, 1280, 720);
    });
    QTRY_COMPARE(EngineRecorder::last(27), QStringLiteral("27:0,7,1,65280,11,720"));

    // own share stopped
    QCOMPARE(VokEngine_StopSendDualVideo(), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoRelease));
    QTRY_COMPARE(MedaloHarness::state().shareSendTerm, 0);

    // a remote share request answered by this chair
    CallServerHarness::remoteShareRequest(7);
    QTRY_COMPARE(EngineRecorder::last(30), QStringLiteral("30:%1,7").arg(own));
    QCOMPARE(VokEngine_RspSendDualVideoProxy(conf, own, 7, true, "ok"), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy, 1, 5000, &sent));

    // the remote terminal projects: select its share stream and receive a frame
    CallServerHarness::remoteShareStart(7);
    QTRY_COMPARE(EngineRecorder::count(6), 1);
    const _RVideoParam open{7, 0, 0, CFG_VIDEO_DESKTOP_OPEN_TYPE};
    QCOMPARE(VokEngine_SelectVideo(&open, 1), 0);
    QTRY_VERIFY(!MedaloHarness::state().shareReceive.empty());
    QCOMPARE(MedaloHarness::state().shareReceive.front(), 7);
    std::vector<unsigned char> i420(4 * 4 + 2 * 2 * 2, 0x33);
    QVERIFY(MedaloHarness::injectFrame(7, MEDIA_RENDER_SHARE, 4, 4, i420));
    QTRY_COMPARE(EngineRecorder::last(23),
                 QStringLiteral("23:7,%1,4,4,51").arg(int(MEDIA_RENDER_SHARE)));

    // leave and end
    QCOMPARE(VokEngine_ExitConf(conf, own, nullptr), 0);
    QTRY_COMPARE(EngineRecorder::last(3), QStringLiteral("3:null"));
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_IDLE));
    QVERIFY(!MedaloHarness::state().talkRunning);
    QCOMPARE(VokEngine_UnInitMC(), 0);
    QVERIFY(CallServerHarness::waitForRequest(Op::FiniStack));
    QCOMPARE(VokEngine_Uninit(), 0);
    QCOMPARE(VokEngineCore::instance().status.load(), int(GSTATUS_POWER_ON));
    QVERIFY(!CallServerHarness::hasClient());
    QVERIFY(!MedaloHarness::state().initialised);
}

QTEST_GUILESS_MAIN(tst_VokEngineMeeting)
#include "tst_VokEngineMeeting.moc"
