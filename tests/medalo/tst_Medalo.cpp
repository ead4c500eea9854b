#include "Medalo.h"
#include "MedaloHarness.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the media callbacks saw; the callbacks are plain functions, so this is global.
struct Seen
{
    // Guards the vectors below; the atomics are read without it.
    std::mutex mutex;
    // Thread of each callback call, in call order, checked against the test's own thread.
    std::vector<std::thread::id> threads;
    std::vector<int> terms;
    std::vector<int> flags;
    // Overwritten by every frame, so only the last frame's values remain.
    std::vector<unsigned char> firstPixels; // y[0], u[0], v[0] of the last frame
    std::vector<MediaVoiceActive> voices;
    std::vector<int> p2pStates;
    std::atomic<int> frames{0};
    // Set by a test to make onRender sleep 50 ms, so a callback can be caught still running.
    std::atomic<bool> slowRender{false};
    std::atomic<bool> renderStarted{false};
    std::atomic<bool> renderFinished{false};

    void clear()
    {
        // Cleared under the lock because a media-thread callback from a previous test could still
        // be writing.
        std::lock_guard<std::mutex> lock(mutex);
        threads.clear();
        terms.clear();
        flags.clear();
        firstPixels.clear();
        voices.clear();
        p2pStates.clear();
        frames = 0;
        slowRender = false;
        renderStarted = false;
        renderFinished = false;
    }
};
Seen g_seen;

void onRender(int termId, int flag, unsigned char* y, unsigned char* u, unsigned char* v, int, int)
{
    // Set before the optional sleep and renderFinished only after recording, so a test can tell a
    // callback in progress from one that has ended.
    g_seen.renderStarted = true;
    if (g_seen.slowRender)
        QTest::qSleep(50);
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        g_seen.threads.push_back(std::this_thread::get_id());
        g_seen.terms.push_back(termId);
        g_seen.flags.push_back(flag);
        // Reads only the first byte of each plane, so the frame needs at least one byte per plane.
        g_seen.firstPixels = {y[0], u[0], v[0]};
    }
    ++g_seen.frames;
    g_seen.renderFinished = true;
}

void onVoice(MediaVoiceActive* list, int count)
{
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.threads.push_back(std::this_thread::get_id());
    // Replaces rather than appends, so only the latest voice list is kept.
    g_seen.voices.assign(list, list + count);
}

void onP2pState(int state)
{
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.threads.push_back(std::this_thread::get_id());
    g_seen.p2pStates.push_back(state);
}

std::vector<unsigned char> i420(int width, int height, unsigned char y, unsigned char u,
                                unsigned char v)
{
    // Chroma planes are a quarter size with odd sides rounded up: 3 x 3 gives 9 luma bytes plus
    // two planes of 2 x 2, 17 bytes in all; 6 x 4 gives 24 plus 2 x 6, 36 bytes.
    const size_t luma = size_t(width) * height;
    const size_t chroma = size_t((width + 1) / 2) * ((height + 1) / 2);
    std::vector<unsigned char> frame(luma + 2 * chroma, y);
    std::fill(frame.begin() + luma, frame.begin() + luma + chroma, u);
    std::fill(frame.begin() + luma + chroma, frame.end(), v);
    return frame;
}

} // namespace

class tst_Medalo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesBeforeInitAndTwice();
    void rawVideoIsCopied_data();
    void rawVideoIsCopied();
    void remoteFramesArriveOnTheMediaThread();
    void noFramesOutsideARunningTalk();
    void voiceAndP2pCallbacksOnTheMediaThread();
    void devicesStayValidWhenReplaced();
    void devicesComeFromTheIni_data();
    void devicesComeFromTheIni();
    void recordsStreamsShareAndAddresses();
    void uninitWaitsForTheRunningCallback();
    void simulatedPeerProjectsAMovingPicture();
    void simulatedPeerKeepsACopyOfTheSharePicture();
    void observerSeesEachChangeInOrderUntilReset();
    void testsRecordTheirDeviceAndTheMicrophoneLevel();

