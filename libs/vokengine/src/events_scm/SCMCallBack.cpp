/*
 * Turns call-server notifications into ScmEvent records and hands them to the engine core's event
 * queue for later handling. Every pointer argument is copied into owned strings, arrays or vectors
 * before the call returns, because the record outlives the call. Simple notifications go through
 * queue, which fills confId and the generic fields a, b and c. Richer ones build the record by
 * hand and use push, which logs the event id before queuing. The meaning of a, b, c and d depends
 * on the event id.
 */
#include "SCMCallBack.h"

#include "ScmEvent.h"
#include "middleware/EngineLog.h"
#include "middleware/Utf8Field.h"
#include "middleware/VokEngineCore.h"

#include <cstring>

namespace {

// A null pointer becomes an empty string, so the text alone cannot tell null from empty.
std::string copyText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Fixed order of the ten ports: audio, video, v2, v3 and d, each as an rtp then rtcp pair. Readers
// of ports must use the same indices; for example out[4] is v2_rtp and out[9] is d_rtcp.
void copyPorts(const ICALLSERVER::MediaPorts& ports, int (&out)[10])
{
    const int values[10] = {ports.a_rtp,   ports.a_rtcp, ports.v_rtp,   ports.v_rtcp, ports.v2_rtp,
                            ports.v2_rtcp, ports.v3_rtp, ports.v3_rtcp, ports.d_rtp,  ports.d_rtcp};
    std::memcpy(out, values, sizeof out);
}

} // namespace

SCMCallBack::SCMCallBack(VokEngineCore& core)
    : m_core(core)
{
}

// event must be non-null; its id is logged before the move, since it cannot be read afterwards.
void SCMCallBack::push(const char* operation, std::unique_ptr<ScmEvent> event)
{
    VOK_INFO("%s,id=%d", operation, event->id);
    // A record the queue drops is logged there, once per run of drops.
    m_core.pushScmEvent(std::move(event));
}

// Stack-level events pass confId 0. For example, OnFiniStack puts its type in a.
void SCMCallBack::queue(const char* operation, int eventId, std::uint64_t confId, int a, int b,
                        int c)
{
    auto event = std::make_unique<ScmEvent>(eventId);
    event->confId = confId;
    event->a = a;
    event->b = b;
    event->c = c;
    push(operation, std::move(event));
}

void SCMCallBack::OnInitStack(bool ok)
{
    auto event = std::make_unique<ScmEvent>(kScmInitStack);
    event->ok = ok;
    push("SCMCallBack::OnInitStack", std::move(event));
}

void SCMCallBack::OnFiniStack(int type)
{
    queue("SCMCallBack::OnFiniStack", kScmFiniStack, 0, type);
}

void SCMCallBack::OnNetStatus(int status)
{
    queue("SCMCallBack::OnNetStatus", kScmNetStatus, 0, status);
}

void SCMCallBack::OnRspJoinConf(bool ok, std::uint64_t confId, int termId, const char* mpAddress,
                                const ICALLSERVER::MediaPorts& ports, const char* failReason)
{
    auto event = std::make_unique<ScmEvent>(kScmRspJoinConf);
    event->ok = ok;
    event->confId = confId;
    event->a = termId;
    event->address = copyText(mpAddress);
    copyPorts(ports, event->ports);
    event->text = copyText(failReason);
    // b records whether a reason was given, which copyText loses: an empty reason gives b=1 with
    // empty text, a null one gives b=0.
    event->b = failReason != nullptr ? 1 : 0;
    push("SCMCallBack::OnRspJoinConf", std::move(event));
}

