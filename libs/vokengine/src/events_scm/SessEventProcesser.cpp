/*
 * Turns each call-signalling event into engine state changes and application callbacks. process()
 * switches on the event id: stack, join, member and simple notices are handled in place or by one
 * helper each, while the remaining notices first pass requireInConf and then go to onInConfNotice
 * or onP2PInfo. Handlers change shared VokEngineCore fields (status, ownTermId, dualTermId,
 * p2pPeer, the member cache and channels) and reach the application through core.notify or
 * core.notifyTable. The AnswerWait members tell whether an answer came after the engine gave up; a
 * late stack or share grant is then undone instead of reported.
 */
#include "SessEventProcesser.h"

#include "ScmEvent.h"

#include "ICallServer.h"
#include "middleware/EngineLog.h"
#include "middleware/Utf8Field.h"
#include "middleware/VokEngineCore.h"

#include <cstring>
#include <vector>

using CB = _VOKENGINE_CALLBACK;
using OB = IVokengineCallback;

// Gate for notices that only mean something inside a conference: any status but GSTATUS_INCONF
// logs the event id and refuses the event.
bool SessEventProcesser::requireInConf(VokEngineCore& core, const ScmEvent& event)
{
    if (core.status == GSTATUS_INCONF)
        return true;
    VOK_INFO("%s %d,callserver error.", __func__, event.id);
    return false;
}

void SessEventProcesser::process(VokEngineCore& core, ScmEvent& event)
{
    const uint64_t conf = event.confId;
    switch (event.id) {
    case kScmInitStack:
        // takeLateAnswer also ends the wait, so an answer after the timeout is only undone by
        // leaveLateStack and the caller, already told of the failure, hears nothing more.
        if (core.initStackWait.takeLateAnswer()) {
            leaveLateStack(core, event);
            break;
        }
        // Only a successful answer moves the engine to GSTATUS_IDLE; a failure keeps the status
        // but is still reported with false.
        if (event.ok)
            core.status = GSTATUS_IDLE;
        core.notify(&CB::onInitMC, &OB::onInitMC, event.ok);
        break;
    case kScmFiniStack:
        // The stack is gone: a pending init is forgotten so a later answer is not taken as late,
        // and a join in progress fails.
        core.stackUp = false;
        core.initStackWait.reset();
        if (core.status == GSTATUS_JOINING)
            core.failJoin("call-signalling stack lost");
        core.notify(&CB::OnStackConnError, &OB::OnStackConnError,
                    event.a == 1 ? kStackConnErrFinished : kStackConnErrLost);
        break;
    case kScmNetStatus:
        // Network status notices change nothing.
        break;
    case kScmRspJoinConf:
        onJoinAnswer(core, event);
        break;
    case kScmRspConfTermList:
        onTermList(core, event);
        break;
    case kScmNewTerJoinConf:
        onNewTerm(core, event);
        break;
    case kScmTerLeaveConf:
        onTermLeave(core, event);
        break;
    case kScmNotifyTerHandUp:
        core.notify(&CB::onTermHandUp, &OB::onTermHandUp, conf, event.a, event.b, event.c != 0);
        break;
    case kScmChairTransfer:
        core.notify(&CB::onMasterTransfer, &OB::onMasterTransfer, conf, event.a, event.b);
        break;
    case kScmTerMute:
        core.notify(&CB::onTermAudioRecMute, &OB::onTermAudioRecMute, conf, event.a, event.b,
                    event.c);
        break;
    case kScmCancelTerMute:
        core.notify(&CB::onTermAudioRecUnMute, &OB::onTermAudioRecUnMute, conf, event.a, event.b,
                    event.c);
        break;
    case kScmChangeName:
        core.notify(&CB::onTermChangeName, &OB::onTermChangeName, conf, event.a, event.b,
                    event.text.c_str());
        break;
    case kScmAssistVideoOn:
        // Share notices about this terminal's own stream are ignored; otherwise b becomes the
        // terminal whose share stream is received.
        if (event.b == core.ownTermId)
            break;
        core.dualTermId = event.b;
        core.notify(&CB::onRecvDualVideoOpen, &OB::onRecvDualVideoOpen, conf, event.a, event.b);
        break;
    case kScmAssistVideoOff:
        if (event.b == core.ownTermId)
            break;
        core.notify(&CB::onRecvDualVideoClose, &OB::onRecvDualVideoClose, conf, event.b);
        break;
    case kScmTersCloseCamera:
        core.notify(&CB::onCloseCamera, &OB::onCloseCamera, conf, event.a, event.b);
        break;
    case kScmTersOpenCamera:
        core.notify(&CB::onOpenCamera, &OB::onOpenCamera, conf, event.a, event.b);
        break;
    case kScmChairLock:
        core.notify(&CB::onLockVideo, &OB::onLockVideo, conf, event.a, event.b);
        break;
    case kScmChairUnLock:
        // Unlock is not reported while the share stream is in any state other than
        // kDualStatusIdle.
        if (core.dual.state() != DualStream::kDualStatusIdle) {
            VOK_INFO("%s: cur sharedesktop status =%d, return unlock.", __func__,
                     core.dual.state());
            break;
        }
        core.notify(&CB::onUnLockVideo, &OB::onUnLockVideo, conf, event.a, event.b);
        break;
    case kScmStartSendVideo:
        onStartSendVideo(core, event);
        break;
    case kScmStopSendVideo:
        // A stop request only logs; sending stays as it is.
        VOK_INFO("%s: CallServer Err..", __func__);
        break;
    // These notices share one gate and one handler, onInConfNotice.
    case kScmRspSendAssistantVideo:
    case kScmChairEndConf:
    case kScmSendLimits:
    case kScmReOpenMediaPort:
    case kScmTerStartP2P:
    case kScmTerStopP2P:
    case kScmTextMsgToTers:
    case kScmSendAssistVideolabel:
    case kScmAssistVideolabelClear:
    case kScmReqAssistVideoProxy:
    case kScmTerMuteAll:
    case kScmTermStatusToTerm:
        if (requireInConf(core, event))
            onInConfNotice(core, event);
        break;
    case kScmP2PInfoToTer:
        if (requireInConf(core, event))
            onP2PInfo(core, event);
        break;
    default:
        // Unknown ids are logged as errors and otherwise ignored.
        tsk_debug_error("_SessEventProcesser", vokLogArea(__FILE__), __LINE__, "callid error.");
        break;
    }
}