private:
    // Audio on, user 77, 640 x 360 with onRender as the render callback; the talk is initialised
    // and then started, both expected to succeed.
    void startTalk();
    // Starts the media core again with this [simpeer] section in its ini.
    void restartWithPeer(const QByteArray& section);
    // One temporary folder for the whole test object, passed to every init as the core's base
    // folder.
    QTemporaryDir m_dir;
};

void tst_Medalo::init()
{
    g_seen.clear();
    MedaloHarness::reset();
    // The encoded name is kept in a local so the pointer in param stays valid during
    // InitMediaCore.
    const QByteArray dir = QFile::encodeName(m_dir.path());
    MediaCoreInitParam param{0, dir.constData()};
    QCOMPARE(InitMediaCore(&param), 0);
}

void tst_Medalo::cleanup()
{
    // Its result is ignored because some tests have already uninitialised the core.
    UnInitMediaCore();
    QFile::remove(m_dir.filePath("vokengine.ini"));
}

void tst_Medalo::startTalk()
{
    MediaMulTalkParam param{};
    param.audioEnable = 1;
    param.userId = 77;
    param.videoWidth = 640;
    param.videoHeight = 360;
    param.render = onRender;
    QCOMPARE(MediaCoreMulTalkInit(&param), 0);
    QCOMPARE(MediaCoreMulTalkStart(), 0);
}

void tst_Medalo::refusesBeforeInitAndTwice()
{
    // init() has already initialised the core, so a second InitMediaCore is refused with -1.
    MediaCoreInitParam param{0, ""};
    QCOMPARE(InitMediaCore(&param), -1);
    QCOMPARE(UnInitMediaCore(), 0);
    // A second uninit is refused, and so are talk, audio and address calls until the core is
    // initialised again.
    QCOMPARE(UnInitMediaCore(), -1);
    QCOMPARE(MediaCoreMulTalkStart(), -1);
    QCOMPARE(MediaCoreMulTalkSetSendAudio(1), -1);
    MediaP2pAddress address{};
    QCOMPARE(GetP2pAddress(&address), -1);
    QVERIFY(!MedaloHarness::state().initialised);
    QCOMPARE(InitMediaCore(nullptr), -1);
    // Initialises once more so cleanup has a running core to uninitialise.
    QCOMPARE(InitMediaCore(&param), 0);
}

void tst_Medalo::rawVideoIsCopied_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    // 4 x 2 pixels: I420 needs 12 bytes, RGB24 24, ARGB32 32.
    QTest::newRow("argb32 whole") << int(MEDIA_RAW_ARGB32) << 32 << 0;
    QTest::newRow("argb32 short") << int(MEDIA_RAW_ARGB32) << 31 << -1;
    QTest::newRow("i420 whole") << int(MEDIA_RAW_I420) << 12 << 0;
    QTest::newRow("i420 short") << int(MEDIA_RAW_I420) << 11 << -1;
    QTest::newRow("rgb24 whole") << int(MEDIA_RAW_RGB24) << 24 << 0;
    // Format 9 matches none of the three known formats.
    QTest::newRow("unknown format") << 9 << 32 << -1;
}

void tst_Medalo::rawVideoIsCopied()
{
    QFETCH(int, format);
    QFETCH(int, length);
    QFETCH(int, result);
    std::vector<unsigned char> buffer(size_t(length), 0x5A);
    QCOMPARE(MediaCoreInRawVideo(0, format, 4, 2, buffer.data(), length), result);
    // Zeroing and freeing the buffer after the call shows that the 0x5A bytes compared below are
    // the core's own copy, not the caller's memory.
    std::fill(buffer.begin(), buffer.end(), 0); // the caller reuses its buffer
    buffer.clear();
    buffer.shrink_to_fit();
    const auto state = MedaloHarness::state();
    // Only an accepted frame is counted, so refused rows leave the count at zero.
    QCOMPARE(state.rawFrameCount, result == 0 ? 1 : 0);
    if (result == 0) {
        QCOMPARE(state.lastRawFrame.format, format);
        QCOMPARE(state.lastRawFrame.width, 4);
        QCOMPARE(state.lastRawFrame.data, std::vector<unsigned char>(size_t(length), 0x5A));
    }
}

