// Every function of the engine's C API called from several threads while other threads
// start and stop the engine and the media stand-in changes its devices and calls back.
// Built with the address or the thread sanitizer, a use of freed memory, a null
// dereference or a data race anywhere on these paths fails the run.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"
#include "tsk_debug.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Random = std::mt19937;

// Minimum time the first lifecycle thread runs. It keeps going past this until kMinimumCycles
// start and stop cycles have finished, so a slow machine still gets at least three of them.
constexpr auto kRunTime = std::chrono::milliseconds(2000);
constexpr int kMinimumCycles = 3;
// Number of threads that draw from kDirectCalls at the same time. Each one keeps its own slot in
// the calls vector, and the test checks that every slot is non-zero.
constexpr int kDirectCallers = 3;
// pick(random, 0, 30) == 0 holds for one value out of 31. So about one verb in 31 comes from
// kRareCalls and the rest come from kQueuedCalls.
constexpr int kRareCallOdds = 30;
// Conference id shared by the queued verbs, the rare calls and the join hook, so that they all
// address the same conference.
const uint64_t kConf = 6600001;

// Both ends are inclusive. For example, pick(random, 0, 5) returns one of six values, which is
// exactly the range of indexes into the names array below.
int pick(Random& random, int from, int to)
{
    return std::uniform_int_distribution<int>(from, to)(random);
}

// Reads every byte a returned name or list points to, as a caller would.
size_t touch(const char* name)
{
    return name != nullptr ? std::strlen(name) : 0;
}

// Walks a list that ends with a null entry and adds up the string lengths. A null list or an empty
// list gives 0, and {"ab", "c", nullptr} gives 3.
size_t touch(const char** names)
{
    size_t bytes = 0;
    for (; names != nullptr && *names != nullptr; ++names)
        bytes += touch(*names);
    return bytes;
}

// The first five names are ones that mediaChurn may install. The last one is never installed, so
// the setters see unknown names too. Which of the five exist at a given moment depends on the most
// recent setDevices.
const char* someDevice(Random& random)
{
    static const char* const names[] = {"Stand-in Microphone", "Stand-in Speaker",
                                        "Stand-in Camera",     "USB Mic",
                                        "USB Speaker",         "nothing by that name"};
    return names[pick(random, 0, 5)];
}

// Both buffers are static so they outlive the call, and thread_local so that several direct
// callers never write one buffer together. In case 0 all three I420 planes sit in one buffer: Y is
// 256 bytes at offset 0, and U and V are 64 bytes each at offsets 256 and 320 (16 by 16 luma, 8 by
// 8 chroma). Case 1 takes the chroma planes from a second buffer, and the default case sends ARGB.
int rawVideo(Random& random)
{
    // 16 × 16 × 4 = 1024 bytes, enough for a full ARGB frame. The I420 cases use only the first
    // 384 bytes of it.
    static thread_local std::vector<char> frame(16 * 16 * 4, 0x40);
    // 512 bytes. Case 1 reads 64 bytes at offset 0 and 64 at offset 128.
    static thread_local std::vector<char> apart(16 * 16 * 2, 0x50);
    char* planes[3] = {frame.data(), frame.data() + 256, frame.data() + 320};
    int lengths[3] = {256, 64, 64};
    switch (pick(random, 0, 2)) {
    case 0:
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawI420, 16, 16, planes,
                                          lengths);
    case 1:
        planes[1] = apart.data();
        planes[2] = apart.data() + 128;
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawI420, 16, 16, planes,
                                          lengths);
    default:
        lengths[0] = int(frame.size());
        return VokEngine_InVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB, 16, 16, planes,
                                          lengths);
    }
}

// Registered through VokEngine_RegisterGetAudioActiveInfo. It reads the level of each of the count
// entries, so a bad count or a freed array surfaces under the sanitizer.
void activeVoice(VokVoiceActiveInfo* info, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += info[i].level;
    // The sum itself is never used; only the reads matter.
    Q_UNUSED(sum);
}

