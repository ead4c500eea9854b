/*
 * Records call-server callbacks. Each callback turns its arguments into one Call holding a list of
 * integers, a list of copied strings and the calling thread's id. The Call is appended under a
 * mutex, so callbacks may arrive on any thread while a test reads. Most callbacks go through
 * record(); the term-list callback builds its vectors itself because its length depends on count.
 * Readers take the same lock and either copy or scan the list.
 */
#include "RecordingSink.h"

#include <algorithm>

namespace {
// A null pointer becomes "<null>". Building a std::string from null is undefined, and this also
// lets tests tell a null text from an empty one.
std::string copy(const char* text)
{
    return text ? std::string(text) : std::string("<null>");
}
} // namespace

// Bool arguments arrive as 0 or 1, and name is converted to a std::string when the Call is built.
void RecordingSink::record(const char* name, std::initializer_list<long long> ints,
                           std::vector<std::string> texts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller's thread id is stored so tests can check which thread delivered each callback.
    m_calls.push_back({name, ints, std::move(texts), std::this_thread::get_id()});
}

// Returns a copy taken under the lock, so the caller can iterate it while callbacks keep arriving.
std::vector<RecordingSink::Call> RecordingSink::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Counts by exact name match in a linear scan.
int RecordingSink::count(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const Call& c) { return c.name == name; }));
}

RecordingSink::Call RecordingSink::last(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Scans from the newest call, so the most recent match wins.
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
        if (it->name == name)
            return *it;
    }
    // With no match, this is a value-initialised Call: empty name, empty vectors and a default
    // thread id.
    return {};
}

void RecordingSink::OnInitStack(bool ok)
{
    record("OnInitStack", {ok});
}
void RecordingSink::OnFiniStack(int type)
{
    record("OnFiniStack", {type});
}
void RecordingSink::OnNetStatus(int status)
{
    record("OnNetStatus", {status});
}

void RecordingSink::OnRspJoinConf(bool ok, std::uint64_t confId, int termId, const char* mpAddress,
                                  const ICALLSERVER::MediaPorts& ports, const char* failReason)
{
    // confId is cast because narrowing inside a brace list does not compile. Values above 2^63−1
    // wrap to negative, so 2^63 becomes −2^63. Of the ports, only a_rtp and d_rtcp are kept.
    record("OnRspJoinConf", {ok, static_cast<long long>(confId), termId, ports.a_rtp, ports.d_rtcp},
           {copy(mpAddress), copy(failReason)});
}

void RecordingSink::OnRspConfTermList(bool ok, std::uint64_t confId, int ownId, int chairId,
                                      int dualTermId, int confLocked,
                                      const ICALLSERVER::TermEntry* list, int count,
                                      const char* text)
{
    // Layout: seven fixed integers then one termId per entry, and text then one name per entry.
    // For count 2 this gives 9 integers and 3 strings. list is read only for i < count, so count 0
    // or less never touches it.
    std::vector<std::string> texts{copy(text)};
    std::vector<long long> ints{
        ok, static_cast<long long>(confId), ownId, chairId, dualTermId, confLocked, count};
    for (int i = 0; i < count; ++i) {
        ints.push_back(list[i].termId);
        texts.push_back(copy(list[i].name));
    }
    // Locks itself because it appends directly instead of going through record().
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({"OnRspConfTermList", ints, texts, std::this_thread::get_id()});
}

void RecordingSink::OnRspSendAssistantVideo(bool ok, std::uint64_t confId, int termId,
                                            const char* text)
{
    record("OnRspSendAssistantVideo", {ok, static_cast<long long>(confId), termId}, {copy(text)});
}

void RecordingSink::OnIndNewTerJoinConf(std::uint64_t confId, int ownId, const char* name,
                                        int termId, bool muted, bool cameraOn)
{
    record("OnIndNewTerJoinConf", {static_cast<long long>(confId), ownId, termId, muted, cameraOn},
           {copy(name)});
}

void RecordingSink::OnIndTerLeaveConf(std::uint64_t confId, int ownId, const char* reason,
                                      int termId)
{
    record("OnIndTerLeaveConf", {static_cast<long long>(confId), ownId, termId}, {copy(reason)});
}

void RecordingSink::OnIndNotifyTerHandUp(std::uint64_t confId, int ownId, int termId, bool up)
{
    record("OnIndNotifyTerHandUp", {static_cast<long long>(confId), ownId, termId, up});
}

void RecordingSink::OnIndChairEndConf(std::uint64_t confId, int ownId, int chairId,
                                      const char* reason)
{
    record("OnIndChairEndConf", {static_cast<long long>(confId), ownId, chairId}, {copy(reason)});
}

void RecordingSink::OnIndChairTransfer(std::uint64_t confId, int ownId, int newChairId)
{
    record("OnIndChairTransfer", {static_cast<long long>(confId), ownId, newChairId});
}

void RecordingSink::OnIndTerMute(std::uint64_t confId, int ownId, int operatorId, int termId)
{
    record("OnIndTerMute", {static_cast<long long>(confId), ownId, operatorId, termId});
}

void RecordingSink::OnIndCancelTerMute(std::uint64_t confId, int ownId, int operatorId, int termId)
{
    record("OnIndCancelTerMute", {static_cast<long long>(confId), ownId, operatorId, termId});
}

