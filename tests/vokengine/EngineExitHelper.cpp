// Starts the engine and returns from main without VokEngine_Uninit, the way the program
// ends: whatever the engine still runs is torn down by the process exit alone.
//
// usage: vokengine_exit_helper <base folder> init|share|watch
//   init   initialised only
//   share  in a meeting, sending this terminal's share stream
//   watch  in a meeting, receiving the simulated peer's share stream (the base folder's
//          vokengine.ini describes a peer that projects)
// Exits 2 when the engine never reaches the wanted state.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

namespace {

constexpr uint64_t kConf = 7700001;
constexpr int kWaitMs = 10000;

bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int engineStatus()
{
    return VokEngineCore::instance().status.load();
}

bool joinMeeting()
{
    const char* relays[] = {"10.0.0.1:5000"};
    return VokEngine_InitMC(relays, 1, 42, 0) == 0
           && waitUntil([] { return engineStatus() == GSTATUS_IDLE; })
           && VokEngine_ReqJoinConf(kConf, "", "exit helper", 42, 0, false, true) == 0
           && waitUntil([] { return engineStatus() == GSTATUS_INCONF; });
}

bool shareOwnScreen()
{
    return VokEngine_StartSendDualVideo(0x2a) == 0
           && MedaloHarness::waitFor(
               [](const MedaloHarness::State& s) { return s.shareSendTerm != 0; }, kWaitMs);
}

bool watchPeerShare()
{
    // Slot 6: the engine knows the peer and its share stream.
    if (!waitUntil([] { return EngineRecorder::count(6) >= 1; }))
        return false;
    const _RVideoParam open{CallServerHarness::sharerId(), 0, 0, CFG_VIDEO_DESKTOP_OPEN_TYPE};
    return VokEngine_SelectVideo(&open, 1) == 0
           && waitUntil([] { return EngineRecorder::count(23) >= 2; }); // slot 23: render
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <base folder> init|share|watch\n", argv[0]);
        return 2;
    }
    const char* mode = argv[2];
    VokEngineCore::setBaseFolderOverride(argv[1]);
    if (VokEngine_Init(EngineRecorder::table(), false, nullptr) != 0)
        return 2;
    if (std::strcmp(mode, "init") == 0)
        return 0;
    if (!joinMeeting())
        return 2;
    if (std::strcmp(mode, "share") == 0)
        return shareOwnScreen() ? 0 : 2;
    if (std::strcmp(mode, "watch") == 0)
        return watchPeerShare() ? 0 : 2;
    return 2;
}