using Call = size_t (*)(Random&);

// Calls that take the engine out of a conference or off the media controller: made now
// and then only, among the queued verbs.
const Call kRareCalls[] = {
    [](Random&) -> size_t {
        // This array lives on the lambda's stack only for the duration of the call.
        const char* relays[] = {"10.0.0.1:5000", "10.0.0.2:5000"};
        return VokEngine_InitMC(relays, 2, 42, 0x0A00000113C4ULL);
    },
    [](Random&) -> size_t { return VokEngine_UnInitMC(); },
    [](Random&) -> size_t { return VokEngine_ExitConf(kConf, 3, "stress"); },
};

// The queued verbs. The worker takes one user event per 10 ms pass, so these come at a
// pace it can follow and the conference is still reached between them.
const Call kQueuedCalls[] = {
    [](Random& r) -> size_t {
        // The last two arguments are drawn from 0 and 1 independently, so all four combinations of
        // the two flags get used.
        return VokEngine_ReqJoinConf(kConf, "pw", "me", 42, 0, pick(r, 0, 1), pick(r, 0, 1));
    },
    [](Random&) -> size_t { return VokEngine_ReqConfTermList(); },
    [](Random& r) -> size_t {
        const _RVideoParam params[] = {{7, 0, 0, pick(r, 1, 6)}, {3, 0, 0, 1}};
        return VokEngine_SelectVideo(params, 2);
    },
    [](Random&) -> size_t { return VokEngine_StartSendDualVideo(0x1234); },
    [](Random&) -> size_t { return VokEngine_StopSendDualVideo(); },
    [](Random& r) -> size_t { return VokEngine_HandUp(pick(r, 0, 1)); },
    [](Random&) -> size_t { return VokEngine_DropTerm(7); },
    [](Random&) -> size_t { return VokEngine_MasterTransfer(7); },
    [](Random& r) -> size_t { return VokEngine_AudioRecMute(pick(r, 3, 7)); },
    [](Random& r) -> size_t { return VokEngine_AudioRecUnMute(pick(r, 3, 7)); },
    [](Random&) -> size_t { return VokEngine_LockVideo(kConf, 3, 7); },
    [](Random&) -> size_t { return VokEngine_UnLockVideo(kConf, 3, 7); },
    [](Random&) -> size_t { return VokEngine_OpenCamera(); },
    [](Random&) -> size_t { return VokEngine_CloseCamera(); },
    [](Random&) -> size_t { return VokEngine_ChairEndConf(kConf, 3); },
    [](Random& r) -> size_t {
        const ScreenLableAttr mark{3, 1, 0, pick(r, 1, 3), 4, 255000, 1, 1, 2, 3, 4, 1920, 1080};
        return VokEngine_AddScreenLabel(kConf, 3, mark);
    },
    [](Random&) -> size_t {
        int targets[] = {7, 8};
        // Six bytes including the terminator, passed with a length of 5, so the terminator is not
        // counted.
        char text[] = "hello";
        return VokEngine_SendConfMessage(kConf, 3, targets, 2, text, 5);
    },
    [](Random& r) -> size_t {
        return VokEngine_RspSendDualVideoProxy(kConf, 3, 7, pick(r, 0, 1), "busy");
    },
    [](Random& r) -> size_t { return VokEngine_MuteAudioAllTerm(kConf, 3, pick(r, 0, 1)); },
    [](Random& r) -> size_t { return VokEngine_LockConf(kConf, 3, pick(r, 0, 1)); },
    [](Random&) -> size_t { return VokEngine_RunningStatusNotify(kConf, 3, 1, 4, "a"); },
};

