#ifndef MEDALOHARNESS_H
#define MEDALOHARNESS_H

#include "medalo_export.h"
#include "Medalo.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Test face of the media stand-in: sets its devices and local P2P address, injects
// remote frames, speaking levels and P2P states (delivered on the media thread), and
// observes what the media core was asked to do. All functions may be called from any
// thread; the settings hold across InitMediaCore / UnInitMediaCore until reset().
class MEDALO_EXPORT MedaloHarness
{
public:
    struct RawFrame
    {
        int streamType = 0;
        int format = 0;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> data; // a copy of the length bytes given
    };

    struct Channel
    {
        std::string rtcpAddress;
        int rtcpPort = 0;
        std::string rtpAddress;
        int rtpPort = 0;
    };

    // A snapshot of the media core.
    struct State
    {
        bool initialised = false;
        std::string baseDir;
        bool talkInitialised = false;
        MediaMulTalkParam talkParam{};
        bool talkRunning = false;
        Channel channels[MEDIA_CHANNEL_COUNT];
        std::vector<std::pair<int, int>> recvStreams; // (termId, mediaType), in adding order
        bool sendAudio = false;
        bool sendVideo[3] = {false, false, false}; // streams 1 low, 2 middle, 3 high
        int reqSendVideoLevel = 0;
        int shareSendTerm = 0; // 0: not sending the share stream
        uintptr_t shareWindow = 0;
        int shareChannels = 0;
        int shareFlag = 0;
        std::vector<int> shareReceive; // terminals whose share stream is received
        bool p2pAvailable = false;
        MediaP2pAddress peerAddress{};
        std::vector<int> keyFrameRequests;
        bool relayEnabled = false;
        std::string relayServer;
        std::string captureDevice;
        std::string outputDevice;
        std::string videoDevice;
        int speakerLevel = 0;
        int speakerMode = 0;
        bool micTest = false;
        bool speakerTest = false;
        std::string micTestDevice;     // the device of the running microphone test
        std::string speakerTestDevice; // the device of the running speaker test
        int micLevel = 0;              // the input level each microphone test step reports
        bool preview = false;
        std::string playingFile; // file played as the microphone, empty when none
        int rawFrameCount = 0;
        RawFrame lastRawFrame;
        int framesRendered = 0; // render callbacks made
    };

    using ChangeObserver = std::function<void(const State&)>;

    // Back to the start-up devices, no local P2P address, an empty record and no observer.
    static void reset();
    // From now on observer sees the record right after each change a media call (or a
    // callback delivery) makes, on the thread that made it and in the order the changes
    // happen. It runs under the media core's lock: it must not call back into the media
    // core or this harness. Replaces the previous observer; null stops observing.
    static void observeChanges(ChangeObserver observer);
    static void setDevices(const std::vector<std::string>& capture,
                           const std::vector<std::string>& output,
                           const std::vector<std::string>& video);
    static void setLocalP2pAddress(const MediaP2pAddress& address);
    // The input level that each step of a microphone test reports from now on.
    static void setMicLevel(int level);

    // Deliver through the registered callbacks on the media thread. False when the media
    // core is not initialised or no callback is registered (frames also need a started
    // multi-talk). The frame is I420 of width x height (see MediaCoreRenderCallback).
    static bool injectFrame(int termId, int flag, int width, int height,
                            std::vector<unsigned char> i420);
    static bool injectActiveVoice(std::vector<MediaVoiceActive> levels);
    static bool injectP2pState(int state);

    static State state();
    // Waits (up to timeoutMs) until predicate holds for the state.
    static bool waitFor(const std::function<bool(const State&)>& predicate, int timeoutMs = 5000);
    // Waits until everything injected so far has been delivered.
    static bool waitIdle(int timeoutMs = 5000);
    // The thread every callback comes from (while initialised).
    static std::thread::id callbackThread();
};

#endif