// A join that was given up (no answer in time) and is granted afterwards would leave
// this terminal in the conference on the server's side, where it blocks the next join:
// leave it again at once.
void SessEventProcesser::leaveLateJoin(VokEngineCore& core, const ScmEvent& event)
{
    // Only a granted join met with GSTATUS_IDLE is left again, using the granted terminal id in a;
    // a refusal leaves nothing to undo, and without a client no request can go out.
    if (!event.ok || core.status != GSTATUS_IDLE)
        return;
    if (ICALLSERVER::ICallServer* client = core.client.load())
        client->ReqExitConf(core.confId, event.a, "join conference timeout");
}

// The caller was told that the stack did not come up in time: a stack that comes up
// afterwards is finished again and changes nothing.
void SessEventProcesser::leaveLateStack(VokEngineCore& core, const ScmEvent& event)
{
    VOK_INFO("%s:%d InitStack answered after the timeout, ok=%d", __func__, __LINE__, event.ok);
    // A failed late init has nothing to finish.
    if (event.ok)
        core.finishStack();
}

void SessEventProcesser::onJoinAnswer(VokEngineCore& core, ScmEvent& event)
{
    // A non-zero b marks text as the failure reason; otherwise the reason passed on is null.
    const char* reason = event.b != 0 ? event.text.c_str() : nullptr;
    if (reason != nullptr)
        VOK_INFO("%s:%d failreason=%s", __func__, __LINE__, reason);
    else
        VOK_INFO("failreason == null");
    // Outside GSTATUS_JOINING the answer is late or unexpected: it is not reported, and
    // leaveLateJoin may leave the conference again.
    if (core.status != GSTATUS_JOINING) {
        VOK_INFO("eng->sts err, eng->eng_status=%d", core.status.load());
        leaveLateJoin(core, event);
        return;
    }
    // A granted join must name this terminal: an id below 1 names none.
    if (event.ok && event.a < 1) {
        VOK_INFO("%s:%d join granted with terminal id %d: failed", __func__, __LINE__, event.a);
        reason = "invalid terminal id";
    }
    // Refusals and invalid ids both end the join: status back to GSTATUS_IDLE and a failure
    // callback with terminal id -1. Example: ok true and a 0 give reason "invalid terminal id" and
    // onRspJoinConf(false, reason, -1).
    if (!event.ok || event.a < 1) {
        core.status = GSTATUS_IDLE;
        core.notify(&CB::onRspJoinConf, &OB::onRspJoinConf, false, reason, -1);
        return;
    }
    // The own id and media record are set before streamInit, the remote addresses before
    // talkStart, and the status becomes GSTATUS_INCONF before the success callback runs.
    core.ownTermId = event.a;
    MediaOperations* media = core.media();
    media->record().termId = event.a;
    // A new conference starts at send level 0 until kScmStartSendVideo sets one.
    media->record().sendLevel = 0;
    StreamSetup setup;
    setup.forScreenProj = core.options().forScreenProjEnable;
    setup.audio = core.audioOpt;
    setup.render = core.renderCallBack();
    media->streamInit(setup);
    core.setRemoteAddresses(event.address, event.ports);
    media->talkStart();
    core.status = GSTATUS_INCONF;
    core.notify(&CB::onRspJoinConf, &OB::onRspJoinConf, true, reason, event.a);
}

