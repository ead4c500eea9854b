/*
 * Runs each queued API verb on the engine worker. process hands init, uninit, join and exit to
 * their own handlers, each checking the status it needs, and lets the verbs from term list through
 * running status pass only while in a conference, to inConfVerb, which turns each mostly into one
 * call-signalling request, at times after a media call or a share or receive state change.
 * joinConf moves IDLE to JOINING, exitConf INCONF to IDLE, and unInitMC any status to READY.
 */
#include "UserEventProcesser.h"

#include "EngineLog.h"
#include "ICallServer.h"
#include "ScmEvent.h"
#include "UserEvent.h"
#include "VokEngineCore.h"
#include "tsk_time.h"

#include <string>
#include <vector>

namespace {

// Told to the caller when the join cannot be requested at all.
const char* const kNoSignallingReason = "初始化信令失败了";
// Sent with false and -1 to onRspJoinConf when ReqJoinConf returns below 1; the other reason
// covers a missing client.
const char* const kJoinNotSentReason = "加入会议请求发送失败";

} // namespace

void UserEventProcesser::process(VokEngineCore& core, UserEvent& event)
{
    switch (event.id) {
    case kUserInitMC:
        initMC(core, event);
        break;
    case kUserUnInitMC:
        unInitMC(core);
        break;
    case kUserJoinConf:
        joinConf(core, event);
        break;
    case kUserExitConf:
        exitConf(core, event);
        break;
    default:
        // Ids 5005 to 5024 are the in-conference verbs; any other id reaching the queue is logged
        // and dropped.
        if (event.id > kUserExitConf && event.id <= kUserRunningStatus) {
            // The status is checked again on the worker because it can change between queueing and
            // handling: a verb queued in a conference that has since been left is dropped here,
            // with no callback.
            if (core.status != GSTATUS_INCONF) {
                if (event.id == kUserSelectVideo)
                    VOK_INFO("%s:%d eng sts err. eng->eng_status=%d", "selectVideo", __LINE__,
                             core.status.load());
                else
                    VOK_INFO("%s:%d eng_sts err, eng->eng_status=%d", __func__, event.id,
                             core.status.load());
                break;
            }
            inConfVerb(core, event);
        } else {
            VOK_INFO("UserMsg Error.");
        }
        break;
    }
}

void UserEventProcesser::initMC(VokEngineCore& core, UserEvent& event)
{
    // Only from READY; in any other status the verb is dropped with no callback.
    if (core.status != GSTATUS_READY) {
        VOK_INFO("%s eng_status=%d != GSTATUS_READY", __func__, core.status.load());
        return;
    }
    core.stackUp = true;
    core.cache.init(TerminalCache::kMaxCapacity);
    const uint64_t ipAndPort = event.ipAndPort;
    VOK_INFO("u_id=%d,mcip_port=%lld", event.value, static_cast<long long>(ipAndPort));
    VOK_INFO("ip_and_port, ip=%d.%d.%d.%d, port =%d.", static_cast<int>((ipAndPort >> 32) & 0xff),
             static_cast<int>((ipAndPort >> 40) & 0xff), static_cast<int>((ipAndPort >> 48) & 0xff),
             static_cast<int>((ipAndPort >> 56) & 0xff), static_cast<int>(ipAndPort & 0xffff));
    std::vector<const char*> relays;
    for (const std::string& relay : event.relays)
        relays.push_back(relay.c_str());
    ICALLSERVER::ICallServer* client = core.client.load();
    // The wait starts before the request goes out: once it is out, its time-out counts.
    core.initStackWait.start(static_cast<long>(tsk_time_now_s()));
    // A missing client is taken as result 0, so it follows the same failure path as a refused
    // InitStack: the wait is cancelled and onInitMC is told false.
    const int result = client == nullptr ? 0
                                         : client->InitStack(event.value, relays.data(),
                                                             static_cast<int>(relays.size()),
                                                             ipAndPort, core.baseFolder().c_str());
    // Only a result below 1 is answered here; on success this function notifies nothing.
    if (result < 1) {
        VOK_INFO("%s:%d giCallServer->InitStack return error,errnbr=%d", __func__, __LINE__,
                 result);
        core.initStackWait.reset();
        core.notify(&_VOKENGINE_CALLBACK::onInitMC, &IVokengineCallback::onInitMC, false);
    }
}