void SCMCallBack::OnRspConfTermList(bool ok, std::uint64_t confId, int ownId, int chairId,
                                    int dualTermId, int confLocked,
                                    const ICALLSERVER::TermEntry* list, int count, const char* text)
{
    auto event = std::make_unique<ScmEvent>(kScmRspConfTermList);
    event->ok = ok;
    event->confId = confId;
    event->a = ownId;
    event->b = chairId;
    event->c = dualTermId;
    // d carries the conference lock flag.
    event->d = confLocked;
    event->text = copyText(text);
    // A null list or a count of 0 or less leaves terms empty; the event is still queued, with ok
    // and the ids.
    if (list == nullptr || count <= 0) {
        VOK_INFO("nSize=%d( ?<= 0)", count);
    } else {
        event->terms.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            _VokTermInfo& info = event->terms[static_cast<size_t>(i)];
            // Zeroing first clears reserved and the bytes after the copied name, so no stale
            // memory is passed on.
            std::memset(&info, 0, sizeof info);
            info.termId = list[i].termId;
            Utf8Field::copy(info.name, list[i].name);
            info.isMuted = list[i].muted ? 1 : 0;
            info.isCameraOn = list[i].cameraOn ? 1 : 0;
            info.isHandUp = list[i].handUp ? 1 : 0;
        }
    }
    push("SCMCallBack::OnRspConfTermList", std::move(event));
}

void SCMCallBack::OnRspSendAssistantVideo(bool ok, std::uint64_t confId, int termId,
                                          const char* text)
{
    auto event = std::make_unique<ScmEvent>(kScmRspSendAssistantVideo);
    event->ok = ok;
    event->confId = confId;
    event->a = termId;
    event->text = copyText(text);
    push("SCMCallBack::OnRspSendAssistantVideo", std::move(event));
}

void SCMCallBack::OnIndNewTerJoinConf(std::uint64_t confId, int ownId, const char* name, int termId,
                                      bool muted, bool cameraOn)
{
    auto event = std::make_unique<ScmEvent>(kScmNewTerJoinConf);
    event->confId = confId;
    event->a = ownId;
    event->b = termId;
    // The booleans travel as 0 or 1 in c and d.
    event->c = muted ? 1 : 0;
    event->d = cameraOn ? 1 : 0;
    event->text = copyText(name);
    push("SCMCallBack::OnIndNewTerJoinConf", std::move(event));
}

void SCMCallBack::OnIndTerLeaveConf(std::uint64_t confId, int ownId, const char* reason, int termId)
{
    auto event = std::make_unique<ScmEvent>(kScmTerLeaveConf);
    event->confId = confId;
    event->a = ownId;
    event->b = termId;
    event->text = copyText(reason);
    push("SCMCallBack::OnIndTerLeaveConf", std::move(event));
}

void SCMCallBack::OnIndNotifyTerHandUp(std::uint64_t confId, int ownId, int termId, bool up)
{
    // up travels as 0 or 1 in c.
    queue("SCMCallBack::OnIndNotifyTerHandUp", kScmNotifyTerHandUp, confId, ownId, termId,
          up ? 1 : 0);
}

void SCMCallBack::OnIndChairEndConf(std::uint64_t confId, int ownId, int chairId,
                                    const char* reason)
{
    auto event = std::make_unique<ScmEvent>(kScmChairEndConf);
    event->confId = confId;
    event->a = ownId;
    event->b = chairId;
    event->text = copyText(reason);
    push("SCMCallBack::OnIndChairEndConf", std::move(event));
}

void SCMCallBack::OnIndChairTransfer(std::uint64_t confId, int ownId, int newChairId)
{
    queue("SCMCallBack::OnIndChairTransfer", kScmChairTransfer, confId, ownId, newChairId);
}

void SCMCallBack::OnIndTerMute(std::uint64_t confId, int ownId, int operatorId, int termId)
{
    // a is the own id, b the operator, c the muted terminal; the unmute event below uses the same
    // fields.
    queue("SCMCallBack::OnIndTerMute", kScmTerMute, confId, ownId, operatorId, termId);
}

void SCMCallBack::OnIndCancelTerMute(std::uint64_t confId, int ownId, int operatorId, int termId)
{
    queue("SCMCallBack::OnIndCancelTerMute", kScmCancelTerMute, confId, ownId, operatorId, termId);
}

