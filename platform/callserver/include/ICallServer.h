#ifndef ICALLSERVER_H
#define ICALLSERVER_H

#include "callserver_export.h"

#include <cstdint>

// Call-signalling client: talks to the conference's media controller for this terminal.
//
// Rules that hold for every operation below:
// - Requests return 1 when accepted for sending and 0 (or less) when refused (no stack,
//   not in that conference, not allowed, bad argument). A refused request gets no answer.
// - Answers and notices come only through the ICallServerInfoSink, always from the
//   library's own thread, never from inside the request call.
// - Everything a sink operation receives (texts, arrays, records) is valid only during
//   that call: copy what you keep.
// - DeleteICallServer stops the library's thread: no sink call runs after it returns.
namespace ICALLSERVER {

// An IPv4 address (host byte order: 0x7f000001 is 127.0.0.1) and a port.
struct NetAddr
{
    std::int32_t ip;
    std::uint16_t port;
};

// The media processor's ports for the five channels of a conference: audio, video high,
// video middle, video low and the share stream.
struct MediaPorts
{
    std::uint16_t a_rtp, a_rtcp;
    std::uint16_t v_rtp, v_rtcp;
    std::uint16_t v2_rtp, v2_rtcp;
    std::uint16_t v3_rtp, v3_rtcp;
    std::uint16_t d_rtp, d_rtcp;
};

// One terminal of a terminal-list answer. name is "uid:nick:pic" or a bare nick name.
struct TermEntry
{
    int termId;
    const char* name;
    bool muted;
    bool cameraOn;
    bool handUp;
};

// One entry of a video selection: the terminal and the video type wanted from it.
struct VideoSelect
{
    int termId;
    int videoType;
};

// The notices and answers of the library. "ownId" is the receiving terminal's id.
class CALLSERVER_EXPORT ICallServerInfoSink
{
public:
    virtual ~ICallServerInfoSink() = default;

