// Opens a meeting through the conference SDK, lets a peer send a burst of share starts and
// stops, and returns from main while the engine works through them, the way the program
// ends. A static made after the engine started stands for the statics the SDK's callbacks
// use as they log (the logger's, Qt's): as it is destroyed, the engine must have stopped.
//
// usage: voksdk_exit_helper <base folder> <burst size>
// Exits 2 when the meeting does not open, 3 when the engine still ran as statics went.
#include "CallServerHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"
#include "VokSdk.h"
#include "VokSdkConferenceInfo.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint64 kConf = 8800124;
constexpr int kPeer = 7;

struct EngineStoppedBeforeStatics
{
    ~EngineStoppedBeforeStatics()
    {
        if (VokEngineCore::instance().status == GSTATUS_POWER_ON)
            return;
        std::fputs("the engine still ran as statics were destroyed\n", stderr);
        std::_Exit(3);
    }
};

bool openMeeting(Vok::VokSdk* sdk)
{
    Vok::VokSdkConferenceInfo info;
    info.setRelayAddr({QStringLiteral("10.0.0.1:5000")});
    info.setRelayServer({QStringLiteral("relay-a")});
    info.setConferenceId(kConf);
    info.setPandPort(0x0A000001ULL << 32 | 5060);
    return sdk->openConference(42, QStringLiteral("Me"), info, Vok::VokSdk::eJoinConference)
           && QTest::qWaitFor([sdk] { return sdk->currentTerminalId() != 0; }, 10000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <base folder> <burst size>\n", argv[0]);
        return 2;
    }
    const int burst = std::atoi(argv[2]);
    VokEngineCore::setBaseFolderOverride(argv[1]);
    CallServerHarness::addTerminal({kPeer, "u7:Peer:p", false, false, false, false});
    if (!openMeeting(Vok::VokSdk::instance()))
        return 2;
    static EngineStoppedBeforeStatics watch;
    CallServerHarness::inject([burst](ICALLSERVER::ICallServerInfoSink& sink) {
        const int own = CallServerHarness::ownId();
        for (int i = 0; i < burst; ++i) {
            if (i % 2 == 0)
                sink.OnIndAssistVideoOn(kConf, own, kPeer);
            else
                sink.OnIndAssistVideoOff(kConf, own, kPeer);
        }
    });
    // Returns with the burst on its way through the engine.
    return 0;
}
