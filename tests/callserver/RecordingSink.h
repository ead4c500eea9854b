/*
 * Declares a call-server sink for tests that keeps every callback it receives as a Call. A Call
 * holds the callback's name, its numeric arguments widened to long long, its text arguments copied
 * into strings, and the id of the calling thread. Callbacks append under m_mutex, and calls(),
 * count() and last() read under the same lock. A test can therefore poll from its own thread while
 * the server calls in from another.
 */
#ifndef RECORDINGSINK_H
#define RECORDINGSINK_H

#include "ICallServer.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Records every sink call with its arguments (texts copied) and the calling thread.
class RecordingSink : public ICALLSERVER::ICallServerInfoSink
{
public:
    // The integers and strings follow each callback's own argument order. A default Call has an
    // empty name.
    struct Call
    {
        std::string name;
        std::vector<long long> ints;
        std::vector<std::string> texts;
        // Which thread made the call, so tests can check whether callbacks arrive on the expected
        // thread.
        std::thread::id thread;
    };

    // A snapshot of all calls in arrival order.
    std::vector<Call> calls() const;
    int count(const std::string& name) const;
    // The last call of that name; an empty call when there is none.
    Call last(const std::string& name) const;

    void OnInitStack(bool ok) override;
    void OnFiniStack(int type) override;
    void OnNetStatus(int status) override;
    void OnRspJoinConf(bool ok, std::uint64_t confId, int termId, const char* mpAddress,
                       const ICALLSERVER::MediaPorts& ports, const char* failReason) override;
    void OnRspConfTermList(bool ok, std::uint64_t confId, int ownId, int chairId, int dualTermId,
                           int confLocked, const ICALLSERVER::TermEntry* list, int count,
                           const char* text) override;
    void OnRspSendAssistantVideo(bool ok, std::uint64_t confId, int termId,
                                 const char* text) override;
    void OnIndNewTerJoinConf(std::uint64_t confId, int ownId, const char* name, int termId,
                             bool muted, bool cameraOn) override;
    void OnIndTerLeaveConf(std::uint64_t confId, int ownId, const char* reason,
                           int termId) override;
    void OnIndNotifyTerHandUp(std::uint64_t confId, int ownId, int termId, bool up) override;
    void OnIndChairEndConf(std::uint64_t confId, int ownId, int chairId,
                           const char* reason) override;
    void OnIndChairTransfer(std::uint64_t confId, int ownId, int newChairId) override;
    void OnIndTerMute(std::uint64_t confId, int ownId, int operatorId, int termId) override;
    void OnIndCancelTerMute(std::uint64_t confId, int ownId, int operatorId, int termId) override;
    void OnIndChangeName(std::uint64_t confId, int ownId, int termId, const char* name) override;
    void OnIndAssistVideoOn(std::uint64_t confId, int ownId, int sharerId) override;
    void OnIndAssistVideoOff(std::uint64_t confId, int ownId, int sharerId) override;
    void OnIndTersCloseCamera(std::uint64_t confId, int ownId, int termId) override;
    void OnIndTersOpenCamera(std::uint64_t confId, int ownId, int termId) override;
    void OnIndChairLock(std::uint64_t confId, int ownId, int termId) override;
    void OnIndChairUnLock(std::uint64_t confId, int ownId, int termId) override;
    void OnCmdStartSendVideo(int level) override;
    void OnCmdStopSendVideo() override;
    void OnIndSendLimits(std::uint64_t confId, int termId, int limitedId) override;
    void OnCmdReOpenMediaPort(const char* mpAddress, const ICALLSERVER::MediaPorts& ports) override;
    void OnCmdTerStartP2P(std::uint64_t confId, int ownId, int peerId) override;
    void OnCmdTerStopP2P(std::uint64_t confId, int ownId, int peerId) override;
    void OnIndP2PInfoToTer(std::uint64_t confId, int ownId, int peerId, int natType,
                           const ICALLSERVER::NetAddr& mapped, const ICALLSERVER::NetAddr* locals,
                           int count) override;
    void IndTextMsgToTers(std::uint64_t confId, int senderId, const char* text) override;
    void OnIndAssistVideolabelClear(std::uint64_t confId, int ownId, int termId) override;
    void OnIndSendAssistVideolabel(std::uint64_t confId, int ownId, int labelterId, int operateType,
                                   int lableType, int lableSize, int lableColor, int lineType,
                                   int leftUpX, int leftUpY, int rightDownX, int rightDownY,
                                   int resolutionX, int resolutionY) override;
    void OnReqAssistVideoProxy(std::uint64_t confId, int ownId, int applicantId) override;
    void OnIndTerMuteAll(std::uint64_t confId, int ownId, bool mute) override;
    void OnIndTermStatusToTerm(std::uint64_t confId, int termId, int statusTermId, int statusId,
                               int statusSubId, const char* text) override;

private:
    // texts defaults to empty, so callbacks without text arguments pass only their integers.
    void record(const char* name, std::initializer_list<long long> ints,
                std::vector<std::string> texts = {});

    // Mutable so the const readers can lock it.
    mutable std::mutex m_mutex;
    // In arrival order. Entries are only ever added; no member removes them.
    std::vector<Call> m_calls;
};

#endif
