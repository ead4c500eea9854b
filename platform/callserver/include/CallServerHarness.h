#ifndef CALLSERVERHARNESS_H
#define CALLSERVERHARNESS_H

#include "callserver_export.h"
#include "ICallServer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Test face of the call-signalling stand-in: scripts its answers, injects notices from
// remote terminals and the server, and observes the requests it received and its
// conference model. Acts on the one live client (the one CreateICallServer made last);
// the script and the model may be set up before the client exists. All functions may
// be called from any thread.
//
// Without a script the stand-in answers by these rules: InitStack succeeds; a join gets
// the next free terminal id (the first joiner becomes chair); the terminal list holds
// every terminal, this one included; a share request from the chair is granted, one from
// anybody else goes to the simulated chair (who agrees unless told otherwise), and a
// granted one stops the terminal that shared before, ahead of the answer; state
// notices (hand, camera, mute, video lock, name, sharer, chair) go to every terminal, this
// one included, and only when the state changes; marks, texts and running states go to
// the other terminals only.
class CALLSERVER_EXPORT CallServerHarness
{
public:
    // The client's operations, in the interface's order.
    enum class Op {
        InitStack = 1,
        FiniStack,
        ReqJoinConf,
        ReqExitConf,
        ReqConfTermList,
        ReqSendAssistVideo,
        IndHandUp,
        IndOpenCamera,
        IndCloseCamera,
        IndSendAssistVideoOn,
        IndSendAssistVideoOff,
        IndSendAssistVideoRelease,
        ReqChairEndConf,
        ReqDropTerm,
        ReqChairTransfer,
        ReqLockVideo,
        ReqUnLockVideo,
        ReqTerMute,
        ReqCancelTerMute,
        ReqSelectVideo,
        ReservedOperation21,
        ReqChangeName,
        ReqSendTextMsg,
        IndSendAssistVideoLabel,
        IndHeartBeat,
        ReservedOperation26,
        IndP2PInfoToMC,
        RspAssistVideoProxy,
        ReqMuteAll,
        ReqLockConf,
        IndRunningStatus,
        NetworkChanged
    };

    // How the stand-in treats a request.
    enum class Reply {
        Default, // the rules above
        Fail,    // accepted, but the answer says "not ok" (requests without an answer change
                 // nothing and send no notice)
        Refuse,  // the call returns 0; no answer
        Drop     // accepted (returns 1), then nothing: no answer, no state change
    };

    // What the simulated chair does with another terminal's request to share.
    enum class ChairDecision { Agree, Refuse, Hold };

    // One received request. ints and texts hold the arguments after the conference id, in
    // the operation's order (bools as 0/1; arrays as their count followed by the items:
    // select-video pairs as id, type; P2P addresses as ip, port). InitStack keeps user id,
    // relay count and packed address in ints, and copies of the relay addresses followed
    // by the base folder in texts (a null text as "").
    struct Request
    {
        Op op;
        std::uint64_t confId = 0;
        std::vector<long long> ints;
        std::vector<std::string> texts;
        std::thread::id callerThread;
    };

    struct Terminal
    {
        int id = 0;
        std::string text; // "uid:nick:pic" or a bare nick name
        bool muted = false;
        bool cameraOn = false;
        bool handUp = false;
        bool videoLocked = false;
    };

    using Notice = std::function<void(ICALLSERVER::ICallServerInfoSink&)>;
    using RequestObserver = std::function<void(const Request&)>;

    // Forgets the script, the journal, the observer and the model (terminals, chair,
    // sharer, lock, the next terminal id 1, the simulated chair agreeing). Call between
    // tests.
    static void reset();

    // From now on observer sees each request as it arrives, on the caller's thread and
    // before the stand-in acts on it, so a test can put requests and other events in one
    // order. It runs under the stand-in's lock: it must not call back into the stand-in
    // or this harness. Replaces the previous observer; null stops observing.
    static void observeRequests(RequestObserver observer);

    // From now on op is answered with reply; answers and notices caused by op come delayMs
    // later; reason is the fail reason / text of a failed answer.
    static void script(Op op, Reply reply, int delayMs = 0, const std::string& reason = {});
    static void setChairDecision(ChairDecision decision);
    static void setNextTerminalId(int id);

    // Model changes made by a remote terminal or the server. Each sends the matching
    // notice to this terminal when it is in the conference (and the state changed).
    static void addTerminal(const Terminal& terminal);                  // OnIndNewTerJoinConf
    static void removeTerminal(int id, const std::string& reason = {}); // OnIndTerLeaveConf
    static void setChair(int id);                                       // OnIndChairTransfer
    static void remoteShareStart(int sharerId);                         // OnIndAssistVideoOn
    static void remoteShareStop(int sharerId);                          // OnIndAssistVideoOff
    static void remoteShareRequest(int applicantId); // OnReqAssistVideoProxy (to the chair)
    // The simulated chair answers a held share request of this terminal.
    static bool chairAnswersShare(bool agree, const std::string& reason = {});

    // Delivers any notice on the stand-in's thread after delayMs. Arguments the notice
    // passes must live in the function's own copies. False when no client is live.
    static bool inject(Notice notice, int delayMs = 0);

    // Observation.
    static std::vector<Request> journal();
    static int requestCount(Op op);
    // Waits (up to timeoutMs) until at least count requests of op were received; the
    // last one goes to *last when given.
    static bool waitForRequest(Op op, int count = 1, int timeoutMs = 5000, Request* last = nullptr);
    // Waits until every answer and notice posted so far has been delivered.
    static bool waitIdle(int timeoutMs = 5000);
    static std::vector<Terminal> terminals();
    static int ownId();   // this terminal's id, 0 when not in a conference
    static int chairId(); // 0 when none
    static int sharerId();
    static bool conferenceLocked();
    static bool hasClient();
    // The thread every sink call of the live client comes from.
    static std::thread::id callbackThread();

    static const char* opName(Op op);
};

#endif