void UserEventProcesser::unInitMC(VokEngineCore& core)
{
    // Only from IDLE are the cache cleared and the stack finished; from any other status the verb
    // still cancels the init wait and sets READY, e.g. from INCONF no exit request is sent.
    if (core.status == GSTATUS_IDLE) {
        core.cache.clear();
        core.finishStack();
    }
    core.initStackWait.reset();
    core.status = GSTATUS_READY;
}

void UserEventProcesser::joinConf(VokEngineCore& core, UserEvent& event)
{
    if (core.status != GSTATUS_IDLE) {
        VOK_INFO("%s %d:eng status != GSTATUS_IDLE", __func__, __LINE__);
        return;
    }
    core.userIdText = std::to_string(event.value);
    // Leftovers of an earlier conference are cleared before anything is sent, so even a join that
    // fails below starts the next attempt without them.
    core.p2pPeer = 0;
    core.dualTermId = 0;
    core.dual.shareRequestMark = false;
    core.shareRequestWait.reset();
    core.termListWait.reset();
    core.channels.clear();
    ICALLSERVER::ICallServer* client = core.client.load();
    // Both failures answer onRspJoinConf with false, a fixed reason and -1, and leave status at
    // IDLE, so the join can be asked again.
    if (client == nullptr) {
        core.notify(&_VOKENGINE_CALLBACK::onRspJoinConf, &IVokengineCallback::onRspJoinConf, false,
                    kNoSignallingReason, -1);
        return;
    }
    // A password the caller left null goes out here as an empty string, since hasText is not
    // consulted for the join.
    const int result = client->ReqJoinConf(event.confId, event.text.c_str(), event.text2.c_str(),
                                           core.userIdText.c_str(), event.flag, event.flag2);
    if (result < 1) {
        VOK_INFO("%s:%d ReqJoinConf return error,errnbr=%d", __func__, __LINE__, result);
        core.notify(&_VOKENGINE_CALLBACK::onRspJoinConf, &IVokengineCallback::onRspJoinConf, false,
                    kJoinNotSentReason, -1);
        return;
    }
    // The media record and core take the user, mute and camera state only after the request has
    // gone out; status JOINING is set last.
    MediaRecord& record = core.media()->record();
    record.userId = event.value;
    record.muted = event.flag;
    record.cameraOn = event.flag2;
    core.joinStartedAt = static_cast<long>(tsk_time_now_s());
    core.confId = event.confId;
    core.userId = event.value;
    core.status = GSTATUS_JOINING;
}

void UserEventProcesser::exitConf(VokEngineCore& core, UserEvent& event)
{
    if (core.status != GSTATUS_INCONF) {
        VOK_INFO("%s %d eng sts=%d.", __func__, __LINE__, core.status.load());
        return;
    }
    // Status leaves INCONF before anything else, so verbs and notices handled after this find the
    // conference left even when the client is missing below.
    core.status = GSTATUS_IDLE;
    dropNoticesOfTheConference(core);
    core.p2pPeer = 0;
    MediaOperations* media = core.media();
    media->setP2PAvailable(false);
    ICALLSERVER::ICallServer* client = core.client.load();
    // Without a client, waits, receive channels, share state and talk are left as they are and
    // onExitConf is not called.
    if (client == nullptr) {
        VOK_INFO("%s %d callserver obj err.", __func__, __LINE__);
        return;
    }
    client->ReqExitConf(event.confId, event.termId, event.hasText ? event.text.c_str() : nullptr);
    core.shareRequestWait.reset();
    core.termListWait.reset();
    core.channels.remove(ReceiveChannels::kAll, 0);
    core.channels.remove(ReceiveChannels::kAll, 1);
    core.dual.toIdle();
    media->talkStop();
    core.notify(&_VOKENGINE_CALLBACK::onExitConf, &IVokengineCallback::onExitConf, nullptr);
}