void tst_Medalo::remoteFramesArriveOnTheMediaThread()
{
    startTalk();
    QVERIFY(MedaloHarness::injectFrame(5, MEDIA_RENDER_CAMERA, 6, 4, i420(6, 4, 10, 20, 30)));
    QVERIFY(MedaloHarness::injectFrame(9, MEDIA_RENDER_SHARE, 3, 3, i420(3, 3, 40, 50, 60)));
    QVERIFY(MedaloHarness::waitIdle());
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    QCOMPARE(g_seen.terms, (std::vector<int>{5, 9}));
    QCOMPARE(g_seen.flags, (std::vector<int>{MEDIA_RENDER_CAMERA, MEDIA_RENDER_SHARE}));
    // The later share frame's values remain, which shows the two frames were rendered in injection
    // order.
    QCOMPARE(g_seen.firstPixels, (std::vector<unsigned char>{40, 50, 60}));
    for (const auto& id : g_seen.threads) {
        // Every render ran on the harness's callback thread and none on the test's thread.
        QVERIFY(id == MedaloHarness::callbackThread());
        QVERIFY(id != std::this_thread::get_id());
    }
    QCOMPARE(MedaloHarness::state().framesRendered, 2);
}

void tst_Medalo::noFramesOutsideARunningTalk()
{
    // Refused before any talk has a render callback.
    QVERIFY(!MedaloHarness::injectFrame(5, 0, 2, 2, i420(2, 2, 1, 2, 3))); // no render callback
    startTalk();
    // Five bytes cannot hold a 4 x 4 I420 frame, which needs 16 + 2 x 4 = 24 bytes.
    QVERIFY(!MedaloHarness::injectFrame(5, 0, 4, 4, std::vector<unsigned char>(5))); // too short
    QCOMPARE(MediaCoreMulTalkStop(), 0);
    // After the talk stops the injection is still accepted, yet no frame reaches onRender.
    QVERIFY(MedaloHarness::injectFrame(5, 0, 2, 2, i420(2, 2, 1, 2, 3)));
    QVERIFY(MedaloHarness::waitIdle());
    QCOMPARE(g_seen.frames.load(), 0);
}

void tst_Medalo::voiceAndP2pCallbacksOnTheMediaThread()
{
    // Refused while no voice callback is registered.
    QVERIFY(!MedaloHarness::injectActiveVoice({{3, 50}}));
    MediaCoreMulTalkRegisterActiveVoiceCallBack(onVoice);
    QCOMPARE(SetP2pStateCallback(onP2pState), 0);
    QVERIFY(MedaloHarness::injectActiveVoice({{3, 50}, {4, 90}}));
    QVERIFY(MedaloHarness::injectP2pState(1));
    QVERIFY(MedaloHarness::waitIdle());
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    QCOMPARE(g_seen.voices.size(), size_t(2));
    QCOMPARE(g_seen.voices[1].termId, 4);
    QCOMPARE(g_seen.voices[1].level, 90);
    QCOMPARE(g_seen.p2pStates, (std::vector<int>{1}));
    // One entry from the voice callback and one from the P2P callback.
    QCOMPARE(g_seen.threads.size(), size_t(2));
    for (const auto& id : g_seen.threads)
        QVERIFY(id != std::this_thread::get_id());
}

void tst_Medalo::devicesStayValidWhenReplaced()
{
    const char** before = MediaCoreGetAudioCaptureDevices();
    QVERIFY(before[0]);
    QCOMPARE(before[1], nullptr);
    const char* current = MediaCoreGetCurrentAudioCaptureDev();
    QCOMPARE(QString(current), QString(before[0]));

    MedaloHarness::setDevices({"Mic A", "Mic B"}, {"Out A"}, {});
    // After the device list is replaced, the pointers returned earlier still read as before.
    QCOMPARE(QString(before[0]), QString(current)); // the old list is still readable
    const char** after = MediaCoreGetAudioCaptureDevices();
    QCOMPARE(QString(after[1]), QString("Mic B"));
    QCOMPARE(after[2], nullptr);
    // No video devices were given, so the list is empty and there is no current video device.
    QCOMPARE(MediaCoreGetVideoDevices()[0], nullptr);
    QCOMPARE(MediaCoreGetCurrentVideoDev(), nullptr);
    QCOMPARE(MediaCoreSetAudioCaptureDev("Mic B"), 0);
    QCOMPARE(QString(MediaCoreGetCurrentAudioCaptureDev()), QString("Mic B"));
    // A name missing from the current list is refused, as is a null output device.
    QCOMPARE(MediaCoreSetAudioCaptureDev("Mic C"), -1);
    QCOMPARE(MediaCoreSetAudioOutputDev(nullptr), -1);
    SetSpeakerLevel(150);
    // A level of 150 is stored as 100.
    QCOMPARE(GetSpeakerLevel(), 100);
}