void SCMCallBack::OnIndChangeName(std::uint64_t confId, int ownId, int termId, const char* name)
{
    auto event = std::make_unique<ScmEvent>(kScmChangeName);
    event->confId = confId;
    event->a = ownId;
    event->b = termId;
    event->text = copyText(name);
    push("SCMCallBack::OnIndChangeName", std::move(event));
}

void SCMCallBack::OnIndAssistVideoOn(std::uint64_t confId, int ownId, int sharerId)
{
    queue("SCMCallBack::OnIndAssistVideoOn", kScmAssistVideoOn, confId, ownId, sharerId);
}

void SCMCallBack::OnIndAssistVideoOff(std::uint64_t confId, int ownId, int sharerId)
{
    queue("SCMCallBack::OnIndAssistVideoOff", kScmAssistVideoOff, confId, ownId, sharerId);
}

void SCMCallBack::OnIndTersCloseCamera(std::uint64_t confId, int ownId, int termId)
{
    queue("SCMCallBack::OnIndTersCloseCamera", kScmTersCloseCamera, confId, ownId, termId);
}

void SCMCallBack::OnIndTersOpenCamera(std::uint64_t confId, int ownId, int termId)
{
    queue("SCMCallBack::OnIndTersOpenCamera", kScmTersOpenCamera, confId, ownId, termId);
}

void SCMCallBack::OnIndChairLock(std::uint64_t confId, int ownId, int termId)
{
    queue("SCMCallBack::OnIndChairLock", kScmChairLock, confId, ownId, termId);
}

void SCMCallBack::OnIndChairUnLock(std::uint64_t confId, int ownId, int termId)
{
    queue("SCMCallBack::OnIndChairUnLock", kScmChairUnLock, confId, ownId, termId);
}

void SCMCallBack::OnCmdStartSendVideo(int level)
{
    // No conference id arrives, so confId is 0 and the level goes in a.
    queue("SCMCallBack::OnCmdStartSendVideo", kScmStartSendVideo, 0, level);
}

void SCMCallBack::OnCmdStopSendVideo()
{
    queue("SCMCallBack::OnCmdStopSendVideo", kScmStopSendVideo, 0);
}

void SCMCallBack::OnIndSendLimits(std::uint64_t confId, int termId, int limitedId)
{
    queue("SCMCallBack::OnIndSendLimits", kScmSendLimits, confId, termId, limitedId);
}

// Only address and ports are set; confId and a to d keep the ScmEvent defaults.
void SCMCallBack::OnCmdReOpenMediaPort(const char* mpAddress, const ICALLSERVER::MediaPorts& ports)
{
    auto event = std::make_unique<ScmEvent>(kScmReOpenMediaPort);
    event->address = copyText(mpAddress);
    copyPorts(ports, event->ports);
    push("SCMCallBack::OnCmdReOpenMediaPort", std::move(event));
}

void SCMCallBack::OnCmdTerStartP2P(std::uint64_t confId, int ownId, int peerId)
{
    queue("SCMCallBack::OnCmdTerStartP2P", kScmTerStartP2P, confId, ownId, peerId);
}

void SCMCallBack::OnCmdTerStopP2P(std::uint64_t confId, int ownId, int peerId)
{
    queue("SCMCallBack::OnCmdTerStopP2P", kScmTerStopP2P, confId, ownId, peerId);
}