void SessEventProcesser::onTermList(VokEngineCore& core, ScmEvent& event)
{
    if (!requireInConf(core, event))
        return;
    // The list ends the wait whatever it returns; a list that came after the timeout is still
    // applied and reported.
    core.termListWait.takeLateAnswer();
    // Pointers into event.terms, valid only until notify returns: the queue frees the event after
    // its handler.
    std::vector<_VokTermInfo*> pointers;
    if (event.ok) {
        const int own = core.ownTermId;
        for (_VokTermInfo& term : event.terms) {
            // Every member, this terminal included, enters the cache, but only other members get a
            // channel 0.
            core.cache.add(term.termId);
            if (term.termId != own)
                core.channels.add(term.termId, 0);
            VOK_INFO("termid=%d,term_name=%s,ismuted=%d,ishandup=%d,iscamera_on=%d,", term.termId,
                     term.name, term.isMuted, term.isHandUp, term.isCameraOn);
            pointers.push_back(&term);
        }
        VOK_INFO("chairid=%d,duoTermId=%d", event.b, event.c);
        // c names the terminal sending the share stream; only a positive id replaces dualTermId.
        if (event.c > 0)
            core.dualTermId = event.c;
    }
    // An empty or refused list is passed as a null array with count 0.
    core.notify(&CB::onRspConfTermList, &OB::onRspConfTermList, event.ok, event.confId, event.a,
                event.b, event.c, event.d, pointers.empty() ? nullptr : pointers.data(),
                static_cast<int>(pointers.size()), event.text.c_str());
}

void SessEventProcesser::onNewTerm(VokEngineCore& core, ScmEvent& event)
{
    if (!requireInConf(core, event))
        return;
    // The joining terminal is cached even when it is this one, but its own join is neither
    // reported nor given a channel.
    core.cache.add(event.b);
    if (event.b == core.ownTermId)
        return;
    // Built on the stack, so the callback must copy whatever it keeps; non-zero c and d become 1,
    // and hand-up starts at 0.
    _VokTermInfo info{};
    info.termId = event.b;
    Utf8Field::copy(info.name, event.text.c_str());
    info.isMuted = event.c != 0 ? 1 : 0;
    info.isCameraOn = event.d != 0 ? 1 : 0;
    info.isHandUp = 0;
    const _VokTermInfo* term = &info;
    core.notify(&CB::onNewTermJoin, &OB::onNewTermJoin, event.confId, event.a, term);
    // The channel is added only after the callback has run.
    core.channels.add(event.b, 0);
}

void SessEventProcesser::onTermLeave(VokEngineCore& core, ScmEvent& event)
{
    if (!requireInConf(core, event))
        return;
    // This terminal's own leave is reported but keeps its cache entry and channels; another member
    // loses its cache entry before the callback and channels 0 and 1 after it.
    const bool own = event.b == core.ownTermId;
    if (!own)
        core.cache.remove(event.b);
    core.notify(&CB::onTermLeave, &OB::onTermLeave, event.confId, event.a, event.text.c_str(),
                event.b);
    if (!own) {
        core.channels.remove(event.b, 0);
        core.channels.remove(event.b, 1);
    }
}

void SessEventProcesser::onStartSendVideo(VokEngineCore& core, ScmEvent& event)
{
    // Levels outside 0 to 3 fall back to 0: a = 5 gives level 0.
    const int level = event.a < 0 || event.a > 3 ? 0 : event.a;
    MediaOperations* media = core.media();
    // With the camera off the level is only recorded and no stream is enabled.
    if (!media->record().cameraOff)
        media->sendVideoStreamsEnable(level);
    media->record().sendLevel = level;
    VOK_INFO("MC Request Sending VideoStream id=%d.", level);
}