// Every direct function: devices, tests, media, information and the inert ones. The
// lifecycle threads call VokEngine_Init and VokEngine_Uninit.
const Call kDirectCalls[] = {
    [](Random&) -> size_t { return VokEngine_RegisterCallBack(EngineRecorder::object()); },
    [](Random&) -> size_t { return VokEngine_UnRegisterCallBack(); },
    [](Random&) -> size_t {
        // A writable copy on this lambda's stack, which is gone once the call returns.
        char relay[] = "relay-a/relay-b";
        return VokEngine_SetRelayServer(relay);
    },
    [](Random&) -> size_t { return VokEngine_ChangeName("42:me:pic"); },
    [](Random&) -> size_t { return touch(VokEngine_GetAudioCaptureDevices()); },
    [](Random&) -> size_t { return touch(VokEngine_GetAudioOutputDevices()); },
    [](Random&) -> size_t { return touch(VokEngine_GetCameraDevices()); },
    [](Random&) -> size_t { return touch(VokEngine_GetCurrentAudioCaptureDev()); },
    [](Random&) -> size_t { return touch(VokEngine_GetCurrentCameraDevice()); },
    [](Random& r) -> size_t { return VokEngine_SetAudioCaptureDev(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_RunningChgAudioCaptureDev(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_RunningChgAudioOutputDevice(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_SetAudioOutputDevice(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_SetCameraDevice(someDevice(r)); },
    [](Random& r) -> size_t {
        // The function gives no result, so the lambda returns 0 to fit the Call signature.
        VokEngine_SetSpeakerLevel(pick(r, 0, 100));
        return 0;
    },
    [](Random&) -> size_t { return VokEngine_GetSpeakerLevel(); },
    [](Random& r) -> size_t {
        // Both outputs start at 0, so the sum below is defined even if the call leaves them
        // untouched.
        int level = 0;
        int peak = 0;
        return VokEngine_TestMicStart(someDevice(r), &level, &peak, nullptr) + level + peak;
    },
    [](Random& r) -> size_t { return VokEngine_TestMicStop(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_TestSpeakerStart(someDevice(r), "ring.wav", 1); },
    [](Random& r) -> size_t { return VokEngine_TestSpeakerStop(someDevice(r)); },
    [](Random& r) -> size_t { return VokEngine_SetSpeakerMode(pick(r, 0, 2)); },
    [](Random&) -> size_t { return VokEngine_ResetAudioDevice(); },
    [](Random&) -> size_t { return VokEngine_NetworkChanged(); },
    [](Random& r) -> size_t { return VokEngine_StartVideoPreview2(someDevice(r), nullptr); },
    [](Random&) -> size_t { return VokEngine_StopVideoPreview2(); },
    [](Random& r) -> size_t { return rawVideo(r); },
    [](Random&) -> size_t { return VokEngine_StartPlayingFileAsMicrophone("speech.wav"); },
    [](Random&) -> size_t { return VokEngine_StopPlayingFileAsMicrophone(); },
    [](Random&) -> size_t { return VokEngine_RegisterGetAudioActiveInfo(activeVoice); },
    [](Random& r) -> size_t { return VokEngine_GetDownLoadBitrate(pick(r, 3, 7), pick(r, 0, 1)); },
    [](Random& r) -> size_t {
        _MediaAudioOpt opt{uint8_t(pick(r, 0, 1)), 1, pick(r, 0, 3)};
        return VokEngine_SetAudioOpt(&opt);
    },
    [](Random&) -> size_t {
        // The codec strings are read through touch. A struct or string freed by Uninit on another
        // thread therefore shows up as a read of freed memory.
        const _StreamInfo* info = VokEngine_GetStreamInfo();
        return touch(info->audioCodec) + touch(info->videoCodec) + size_t(info->audioCount)
               + size_t(info->videoCount);
    },
    [](Random&) -> size_t {
        const _VokE_NetAdaptInfo* info = VokEngine_GetAdaptInfo();
        return touch(info->mac) + touch(info->ip) + touch(info->mask) + touch(info->gateway);
    },
    [](Random& r) -> size_t { return VokEngine_StartSendVideoDebug(pick(r, 0, 3)); },
    [](Random&) -> size_t { return VokEngine_StopVideoPreview(); },
    [](Random&) -> size_t { return VokEngine_SetMtuSize(1200); },
    [](Random&) -> size_t {
        // Declared without the VokEngine_ prefix and with no result, so 0 is returned for it.
        VokEngineRunningChgUSBVCapDev("Stand-in Camera");
        return 0;
    },
    [](Random&) -> size_t { return VokEngine_InAudioRawStream(0, 0, nullptr, nullptr); },
    [](Random&) -> size_t { return VokEngine_SetAndroidObjects(nullptr, nullptr, nullptr); },
    [](Random&) -> size_t { return VokEngine_MobileNetworkTypeNotify(NETWORK_TYPE_WIFI); },
};

// What the media stand-in does on its own: devices come and go, speaking levels and P2P
// states arrive on its thread.
void mediaChurn(Random& random)
{
    // The four cases are equally likely: the small device set, the larger device set, injected
    // speaking levels, and a P2P state.
    switch (pick(random, 0, 3)) {
    case 0:
        // Switching between the one-device and two-device sets means the lists returned by the
        // device getters change while the direct callers are reading them.
        MedaloHarness::setDevices({"Stand-in Microphone"}, {"Stand-in Speaker"},
                                  {"Stand-in Camera"});
        break;
    case 1:
        MedaloHarness::setDevices({"USB Mic", "Stand-in Microphone"},
                                  {"USB Speaker", "Stand-in Speaker"}, {"Stand-in Camera"});
        break;
    case 2:
        // Two speaker entries; the first one gets a random level from 0 to 100.
        MedaloHarness::injectActiveVoice({{3, pick(random, 0, 100)}, {7, 10}});
        break;
    default:
        MedaloHarness::injectP2pState(pick(random, 0, 1));
        break;
    }
}

// Used by the lifecycle thread to wait until the engine is either in the conference or powered on
// before it stops it again.
bool engineSettled()
{
    const int status = VokEngineCore::instance().status;
    return status == GSTATUS_INCONF || status == GSTATUS_POWER_ON;
}

// Matches the tsk_debug callback signature and does nothing.
void quiet(const void*, const char*) { }

} // namespace

class tst_VokEngineApiStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFunctionWhileTheEngineStartsAndStops();

private:
    // Base folder for the engine during the run; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_VokEngineApiStress::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The override is set before any VokEngine_Init, so every engine start during the run uses the
    // temporary folder.
    VokEngineCore::setBaseFolderOverride(m_dir.path().toStdString());
    CallServerHarness::reset();
    MedaloHarness::reset();
    EngineRecorder::reset();
    // The slots drive the engine on as the conference SDK does.
    EngineRecorder::setHook(0,
                            [] { VokEngine_ReqJoinConf(kConf, "pw", "me", 42, 0, false, false); });
    EngineRecorder::setHook(2, [] { VokEngine_ReqConfTermList(); });
    EngineRecorder::setHook(3, [] { VokEngine_UnInitMC(); });
    // Terminal 7 is the id targeted by DropTerm, MasterTransfer, LockVideo and the other verbs
    // above.
    CallServerHarness::addTerminal({7, "u7:Seven:p", false, false, false, false});
    // Refused calls log errors; thousands of them would only slow the run.
    tsk_debug_set_error_cb(quiet);
    tsk_debug_set_info_cb(quiet);
}

void tst_VokEngineApiStress::cleanupTestCase()
{
    // Whatever state the random threads left the engine in, the final Uninit must return 0.
    QCOMPARE(VokEngine_Uninit(), 0);
    tsk_debug_reset();
}

void tst_VokEngineApiStress::everyFunctionWhileTheEngineStartsAndStops()
{
    // Only the first lifecycle thread clears this flag. Every other loop runs until it does.
    std::atomic<bool> running{true};
    std::atomic<int> cycles{0};
    std::vector<std::thread> threads;

    // Starts the engine, links it to the media controller, lets it join (or not) and
    // stops it again, until the run time is over.
    threads.emplace_back([&] {
        Random random(1);
        const Clock::time_point end = Clock::now() + kRunTime;
        // The loop ends only when both conditions are met: the run time has passed and at least
        // kMinimumCycles cycles are done.
        while (Clock::now() < end || cycles < kMinimumCycles) {
            // Init can fail while the second thread holds the engine running. In that case the
            // linking and the wait are skipped, but Uninit below still runs.
            if (VokEngine_Init(EngineRecorder::table(), false, nullptr) == 0) {
                const char* relays[] = {"10.0.0.1:5000"};
                VokEngine_InitMC(relays, 1, 42, 0);
                // Mostly the engine is let reach the conference before it is stopped.
                const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(1000);
                // Three of the four values give true, so about 75% of cycles wait, for at most one
                // second, for the conference or power-on state.
                const bool wait = pick(random, 0, 3) != 0;
                while (wait && !engineSettled() && Clock::now() < settle)
                    std::this_thread::yield();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(random, 0, 20)));
            // Runs whether or not Init succeeded, so stopping an engine that is already stopped is
            // exercised too.
            VokEngine_Uninit();
            ++cycles;
        }
        // Ends the loops of all other threads.
        running = false;
    });
    // A second thread stops and starts the engine at random moments as well.
    threads.emplace_back([&] {
        Random random(2);
        // Every 20 to 250 ms, a coin flip chooses between Uninit and Init. This overlaps with the
        // first thread's own cycle at arbitrary points.
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(random, 20, 250)));
            if (pick(random, 0, 1) == 0)
                VokEngine_Uninit();
            else
                VokEngine_Init(EngineRecorder::table(), false, nullptr);
        }
    });
    // Device changes and media callbacks arrive every 0 to 5 ms, much faster than the verbs.
    threads.emplace_back([&] {
        Random random(3);
        while (running) {
            mediaChurn(random);
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(random, 0, 5)));
        }
    });
    // A plain int written only by the queued-verb thread. It is read after join, and join orders
    // those accesses.
    int verbs = 0;
    threads.emplace_back([&] {
        Random random(4);
        size_t read = 0;
        while (running) {
            if (pick(random, 0, kRareCallOdds) == 0)
                read += kRareCalls[pick(random, 0, int(std::size(kRareCalls)) - 1)](random);
            else
                read += kQueuedCalls[pick(random, 0, int(std::size(kQueuedCalls)) - 1)](random);
            ++verbs;
            // A gap of 5 to 30 ms lets the worker consume each event before the next one arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(random, 5, 30)));
        }
        Q_UNUSED(read);
    });
    // Each direct caller writes only its own element, so the threads never share a slot.
    std::vector<int> calls(kDirectCallers, 0);
    for (int t = 0; t < kDirectCallers; ++t) {
        // t is captured by value because the loop variable changes before the thread reads it.
        threads.emplace_back([&, t] {
            Random random(100 + t);
            size_t read = 0;
            // A do-while loop, so each direct caller makes at least one call even if running is
            // already false. The count > 0 check below relies on this.
            do {
                read += kDirectCalls[pick(random, 0, int(std::size(kDirectCalls)) - 1)](random);
                ++calls[t];
            } while (running);
            Q_UNUSED(read);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // These checks show that every kind of thread actually ran: enough lifecycle cycles, at least
    // one verb, and at least one call per direct caller.
    QVERIFY(cycles >= kMinimumCycles);
    QVERIFY(verbs > 0);
    for (int count : calls)
        QVERIFY(count > 0);
}

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(tst_VokEngineApiStress)
#include "tst_VokEngineApiStress.moc"