void SCMCallBack::OnIndP2PInfoToTer(std::uint64_t confId, int ownId, int peerId, int natType,
                                    const ICALLSERVER::NetAddr& mapped,
                                    const ICALLSERVER::NetAddr* locals, int count)
{
    auto event = std::make_unique<ScmEvent>(kScmP2PInfoToTer);
    event->confId = confId;
    event->a = ownId;
    event->b = peerId;
    event->c = natType;
    event->d = count;
    event->mapped = EngineNetAddr{mapped.ip, mapped.port};
    // locals stops at both count and P2PAddressBlock::kMaxLocals, and is empty if locals is null.
    // d still holds the received count, so it can exceed locals.size(); handlers should read
    // locals.size().
    for (int i = 0; locals != nullptr && i < count && i < P2PAddressBlock::kMaxLocals; ++i)
        event->locals.push_back(EngineNetAddr{locals[i].ip, locals[i].port});
    push("SCMCallBack::OnIndP2PInfoToTer", std::move(event));
}

void SCMCallBack::IndTextMsgToTers(std::uint64_t confId, int senderId, const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // Missing or overlong text is logged and dropped, so no event is queued.
    if (text == nullptr || length >= kMaxTextLength) {
        VOK_ERROR("in para error, textstr==NULL||textstr len >= 65535?");
        return;
    }
    auto event = std::make_unique<ScmEvent>(kScmTextMsgToTers);
    event->confId = confId;
    event->a = senderId;
    // Copies exactly length bytes, the strlen found above.
    event->text.assign(text, length);
    push("SCMCallBack::IndTextMsgToTers", std::move(event));
}

void SCMCallBack::OnIndAssistVideolabelClear(std::uint64_t confId, int ownId, int termId)
{
    queue("SCMCallBack::OnIndAssistVideolabelClear", kScmAssistVideolabelClear, confId, ownId,
          termId);
}

void SCMCallBack::OnIndSendAssistVideolabel(std::uint64_t confId, int ownId, int labelterId,
                                            int operateType, int lableType, int lableSize,
                                            int lableColor, int lineType, int leftUpX, int leftUpY,
                                            int rightDownX, int rightDownY, int resolutionX,
                                            int resolutionY)
{
    auto event = std::make_unique<ScmEvent>(kScmSendAssistVideolabel);
    event->confId = confId;
    event->a = ownId;
    // Positional initialisation must follow the struct's field order. lableId gets 0 because the
    // notification carries none, and the author goes in labelterId.
    event->label = ScreenLableAttr{labelterId, operateType, 0,          lableType, lableSize,
                                   lableColor, lineType,    leftUpX,    leftUpY,   rightDownX,
                                   rightDownY, resolutionX, resolutionY};
    VOK_INFO("labelterId=%d,operateType=%d,lableType=%d,lableSize=%d,lableColor=%d,lineType=%d,"
             "x=%d,y=%d,x=%d,y=%d,rx=%d,ry=%d",
             labelterId, operateType, lableType, lableSize, lableColor, lineType, leftUpX, leftUpY,
             rightDownX, rightDownY, resolutionX, resolutionY);
    push("SCMCallBack::OnIndSendAssistVideolabel", std::move(event));
}

void SCMCallBack::OnReqAssistVideoProxy(std::uint64_t confId, int ownId, int applicantId)
{
    queue("SCMCallBack::OnReqAssistVideoProxy", kScmReqAssistVideoProxy, confId, ownId,
          applicantId);
}

void SCMCallBack::OnIndTerMuteAll(std::uint64_t confId, int ownId, bool mute)
{
    // mute travels as 0 or 1 in b.
    queue("SCMCallBack::OnIndTerMuteAll", kScmTerMuteAll, confId, ownId, mute ? 1 : 0);
}

void SCMCallBack::OnIndTermStatusToTerm(std::uint64_t confId, int termId, int statusTermId,
                                        int statusId, int statusSubId, const char* text)
{
    auto event = std::make_unique<ScmEvent>(kScmTermStatusToTerm);
    event->confId = confId;
    // a is the receiving terminal, b the terminal whose status is reported, and c and d the status
    // and sub-status.
    event->a = termId;
    event->b = statusTermId;
    event->c = statusId;
    event->d = statusSubId;
    event->text = copyText(text);
    push("SCMCallBack::OnIndTermStatusToTerm", std::move(event));
}