void SessEventProcesser::onP2PInfo(VokEngineCore& core, ScmEvent& event)
{
    // The peer id is kept even when the address count below is refused.
    core.p2pPeer = event.b;
    // d is the number of local addresses: above kMaxLocals, or at most 0, nothing reaches the
    // media side.
    if (event.d > P2PAddressBlock::kMaxLocals) {
        VOK_INFO("callserver callback nSize > 8 is error.");
        return;
    }
    if (event.d <= 0) {
        VOK_INFO("nSize <= 0 ...");
        return;
    }
    P2PAddressBlock peer;
    peer.natType = event.c;
    peer.mapped = event.mapped;
    peer.count = static_cast<int>(event.locals.size());
    for (int i = 0; i < peer.count; ++i)
        peer.locals[i] = event.locals[static_cast<size_t>(i)];
    core.media()->setPeerP2PAddress(peer);
}

void SessEventProcesser::onInConfNotice(VokEngineCore& core, ScmEvent& event)
{
    const uint64_t conf = event.confId;
    MediaOperations* media = core.media();
    ICALLSERVER::ICallServer* client = core.client.load();
    switch (event.id) {
    case kScmRspSendAssistantVideo:
        // A share grant after the timeout is released back to the server at once, and the caller
        // is not told again; a late refusal needs no reply.
        if (core.shareRequestWait.takeLateAnswer()) {
            // The caller was told the request timed out: a late grant is given back.
            VOK_INFO("%s:%d share answered after the timeout, ok=%d", __func__, __LINE__, event.ok);
            if (event.ok && client != nullptr)
                client->IndSendAssistVideoRelease(conf, core.ownTermId);
            break;
        }
        // The share stream enters its sending state only on a grant; grants and refusals are both
        // reported.
        if (event.ok)
            core.dual.toSending();
        core.notify(&CB::onRspSendDualVideo, &OB::onRspSendDualVideo, event.ok, conf, event.a,
                    event.text.c_str());
        break;
    case kScmChairEndConf:
        core.notify(&CB::onChairEndConf, &OB::onChairEndConf, conf, event.a, event.b,
                    event.text.c_str());
        break;
    case kScmSendLimits:
        // Reported only when b differs from a.
        if (event.b != event.a)
            core.notify(&CB::onOtherTerChangeHighVideoSts, &OB::onOtherTerChangeHighVideoSts, conf,
                        event.a, event.b, false);
        break;
    case kScmReOpenMediaPort:
        // The server moved the media ports: the new address and ports replace the remote ones.
        core.setRemoteAddresses(event.address, event.ports);
        break;
    case kScmTerStartP2P:
        media->setP2PAvailable(true);
        core.p2pPeer = event.b;
        break;
    case kScmTerStopP2P:
        core.p2pPeer = 0;
        media->setP2PAvailable(false);
        break;
    case kScmTextMsgToTers:
        // The length passed is the text's byte count.
        core.notifyTable(&CB::onTextMessage, conf, event.a, event.text.c_str(),
                         static_cast<int>(event.text.size()));
        break;
    case kScmSendAssistVideolabel:
        core.notifyTable(&CB::onScreenDrawLabel, conf, event.a, &event.label);
        break;
    case kScmAssistVideolabelClear:
        core.notifyTable(&CB::onScreenLabelClear, conf, event.a, event.b);
        break;
    case kScmReqAssistVideoProxy:
        // Marks a pending share request before the application hears of it.
        core.dual.shareRequestMark = true;
        core.notifyTable(&CB::onReqDualVideoProxy, conf, event.a, event.b);
        break;
    case kScmTerMuteAll:
        // A non-zero b stops this terminal sending audio; b == 0 enables it again.
        media->setSendAudio(event.b == 0);
        core.notifyTable(&CB::onMuteAudioAllTermNotify, conf, event.a, event.b != 0);
        break;
    case kScmTermStatusToTerm:
        VOK_INFO("OnTermRunningStatusNotifyHander: confid=%lld,termid=%d,sts_termid=%d,"
                 "status_id=%d,status_sub_id=%d",
                 static_cast<long long>(conf), event.a, event.b, event.c, event.d);
        core.notifyTable(&CB::onOtherTermRunningStatus, conf, event.a, event.b, event.c, event.d,
                         event.text.c_str());
        break;
    default:
        break;
    }
}