    // 0: the stack is up (ok) or could not start.
    virtual void OnInitStack(bool ok) = 0;
    // 1: the stack finished; type 1 after a finish request, 2 when the link was lost.
    virtual void OnFiniStack(int type) = 0;
    // 2: network state of the link (0 down, 1 up).
    virtual void OnNetStatus(int status) = 0;
    // 3: join answer; termId is this terminal's id in the conference (-1 on failure).
    virtual void OnRspJoinConf(bool ok, std::uint64_t confId, int termId, const char* mpAddress,
                               const MediaPorts& ports, const char* failReason) = 0;
    // 4: terminal-list answer; confLocked is 1 while the conference is locked.
    virtual void OnRspConfTermList(bool ok, std::uint64_t confId, int ownId, int chairId,
                                   int dualTermId, int confLocked, const TermEntry* list, int count,
                                   const char* text) = 0;
    // 5: answer to the request to send the share stream.
    virtual void OnRspSendAssistantVideo(bool ok, std::uint64_t confId, int termId,
                                         const char* text) = 0;
    // 6: a terminal joined.
    virtual void OnIndNewTerJoinConf(std::uint64_t confId, int ownId, const char* name, int termId,
                                     bool muted, bool cameraOn) = 0;
    // 7: a terminal left (or was dropped).
    virtual void OnIndTerLeaveConf(std::uint64_t confId, int ownId, const char* reason,
                                   int termId) = 0;
    // 8: a hand went up or down.
    virtual void OnIndNotifyTerHandUp(std::uint64_t confId, int ownId, int termId, bool up) = 0;
    // 9: the chair ended the conference.
    virtual void OnIndChairEndConf(std::uint64_t confId, int ownId, int chairId,
                                   const char* reason) = 0;
    // 10: the chair passed to newChairId.
    virtual void OnIndChairTransfer(std::uint64_t confId, int ownId, int newChairId) = 0;
    // 11, 12: operatorId muted / unmuted termId's microphone.
    virtual void OnIndTerMute(std::uint64_t confId, int ownId, int operatorId, int termId) = 0;
    virtual void OnIndCancelTerMute(std::uint64_t confId, int ownId, int operatorId,
                                    int termId) = 0;
    // 13: a terminal changed its name.
    virtual void OnIndChangeName(std::uint64_t confId, int ownId, int termId, const char* name) = 0;
    // 14, 15: sharerId started / stopped sending the share stream.
    virtual void OnIndAssistVideoOn(std::uint64_t confId, int ownId, int sharerId) = 0;
    virtual void OnIndAssistVideoOff(std::uint64_t confId, int ownId, int sharerId) = 0;
    // 16, 17: a terminal switched its camera off / on.
    virtual void OnIndTersCloseCamera(std::uint64_t confId, int ownId, int termId) = 0;
    virtual void OnIndTersOpenCamera(std::uint64_t confId, int ownId, int termId) = 0;
    // 18, 19: the chair locked / unlocked termId's video.
    virtual void OnIndChairLock(std::uint64_t confId, int ownId, int termId) = 0;
    virtual void OnIndChairUnLock(std::uint64_t confId, int ownId, int termId) = 0;
    // 20, 21: the media controller asks this terminal to send video at level (1 low,
    // 2 low+middle, 3 all) / to stop sending video.
    virtual void OnCmdStartSendVideo(int level) = 0;
    virtual void OnCmdStopSendVideo() = 0;
    // 22: termId's high video is limited by limitedId.
    virtual void OnIndSendLimits(std::uint64_t confId, int termId, int limitedId) = 0;
    // 23: the media processor moved: use these ports from now on.
    virtual void OnCmdReOpenMediaPort(const char* mpAddress, const MediaPorts& ports) = 0;
    // 24, 25: start / stop a P2P link with peerId.
    virtual void OnCmdTerStartP2P(std::uint64_t confId, int ownId, int peerId) = 0;
    virtual void OnCmdTerStopP2P(std::uint64_t confId, int ownId, int peerId) = 0;
    // 26: the P2P peer's addresses.
    virtual void OnIndP2PInfoToTer(std::uint64_t confId, int ownId, int peerId, int natType,
                                   const NetAddr& mapped, const NetAddr* locals, int count) = 0;
    // 27: a text message from senderId.
    virtual void IndTextMsgToTers(std::uint64_t confId, int senderId, const char* text) = 0;
    // 28: termId cleared the marks on the shared screen.
    virtual void OnIndAssistVideolabelClear(std::uint64_t confId, int ownId, int termId) = 0;
    // 29: a screen mark from labelterId.
    virtual void OnIndSendAssistVideolabel(std::uint64_t confId, int ownId, int labelterId,
                                           int operateType, int lableType, int lableSize,
                                           int lableColor, int lineType, int leftUpX, int leftUpY,
                                           int rightDownX, int rightDownY, int resolutionX,
                                           int resolutionY) = 0;
    // 30: applicantId asks the chair (this terminal) for leave to share.
    virtual void OnReqAssistVideoProxy(std::uint64_t confId, int ownId, int applicantId) = 0;
    // 31: the chair muted (mute) or unmuted every other terminal.
    virtual void OnIndTerMuteAll(std::uint64_t confId, int ownId, bool mute) = 0;
    // 32: statusTermId reports a running status.
    virtual void OnIndTermStatusToTerm(std::uint64_t confId, int termId, int statusTermId,
                                       int statusId, int statusSubId, const char* text) = 0;
};

// The requests of this terminal. "ownId" is this terminal's id in the conference.
class CALLSERVER_EXPORT ICallServer
{
public:
    virtual ~ICallServer() = default;