void tst_Medalo::devicesComeFromTheIni_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("capture");
    QTest::addColumn<QStringList>("output");
    QTest::newRow("none given") << QByteArray("[simpeer]\nenabled=0\n")
                                << QStringList{"Stand-in Microphone"}
                                << QStringList{"Stand-in Speaker"};
    // Empty entries between or after commas are dropped.
    QTest::newRow("both given, empty names left out")
        << QByteArray("[devices]\ncapture=Mic A,Mic B\noutput=Out A,,Out B,\n")
        << QStringList{"Mic A", "Mic B"} << QStringList{"Out A", "Out B"};
    // A list left out falls back to its default while the given one is used.
    QTest::newRow("only speakers given")
        << QByteArray("[devices]\noutput=Out B\n") << QStringList{"Stand-in Microphone"}
        << QStringList{"Out B"};
}

void tst_Medalo::devicesComeFromTheIni()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, capture);
    QFETCH(QStringList, output);
    // The core is uninitialised before the ini is written and initialised after it, so the new
    // init reads the file.
    UnInitMediaCore();
    QFile file(m_dir.filePath("vokengine.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    const QByteArray dir = QFile::encodeName(m_dir.path());
    MediaCoreInitParam param{0, dir.constData()};
    QCOMPARE(InitMediaCore(&param), 0);
    // Collects names up to the list's null terminator.
    const auto list = [](const char** names) {
        QStringList texts;
        for (; *names; ++names)
            texts << QString::fromUtf8(*names);
        return texts;
    };
    QCOMPARE(list(MediaCoreGetAudioCaptureDevices()), capture);
    QCOMPARE(list(MediaCoreGetAudioOutputDevices()), output);
    // The first listed capture device becomes current, and the first output device is recorded as
    // the output.
    QCOMPARE(QString(MediaCoreGetCurrentAudioCaptureDev()), capture.first());
    QCOMPARE(QString::fromStdString(MedaloHarness::state().outputDevice), output.first());
}

void tst_Medalo::recordsStreamsShareAndAddresses()
{
    startTalk();
    QCOMPARE(MediaCoreMulTalkSetRemoteAddress(4, "10.0.0.5", 20009, "10.0.0.5", 20008), 0);
    // A remote address of "x" is refused.
    QCOMPARE(MediaCoreMulTalkSetRemoteAddress(5, "x", 1, "x", 1), -1);
    QCOMPARE(MediaCoreMulTalkAddRecStream(7, MEDIA_TYPE_AUDIO, 0, 0), 0);
    QCOMPARE(MediaCoreMulTalkAddRecStream(7, MEDIA_TYPE_VIDEO, 0, 0), 0);
    // Adding the same video stream twice, then removing the audio stream, leaves a single video
    // entry.
    QCOMPARE(MediaCoreMulTalkAddRecStream(7, MEDIA_TYPE_VIDEO, 0, 0), 0);
    QCOMPARE(MediacoreMulTalkRemoveRecStream(7, MEDIA_TYPE_AUDIO), 0);
    // Argument 2 is accepted and 4 refused; the state check below expects element 1 of sendVideo
    // to be set by argument 2.
    QCOMPARE(MediaCoreMulTalkSetSendVideo(2, 1), 0);
    QCOMPARE(MediaCoreMulTalkSetSendVideo(4, 1), -1);
    QCOMPARE(MediaCoreMulTalkStartDataShareSend(1, 0x1234, 3, 0), 0);
    QCOMPARE(SetRelayEnable(1), 0);
    QCOMPARE(SetRelayServerAddress("10.9.9.9:3478"), 0);
    MediaP2pAddress peer{};
    // A count of 9 is refused; a count of 1 with one local address is accepted.
    peer.count = 9;
    QCOMPARE(SetPeerP2pAddress(&peer), -1);
    peer.count = 1;
    peer.locals[0] = {0x0a000001, 4000};
    QCOMPARE(SetPeerP2pAddress(&peer), 0);

    auto state = MedaloHarness::state();
    // rtpPort holds the fifth argument of SetRemoteAddress, 20008.
    QCOMPARE(state.channels[4].rtpPort, 20008);
    QCOMPARE(state.recvStreams, (std::vector<std::pair<int, int>>{{7, MEDIA_TYPE_VIDEO}}));
    QVERIFY(state.sendVideo[1] && !state.sendVideo[0]);
    QCOMPARE(state.shareSendTerm, 1);
    QCOMPARE(state.shareWindow, uintptr_t(0x1234));
    QCOMPARE(state.shareChannels, 3);
    QCOMPARE(state.relayServer, std::string("10.9.9.9:3478"));
    QCOMPARE(state.peerAddress.locals[0].port, uint16_t(4000));
    // A stream added for terminal 7 reports a positive bitrate; unknown terminal 8 reports 0.
    QCOMPARE(MediaCoreMulTalkGetVideoRecvBitrateStatus(7, MEDIA_TYPE_VIDEO) > 0, true);
    QCOMPARE(MediaCoreMulTalkGetVideoRecvBitrateStatus(8, MEDIA_TYPE_VIDEO), 0);

    QCOMPARE(MediaCoreMulTalkStopDataShareSend(1), 0);
    QCOMPARE(MediaCoreMulTalkStop(), 0);
    // Stopping the share and then the talk clears the share term and window, empties the receive
    // streams and marks the talk stopped.
    state = MedaloHarness::state();
    QCOMPARE(state.shareSendTerm, 0);
    QCOMPARE(state.shareWindow, uintptr_t(0));
    QVERIFY(state.recvStreams.empty());
    QVERIFY(!state.talkRunning);
}

void tst_Medalo::uninitWaitsForTheRunningCallback()
{
    startTalk();
    g_seen.slowRender = true;
    QVERIFY(MedaloHarness::injectFrame(5, 0, 2, 2, i420(2, 2, 1, 2, 3)));
    // Uninit is called only once the slow render has begun.
    QVERIFY(QTest::qWaitFor([] { return g_seen.renderStarted.load(); }));
    QCOMPARE(UnInitMediaCore(), 0);
    // Checked straight after UnInitMediaCore returns, so a true value shows uninit waited for the
    // render to end.
    QVERIFY(g_seen.renderFinished); // the callback in progress ended before uninit returned
    // After uninit, injection is refused.
    QVERIFY(!MedaloHarness::injectFrame(5, 0, 2, 2, i420(2, 2, 1, 2, 3)));
}

void tst_Medalo::restartWithPeer(const QByteArray& section)
{
    // Writes the [simpeer] header ahead of the given lines, then initialises again so the core
    // reads it.
    UnInitMediaCore();
    QFile ini(m_dir.filePath("vokengine.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QVERIFY(ini.write("[simpeer]\n" + section) > 0);
    ini.close();
    const QByteArray dir = QFile::encodeName(m_dir.path());
    MediaCoreInitParam param{0, dir.constData()};
    QCOMPARE(InitMediaCore(&param), 0);
}

void tst_Medalo::simulatedPeerProjectsAMovingPicture()
{
    // Whether the peer projects as it joins is the call stand-in's business.
    restartWithPeer("enabled=1\nid=90\nproject=0\n");
    startTalk();
    // Starting to receive the share from the peer's id 90 makes the peer's pictures reach
    // onRender.
    QCOMPARE(MediaCoreMulTalkStartDataShareReceive(90, 0), 0);
    // QTRY_VERIFY polls until at least two frames have arrived.
    QTRY_VERIFY(g_seen.frames >= 2);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    QCOMPARE(g_seen.terms.front(), 90);
    QCOMPARE(g_seen.flags.front(), int(MEDIA_RENDER_SHARE));
}

void tst_Medalo::simulatedPeerKeepsACopyOfTheSharePicture()
{
    restartWithPeer("enabled=1\nid=90\nshare_copy=1\n");
    const QString copy = m_dir.filePath("simpeer-share.ppm");
    // Sends one 2 x 1 ARGB32 frame, 8 bytes, from terminal 4.
    const auto send = [](std::uint32_t left, std::uint32_t right) {
        const std::uint32_t pixels[] = {left, right};
        return MediaCoreInRawVideo(4, MEDIA_RAW_ARGB32, 2, 1,
                                   reinterpret_cast<const unsigned char*>(pixels), 8);
    };
    const auto read = [&copy] {
        QFile file(copy);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A binary PPM keeps each pixel's red, green and blue bytes and drops alpha, so 0xff102030
    // becomes 10 20 30.
    const QByteArray first = QByteArray("P6\n2 1\n255\n") + QByteArray::fromHex("102030405060");

    QCOMPARE(send(0xff102030u, 0xff405060u), 0);
    QCOMPARE(read(), first);
    // The copy stays until it is taken away; then the next picture makes a new one.
    QCOMPARE(send(0xff000000u, 0xffffffffu), 0);
    QCOMPARE(read(), first);
    QVERIFY(QFile::remove(copy));
    std::vector<unsigned char> i420(6, 0x80);
    // An I420 picture creates no copy, even with the old one removed.
    QCOMPARE(MediaCoreInRawVideo(4, MEDIA_RAW_I420, 2, 2, i420.data(), 6), 0);
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(send(0x80aabbccu, 0xff010203u), 0);
    // Alpha 0x80 is dropped as well: 0x80aabbcc is written as aa bb cc.
    QCOMPARE(read(), QByteArray("P6\n2 1\n255\n") + QByteArray::fromHex("aabbcc010203"));
    // No leftover ".part" file is found once the copy is in place.
    QVERIFY(!QFile::exists(copy + ".part"));
}

void tst_Medalo::observerSeesEachChangeInOrderUntilReset()
{
    std::mutex mutex;
    std::vector<std::string> seen;
    // The observer is called with the state after each change and records whether audio is sent
    // and a microphone test runs.
    MedaloHarness::observeChanges([&](const MedaloHarness::State& state) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::string(state.sendAudio ? "audio on" : "audio off") + " "
                       + (state.micTest ? "testing" : "idle"));
    });
    QCOMPARE(MediaCoreMulTalkSetSendAudio(1), 0);
    QCOMPARE(TestMicStart("Stand-in Microphone", nullptr, nullptr, nullptr), 0);
    QCOMPARE(MediaCoreMulTalkSetSendAudio(0), 0);
    // The reset ends observation, so the later audio change adds nothing.
    MedaloHarness::reset();
    QCOMPARE(MediaCoreMulTalkSetSendAudio(1), 0);
    std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(seen,
             (std::vector<std::string>{"audio on idle", "audio on testing", "audio off testing"}));
}

void tst_Medalo::testsRecordTheirDeviceAndTheMicrophoneLevel()
{
    int level = -1;
    QCOMPARE(TestMicStart("Mic A", &level, nullptr, nullptr), 0);
    // The level stays 0 until setMicLevel gives the harness a value.
    QCOMPARE(level, 0);
    MedaloHarness::setMicLevel(12000);
    QCOMPARE(TestMicStart("Mic A", &level, nullptr, nullptr), 0);
    QCOMPARE(level, 12000);
    QCOMPARE(TestSpeakerStart("Out B", "test.wav", 1), 0);
    MedaloHarness::State state = MedaloHarness::state();
    QCOMPARE(state.micTestDevice, std::string("Mic A"));
    QCOMPARE(state.speakerTestDevice, std::string("Out B"));

    QCOMPARE(TestMicStop(), 0);
    QCOMPARE(TestSpeakerStop(), 0);
    state = MedaloHarness::state();
    // Stopping a test clears both its flag and its recorded device.
    QVERIFY(!state.micTest && state.micTestDevice.empty());
    QVERIFY(!state.speakerTest && state.speakerTestDevice.empty());
    MedaloHarness::reset();
    QCOMPARE(TestMicStart("Mic A", &level, nullptr, nullptr), 0);
    // A reset brings the microphone level back to 0.
    QCOMPARE(level, 0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_Medalo)
#include "tst_Medalo.moc"
