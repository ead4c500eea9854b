#ifndef CALLSERVER_CALLSERVER_H
#define CALLSERVER_CALLSERVER_H

#include "CallServerHarness.h"
#include "ICallServer.h"
#include "PeerOrders.h"
#include "SimulatedPeer.h"
#include "StandInState.h"
#include "TskTaskThread.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

// The in-process call-signalling client: answers from the conference model in
// StandInState, following the harness's script, and calls the sink from its own thread.
class CallServer : public ICALLSERVER::ICallServer
{
public:
    using Sink = ICALLSERVER::ICallServerInfoSink;
    using Notice = CallServerHarness::Notice;

    explicit CallServer(Sink* sink);
    ~CallServer() override;

    // Runs notice against the sink on the client's thread after delayMs.
    bool deliver(Notice notice, int delayMs = 0);
    // The same for a notice that takes one text: the text is the notice's own copy and
    // is overwritten once the sink returns.
    bool deliverText(std::string text, std::function<void(Sink&, const char*)> notice,
                     int delayMs = 0);
    // Stops the thread; nothing is delivered after it returns.
    void stop();
    std::thread::id threadId() const { return m_thread.id(); }

    // Model changes shared with the harness; the caller holds the state lock.
    // Sets the sharer (0: none) and tells this terminal, closing the previous sharer first.
    void changeSharer(int sharerId, int delayMs = 0);
    // Answers this terminal's request to share; a granted one first stops another sharer.
    void answerShare(bool ok, const std::string& reason, int delayMs = 0);

    int InitStack(int userId, const char* const* relayList, int relayCount, std::uint64_t ipAndPort,
                  const char* baseDir) override;
    int FiniStack(int type) override;
    int ReqJoinConf(std::uint64_t confId, const char* password, const char* nickName,
                    const char* userId, bool muted, bool cameraOn) override;
    int ReqExitConf(std::uint64_t confId, int termId, const char* reason) override;
    int ReqConfTermList(std::uint64_t confId, int ownId) override;
    int ReqSendAssistVideo(std::uint64_t confId, int ownId) override;
    int IndHandUp(std::uint64_t confId, int ownId, bool up) override;
    int IndOpenCamera(std::uint64_t confId, int ownId) override;
    int IndCloseCamera(std::uint64_t confId, int ownId) override;
    int IndSendAssistVideoOn(std::uint64_t confId, int ownId) override;
    int IndSendAssistVideoOff(std::uint64_t confId, int ownId) override;
    int IndSendAssistVideoRelease(std::uint64_t confId, int ownId) override;
    int ReqChairEndConf(std::uint64_t confId, int termId) override;
    int ReqDropTerm(std::uint64_t confId, int ownId, int targetId) override;
    int ReqChairTransfer(std::uint64_t confId, int ownId, int targetId) override;
    int ReqLockVideo(std::uint64_t confId, int ownId, int targetId) override;
    int ReqUnLockVideo(std::uint64_t confId, int ownId, int targetId) override;
    int ReqTerMute(std::uint64_t confId, int ownId, int targetId) override;
    int ReqCancelTerMute(std::uint64_t confId, int ownId, int targetId) override;
    int ReqSelectVideo(std::uint64_t confId, int ownId, const ICALLSERVER::VideoSelect* list,
                       int count) override;
    int ReservedOperation21() override;
    int ReqChangeName(std::uint64_t confId, int ownId, const char* name) override;
    int ReqSendTextMsg(std::uint64_t confId, int termId, const int* targets, int count,
                       const char* text) override;
    int IndSendAssistVideoLabel(std::uint64_t confId, int termId, int operateType, int lableType,
                                int lableSize, int lableColor, int lineType, int leftUpX,
                                int leftUpY, int rightDownX, int rightDownY, int resolutionX,
                                int resolutionY) override;
    int IndHeartBeat(std::uint64_t confId, int ownId) override;
    int ReservedOperation26() override;
    int IndP2PInfoToMC(std::uint64_t confId, int ownId, int peerId, int natType,
                       const ICALLSERVER::NetAddr& mapped, const ICALLSERVER::NetAddr* locals,
                       int count) override;
    int RspAssistVideoProxy(std::uint64_t confId, int termId, int applicantId, bool agree,
                            const char* reason) override;
    int ReqMuteAll(std::uint64_t confId, int termId, bool mute) override;
    int ReqLockConf(std::uint64_t confId, int termId, bool lock) override;
    int IndRunningStatus(std::uint64_t confId, int termId, int type, int value,
                         const char* text) override;
    int NetworkChanged() override;

private:
    using Op = CallServerHarness::Op;
    using Reply = CallServerHarness::Reply;
    using Script = StandInState::Script;

    // Journals a request made in the conference; the script for it. Caller holds the lock.
    Script receive(Op op, std::uint64_t confId, std::initializer_list<long long> ints,
                   std::initializer_list<std::string> texts = {});
    // A request that only goes to the other terminals: journaled, accepted while in the
    // conference.
    int toOthers(Op op, std::uint64_t confId, int termId, std::initializer_list<long long> ints,
                 std::initializer_list<std::string> texts = {});
    // A change of one terminal's flag by its owner or (chairOnly / another target) by
    // the chair; the notice goes out when the flag changed.
    int flagChange(Op op, std::uint64_t confId, int ownId, int targetId, bool chairOnly,
                   bool CallServerHarness::Terminal::*flag, bool value, Notice notice);
    // This terminal starts (sending) or stops sending the share stream.
    int ownShare(Op op, std::uint64_t confId, int ownId, bool sending);
    void simulatedPeerJoins();
    // Carries out the simulated peer's new orders and looks for more a moment later.
    // Client thread.
    void followOrders();
    void peerMarks(const std::vector<int>& mark);

    Sink* m_sink;
    StandInState& m_state;
    SimulatedPeer m_peer;
    // Made once, by the first InitStack that finds orders; used on the client thread.
    std::unique_ptr<PeerOrders> m_orders;
    Tsk::TaskThread m_thread;
};

#endif