    // 1: starts the stack; the answer is OnInitStack.
    virtual int InitStack(int userId, const char* const* relayList, int relayCount,
                          std::uint64_t ipAndPort, const char* baseDir) = 0;
    // 2: finishes the stack (type 1 at shut-down).
    virtual int FiniStack(int type) = 0;
    // 3: joins; the answer is OnRspJoinConf.
    virtual int ReqJoinConf(std::uint64_t confId, const char* password, const char* nickName,
                            const char* userId, bool muted, bool cameraOn) = 0;
    // 4: leaves.
    virtual int ReqExitConf(std::uint64_t confId, int termId, const char* reason) = 0;
    // 5: asks for the terminal list; the answer is OnRspConfTermList.
    virtual int ReqConfTermList(std::uint64_t confId, int ownId) = 0;
    // 6: asks to send the share stream; the answer is OnRspSendAssistantVideo.
    virtual int ReqSendAssistVideo(std::uint64_t confId, int ownId) = 0;
    // 7: raises or lowers the hand.
    virtual int IndHandUp(std::uint64_t confId, int ownId, bool up) = 0;
    // 8, 9: the camera was switched on / off.
    virtual int IndOpenCamera(std::uint64_t confId, int ownId) = 0;
    virtual int IndCloseCamera(std::uint64_t confId, int ownId) = 0;
    // 10, 11, 12: the share stream is being sent / stopped / released.
    virtual int IndSendAssistVideoOn(std::uint64_t confId, int ownId) = 0;
    virtual int IndSendAssistVideoOff(std::uint64_t confId, int ownId) = 0;
    virtual int IndSendAssistVideoRelease(std::uint64_t confId, int ownId) = 0;
    // 13: the chair ends the conference for everyone.
    virtual int ReqChairEndConf(std::uint64_t confId, int termId) = 0;
    // 14..19: chair operations on targetId (mute/unmute are also allowed on oneself).
    virtual int ReqDropTerm(std::uint64_t confId, int ownId, int targetId) = 0;
    virtual int ReqChairTransfer(std::uint64_t confId, int ownId, int targetId) = 0;
    virtual int ReqLockVideo(std::uint64_t confId, int ownId, int targetId) = 0;
    virtual int ReqUnLockVideo(std::uint64_t confId, int ownId, int targetId) = 0;
    virtual int ReqTerMute(std::uint64_t confId, int ownId, int targetId) = 0;
    virtual int ReqCancelTerMute(std::uint64_t confId, int ownId, int targetId) = 0;
    // 20: the videos this terminal wants to receive.
    virtual int ReqSelectVideo(std::uint64_t confId, int ownId, const VideoSelect* list,
                               int count) = 0;
    // 21: kept for the operation order; always refused.
    virtual int ReservedOperation21() = 0;
    // 22: renames this terminal.
    virtual int ReqChangeName(std::uint64_t confId, int ownId, const char* name) = 0;
    // 23: a text message to the target terminals.
    virtual int ReqSendTextMsg(std::uint64_t confId, int termId, const int* targets, int count,
                               const char* text) = 0;
    // 24: a screen mark for the other terminals.
    virtual int IndSendAssistVideoLabel(std::uint64_t confId, int termId, int operateType,
                                        int lableType, int lableSize, int lableColor, int lineType,
                                        int leftUpX, int leftUpY, int rightDownX, int rightDownY,
                                        int resolutionX, int resolutionY) = 0;
    // 25: heartbeat while in a conference.
    virtual int IndHeartBeat(std::uint64_t confId, int ownId) = 0;
    // 26: kept for the operation order; always refused.
    virtual int ReservedOperation26() = 0;
    // 27: this terminal's P2P addresses for peerId.
    virtual int IndP2PInfoToMC(std::uint64_t confId, int ownId, int peerId, int natType,
                               const NetAddr& mapped, const NetAddr* locals, int count) = 0;
    // 28: the chair's answer to applicantId's request to share.
    virtual int RspAssistVideoProxy(std::uint64_t confId, int termId, int applicantId, bool agree,
                                    const char* reason) = 0;
    // 29: the chair mutes or unmutes every other terminal.
    virtual int ReqMuteAll(std::uint64_t confId, int termId, bool mute) = 0;
    // 30: the chair locks or unlocks the conference (no one else may join while locked).
    virtual int ReqLockConf(std::uint64_t confId, int termId, bool lock) = 0;
    // 31: a running status for the other terminals.
    virtual int IndRunningStatus(std::uint64_t confId, int termId, int type, int value,
                                 const char* text) = 0;
    // 32: the local network changed.
    virtual int NetworkChanged() = 0;
};

} // namespace ICALLSERVER

// Creates the client for sink (which must outlive it); NULL for a NULL sink.
CALLSERVER_EXPORT ICALLSERVER::ICallServer* CreateICallServer(
    ICALLSERVER::ICallServerInfoSink* sink);
// Stops the client's thread (no sink call after return) and frees it. NULL is fine.
CALLSERVER_EXPORT void DeleteICallServer(ICALLSERVER::ICallServer* client);

#endif
