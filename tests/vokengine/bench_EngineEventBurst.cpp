// Call-signalling events through the engine, from the call-signalling stand-in's thread to
// the callback table: how many the worker hands on per second (a burst of mute
// notices, none of which may be dropped), and how long a state change (a peer's projection stopped)
// waits behind a burst of 2,000 marks from a peer, and behind 5,000, 20,000 and 100,000 marks,
// texts or raised hands sent at once, beside the same notice's wait with nothing ahead of it,
// measured in the same run.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const uint64_t kConf = 7700001;
const int kPeer = 7;
const int kBurst = 2000;

std::atomic<int> g_mutes{0};
std::atomic<int> g_marks{0};
std::atomic<int> g_marksBeforeStop{-1};
std::atomic<Clock::rep> g_lastMute{0};
std::atomic<Clock::rep> g_stopped{0};
std::atomic<Clock::rep> g_sent{0}; // when the stand-in began the last burst

Clock::rep now()
{
    return Clock::now().time_since_epoch().count();
}

double msBetween(Clock::rep from, Clock::rep to)
{
    return std::chrono::duration<double, std::milli>(Clock::duration(to - from)).count();
}

// The recorder's table with light counters on the slots measured here.
_VOKENGINE_CALLBACK* countingTable()
{
    static _VOKENGINE_CALLBACK table = [] {
        _VOKENGINE_CALLBACK t = *EngineRecorder::table();
        t.onTermAudioRecMute = [](uint64_t, int, int, int) {
            g_lastMute = now();
            ++g_mutes;
        };
        t.onScreenDrawLabel = [](uint64_t, int, ScreenLableAttr*) { ++g_marks; };
        t.onRecvDualVideoClose = [](uint64_t, int) {
            g_marksBeforeStop = g_marks.load();
            g_stopped = now();
        };
        return t;
    }();
    return &table;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool joinConference()
{
    const char* relays[] = {"10.0.0.1:5000"};
    if (VokEngine_Init(countingTable(), false, nullptr) != 0
        || VokEngine_InitMC(relays, 1, 42, 0) != 0
        || !waitUntil([] { return VokEngineCore::instance().status == GSTATUS_IDLE; }, 10000))
        return false;
    return VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, true) == 0
           && waitUntil([] { return VokEngineCore::instance().status == GSTATUS_INCONF; }, 10000);
}

using Flood = void (*)(ICALLSERVER::ICallServerInfoSink& sink, int i);

void markFlood(ICALLSERVER::ICallServerInfoSink& sink, int i)
{
    sink.OnIndSendAssistVideolabel(kConf, 0, kPeer, 1, 2, 3, 0xff0000, 1, i % 1000, 20, 30, 40,
                                   1920, 1080);
}

void textFlood(ICALLSERVER::ICallServerInfoSink& sink, int)
{
    sink.IndTextMsgToTers(kConf, kPeer, "hello");
}

void handUpFlood(ICALLSERVER::ICallServerInfoSink& sink, int i)
{
    sink.OnIndNotifyTerHandUp(kConf, 0, kPeer, i % 2 == 0);
}

struct Delay
{
    double fromBurstMs = -1;  // from the burst's first notice leaving the stand-in
    double fromNoticeMs = -1; // from the state change leaving the stand-in
};

// How long a peer's projection stop takes to reach its slot behind size notices of flood.
Delay stopNoticeDelay(Flood flood, int size)
{
    static std::atomic<Clock::rep> noticeSent{0};
    g_stopped = 0;
    g_marksBeforeStop = -1;
    CallServerHarness::inject([flood, size](ICALLSERVER::ICallServerInfoSink& sink) {
        g_sent = now();
        for (int i = 0; i < size; ++i)
            flood(sink, i);
        noticeSent = now();
        sink.OnIndAssistVideoOff(kConf, 0, kPeer);
    });
    Delay delay;
    if (waitUntil([] { return g_stopped != 0; }, 120000)) {
        delay.fromBurstMs = msBetween(g_sent, g_stopped);
        delay.fromNoticeMs = msBetween(noticeSent, g_stopped);
    }
    CallServerHarness::waitIdle();
    waitUntil([] { return VokEngineCore::instance().scmQueue().isEmpty(); }, 120000);
    return delay;
}

void BM_SignallingEventsThroughTheEngine(benchmark::State& state)
{
    QTemporaryDir folder;
    VokEngineCore::setBaseFolderOverride(folder.path().toStdString());
    CallServerHarness::reset();
    MedaloHarness::reset();
    CallServerHarness::addTerminal({kPeer, "u7:Peer:pic", false, true, false, false});
    if (!joinConference()) {
        state.SkipWithError("the engine did not join the conference");
        VokEngine_Uninit();
        return;
    }

    for (auto _ : state) {
        // Alone: the notice's wait with an empty queue, a pass's worth.
        std::vector<double> alone;
        for (int i = 0; i < 15; ++i)
            alone.push_back(stopNoticeDelay(markFlood, 0).fromNoticeMs);
        std::sort(alone.begin(), alone.end());
        const double aloneMs = alone[alone.size() / 2];

        // Throughput: a burst of mute notices, every one handed on.
        g_mutes = 0;
        CallServerHarness::inject([](ICALLSERVER::ICallServerInfoSink& sink) {
            g_sent = now();
            for (int i = 0; i < kBurst; ++i)
                sink.OnIndTerMute(kConf, 0, kPeer, kPeer);
        });
        const bool allHandedOn = waitUntil([] { return g_mutes == kBurst; }, 120000);
        const double burstMs = msBetween(g_sent, g_lastMute);

        // Behind a burst of marks.
        g_marks = 0;
        const double behindMs = stopNoticeDelay(markFlood, kBurst).fromBurstMs;
        const int marksAhead = g_marksBeforeStop;

        // Behind large floods of each kind a peer may send by the thousand.
        const std::pair<const char*, Flood> floods[] = {
            {"marks", markFlood}, {"texts", textFlood}, {"hand_ups", handUpFlood}};
        for (const auto& [name, flood] : floods) {
            for (int size : {5000, 20000, 100000}) {
                const Delay delay = stopNoticeDelay(flood, size);
                const std::string key = "behind_" + std::to_string(size) + "_" + name;
                state.counters[key + "_from_notice_ms"] = delay.fromNoticeMs;
                state.counters[key + "_from_burst_ms"] = delay.fromBurstMs;
                state.counters[key + "_to_lone_ratio"] = aloneMs > 0 ? delay.fromNoticeMs / aloneMs
                                                                     : 0;
            }
        }

        state.counters["events_per_s"] = allHandedOn && burstMs > 0 ? kBurst / burstMs * 1000 : 0;
        state.counters["events_per_lone_wait"] = allHandedOn && burstMs > 0
                                                     ? kBurst / burstMs * aloneMs
                                                     : 0;
        state.counters["lone_state_change_ms"] = aloneMs;
        state.counters["state_change_behind_2000_marks_ms"] = behindMs;
        state.counters["behind_marks_to_lone_ratio"] = aloneMs > 0 ? behindMs / aloneMs : 0;
        state.counters["marks_handed_on_before_it"] = marksAhead;
        state.counters["marks_handed_on"] = g_marks.load();
    }
    VokEngine_Uninit();
}

} // namespace

BENCHMARK(BM_SignallingEventsThroughTheEngine)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