void RecordingSink::OnIndChangeName(std::uint64_t confId, int ownId, int termId, const char* name)
{
    record("OnIndChangeName", {static_cast<long long>(confId), ownId, termId}, {copy(name)});
}

void RecordingSink::OnIndAssistVideoOn(std::uint64_t confId, int ownId, int sharerId)
{
    record("OnIndAssistVideoOn", {static_cast<long long>(confId), ownId, sharerId});
}

void RecordingSink::OnIndAssistVideoOff(std::uint64_t confId, int ownId, int sharerId)
{
    record("OnIndAssistVideoOff", {static_cast<long long>(confId), ownId, sharerId});
}

void RecordingSink::OnIndTersCloseCamera(std::uint64_t confId, int ownId, int termId)
{
    record("OnIndTersCloseCamera", {static_cast<long long>(confId), ownId, termId});
}

void RecordingSink::OnIndTersOpenCamera(std::uint64_t confId, int ownId, int termId)
{
    record("OnIndTersOpenCamera", {static_cast<long long>(confId), ownId, termId});
}

void RecordingSink::OnIndChairLock(std::uint64_t confId, int ownId, int termId)
{
    record("OnIndChairLock", {static_cast<long long>(confId), ownId, termId});
}

void RecordingSink::OnIndChairUnLock(std::uint64_t confId, int ownId, int termId)
{
    record("OnIndChairUnLock", {static_cast<long long>(confId), ownId, termId});
}

void RecordingSink::OnCmdStartSendVideo(int level)
{
    record("OnCmdStartSendVideo", {level});
}
void RecordingSink::OnCmdStopSendVideo()
{
    // Records no arguments, so tests can only count this call or find its last occurrence.
    record("OnCmdStopSendVideo", {});
}

void RecordingSink::OnIndSendLimits(std::uint64_t confId, int termId, int limitedId)
{
    record("OnIndSendLimits", {static_cast<long long>(confId), termId, limitedId});
}

void RecordingSink::OnCmdReOpenMediaPort(const char* mpAddress,
                                         const ICALLSERVER::MediaPorts& ports)
{
    // Keeps only the address and ports.a_rtp.
    record("OnCmdReOpenMediaPort", {ports.a_rtp}, {copy(mpAddress)});
}

void RecordingSink::OnCmdTerStartP2P(std::uint64_t confId, int ownId, int peerId)
{
    record("OnCmdTerStartP2P", {static_cast<long long>(confId), ownId, peerId});
}

void RecordingSink::OnCmdTerStopP2P(std::uint64_t confId, int ownId, int peerId)
{
    record("OnCmdTerStopP2P", {static_cast<long long>(confId), ownId, peerId});
}

void RecordingSink::OnIndP2PInfoToTer(std::uint64_t confId, int ownId, int peerId, int natType,
                                      const ICALLSERVER::NetAddr& mapped,
                                      const ICALLSERVER::NetAddr* locals, int count)
{
    // Integers in order are confId, ownId, peerId, natType, mapped.ip, count, and the first local
    // port. The port is 0 when count is 0 or less, so locals is not read then.
    record("OnIndP2PInfoToTer", {static_cast<long long>(confId), ownId, peerId, natType, mapped.ip,
                                 count, count > 0 ? locals[0].port : 0});
}

void RecordingSink::IndTextMsgToTers(std::uint64_t confId, int senderId, const char* text)
{
    record("IndTextMsgToTers", {static_cast<long long>(confId), senderId}, {copy(text)});
}

void RecordingSink::OnIndAssistVideolabelClear(std::uint64_t confId, int ownId, int termId)
{
    record("OnIndAssistVideolabelClear", {static_cast<long long>(confId), ownId, termId});
}

void RecordingSink::OnIndSendAssistVideolabel(std::uint64_t confId, int ownId, int labelterId,
                                              int operateType, int lableType, int lableSize,
                                              int lableColor, int lineType, int leftUpX,
                                              int leftUpY, int rightDownX, int rightDownY,
                                              int resolutionX, int resolutionY)
{
    // All fourteen values are kept in argument order, with no strings.
    record("OnIndSendAssistVideolabel",
           {static_cast<long long>(confId), ownId, labelterId, operateType, lableType, lableSize,
            lableColor, lineType, leftUpX, leftUpY, rightDownX, rightDownY, resolutionX,
            resolutionY});
}

void RecordingSink::OnReqAssistVideoProxy(std::uint64_t confId, int ownId, int applicantId)
{
    record("OnReqAssistVideoProxy", {static_cast<long long>(confId), ownId, applicantId});
}

void RecordingSink::OnIndTerMuteAll(std::uint64_t confId, int ownId, bool mute)
{
    record("OnIndTerMuteAll", {static_cast<long long>(confId), ownId, mute});
}

void RecordingSink::OnIndTermStatusToTerm(std::uint64_t confId, int termId, int statusTermId,
                                          int statusId, int statusSubId, const char* text)
{
    // The text goes in the strings; the other five values go in the integers.
    record("OnIndTermStatusToTerm",
           {static_cast<long long>(confId), termId, statusTermId, statusId, statusSubId},
           {copy(text)});
}