// The notices of the conference left that still wait belong to none now: handed on, a
// share start would be taken for the next conference's. A join answer still goes on, so
// that a late grant is left again.
void UserEventProcesser::dropNoticesOfTheConference(VokEngineCore& core)
{
    const uint64_t conf = core.confId;
    // The predicate casts every queued event to ScmEvent, so the scm queue may hold nothing else.
    const int dropped = core.scmQueue().drop([conf](const EngineEvent& queued) {
        const auto& notice = static_cast<const ScmEvent&>(queued);
        return notice.confId == conf && notice.id != kScmRspJoinConf;
    });
    if (dropped > 0)
        VOK_INFO("%s: %d notices of conference %lld dropped.", __func__, dropped,
                 static_cast<long long>(conf));
}

void UserEventProcesser::selectVideo(VokEngineCore& core, UserEvent& event)
{
    const int own = core.ownTermId;
    std::vector<ICALLSERVER::VideoSelect> list;
    for (const _RVideoParam& param : event.videos) {
        if (param.terId <= 0)
            continue;
        // With forScreenProjEnable set, only entries for the terminal in dualTermId are kept;
        // while dualTermId is 0, none are.
        if (core.options().forScreenProjEnable && param.terId != core.dualTermId)
            continue;
        // Audio-only entries skip the cache check; every other type needs its terminal in the
        // cache, else it is logged and skipped.
        if (param.video_type != CFG_VIDEO_AUDIO_ONLY_TYPE && core.cache.exists(param.terId) != 1) {
            VOK_INFO("%s:%d SelectVideoError..Termid=%d.", __func__, __LINE__, param.terId);
            continue;
        }
        switch (param.video_type) {
        // Desktop open moves the share state to receiving only when a sharing terminal is known;
        // it adds nothing to the request.
        case CFG_VIDEO_DESKTOP_OPEN_TYPE:
            if (core.dualTermId > 0)
                core.dual.toReceiving();
            break;
        case CFG_VIDEO_DESKTOP_CLOSE_TYPE:
            core.dual.toIdle();
            core.dualTermId = 0;
            break;
        case CFG_VIDEO_HIGH_TYPE:
        case CFG_VIDEO_MIDDLE_TYPE:
        case CFG_VIDEO_LOW_TYPE:
        case CFG_VIDEO_AUDIO_ONLY_TYPE:
            if (param.terId == own)
                break;
            // Audio-only goes out as type 0 and opens no channel: e.g. {7, HIGH} is sent as {7,
            // HIGH} and adds channel (7, 1), while {7, AUDIO_ONLY} is sent as {7, 0}.
            list.push_back(ICALLSERVER::VideoSelect{
                param.terId, param.video_type == CFG_VIDEO_AUDIO_ONLY_TYPE ? 0 : param.video_type});
            if (param.video_type != CFG_VIDEO_AUDIO_ONLY_TYPE)
                core.channels.add(param.terId, 1);
            break;
        default:
            break;
        }
    }
    // One request carries every kept entry, and none is sent when the list is empty; the client
    // was found non-null by inConfVerb, the only caller.
    if (!list.empty())
        core.client.load()->ReqSelectVideo(core.confId, own, list.data(),
                                           static_cast<int>(list.size()));
}

void UserEventProcesser::inConfVerb(VokEngineCore& core, UserEvent& event)
{
    ICALLSERVER::ICallServer* client = core.client.load();
    // A missing client drops every in-conference verb, also those such as stop sending dual video
    // that would only change local state.
    if (client == nullptr) {
        VOK_INFO("%s %d callserver obj err.", __func__, __LINE__);
        return;
    }
    MediaOperations* media = core.media();
    // conf and own are the engine's; the verbs below that read event.confId and event.termId use
    // what the caller passed instead.
    const uint64_t conf = core.confId;
    const int own = core.ownTermId;
    const ScreenLableAttr& l = event.label;
    switch (event.id) {
    case kUserConfTermList:
        core.termListWait.start(static_cast<long>(tsk_time_now_s()));
        client->ReqConfTermList(conf, own);
        break;
    case kUserSelectVideo:
        selectVideo(core, event);
        break;
    case kUserStartSendDualVideo:
        // The window is only recorded here; the request asks the server, and no media call is
        // made.
        media->record().shareWindow = event.wnd;
        core.shareRequestWait.start(static_cast<long>(tsk_time_now_s()));
        client->ReqSendAssistVideo(conf, own);
        break;
    case kUserStopSendDualVideo:
        core.dual.toIdle();
        VOK_INFO("kDualStatusIdle.");
        break;
    case kUserHandUp:
        client->IndHandUp(conf, own, event.flag);
        break;
    case kUserDropTerm:
        client->ReqDropTerm(conf, own, event.termId);
        break;
    case kUserMasterTransfer:
        client->ReqChairTransfer(conf, own, event.termId);
        break;
    case kUserAudioRecMute:
        // Muting oneself also stops sending audio before the request; for another terminal only
        // the server is asked. The same holds for unmute.
        if (event.termId == own)
            media->setSendAudio(false);
        client->ReqTerMute(conf, own, event.termId);
        VOK_INFO("mute_id=%d", event.termId);
        break;
    case kUserAudioRecUnMute:
        if (event.termId == own)
            media->setSendAudio(true);
        client->ReqCancelTerMute(conf, own, event.termId);
        VOK_INFO("unmute_id=%d", event.termId);
        break;
    case kUserLockVideo:
        client->ReqLockVideo(conf, own, event.termId);
        break;
    case kUserUnLockVideo:
        client->ReqUnLockVideo(conf, own, event.termId);
        break;
    case kUserOpenCamera:
        // Sending resumes at the level last stored in sendLevel, e.g. by
        // VokEngine_StartSendVideoDebug; cameraOff is cleared only after.
        media->sendVideoStreamsEnable(media->record().sendLevel);
        media->record().cameraOff = false;
        client->IndOpenCamera(conf, own);
        break;
    case kUserCloseCamera:
        media->record().cameraOff = true;
        media->sendVideoStreamsEnable(4);
        client->IndCloseCamera(conf, own);
        break;
    case kUserChairEndConf:
        client->ReqChairEndConf(event.confId, event.termId);
        break;
    case kUserAddScreenLabel:
        VOK_INFO("term_id=%d,operatetype=%d,labletype=%d,lablesize=%d,lablecolor=%d,linetype=%d,"
                 "x=%d,y=%d,x=%d,y=%d,rx=%d,ry=%d",
                 event.termId, l.operateType, l.lableType, l.lableSize, l.lableColor, l.lineType,
                 l.leftupPoints_x, l.leftupPoints_y, l.rightdownPoints_x, l.rightdownPoints_y,
                 l.resolution_x, l.resolution_y);
        client->IndSendAssistVideoLabel(event.confId, event.termId, l.operateType, l.lableType,
                                        l.lableSize, l.lableColor, l.lineType, l.leftupPoints_x,
                                        l.leftupPoints_y, l.rightdownPoints_x, l.rightdownPoints_y,
                                        l.resolution_x, l.resolution_y);
        break;
    case kUserSendConfMessage:
        client->ReqSendTextMsg(event.confId, event.termId, event.targets.data(),
                               static_cast<int>(event.targets.size()), event.text.c_str());
        break;
    case kUserRspDualVideoProxy:
        // The pending share request mark is cleared whether the answer agrees or not.
        core.dual.shareRequestMark = false;
        client->RspAssistVideoProxy(event.confId, event.termId, event.targetId, event.flag,
                                    event.hasText ? event.text.c_str() : nullptr);
        break;
    case kUserMuteAudioAllTerm:
        client->ReqMuteAll(event.confId, event.termId, event.flag);
        break;
    case kUserLockConf:
        client->ReqLockConf(event.confId, event.termId, event.flag);
        break;
    case kUserRunningStatus:
        client->IndRunningStatus(event.confId, event.termId, event.targetId, event.value,
                                 event.hasText ? event.text.c_str() : nullptr);
        break;
    default:
        break;
    }
}
