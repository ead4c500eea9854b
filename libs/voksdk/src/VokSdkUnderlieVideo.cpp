// VokSdkUnderlie, part two: sharing, the share-video selection and the remote-frame
// path. The rest of the class is in VokSdkUnderlieMC.cpp.
#include "VokSdkUnderlie.h"

namespace Vok {

namespace {

const char* const kFile = "VokSdkUnderlieVideo";

} // namespace

// Points each engine callback slot in the table at this class's static handler of the same name;
// the section markers below show which engine thread calls each group.
void VokSdkUnderlie::fillVideoSlots(_VOKENGINE_CALLBACK& table)
{
    table.onRspSendDualVideo = onRspSendDualVideo;
    table.onRecvDualVideoOpen = onRecvDualVideoOpen;
    table.onRecvDualVideoClose = onRecvDualVideoClose;
    table.onStartSendVideoNotify = onStartSendVideoNotify;
    table.onStopSendVideoNotify = onStopSendVideoNotify;
    table.onDualVideoOn = onDualVideoOn;
    table.onLockVideo = onLockVideo;
    table.onUnLockVideo = onUnLockVideo;
    table.onRenderCallBack = onRenderCallBack;
    table.OnRelayServerCrash = OnRelayServerCrash;
    table.onScreenDrawLabel = onScreenDrawLabel;
    table.onReqDualVideoProxy = onReqDualVideoProxy;
}

// Passes the count entries to the engine unchanged and logs its return code. The sharing callbacks
// treat any non-zero result as a failed selection.
int VokSdkUnderlie::setSelectVideo(const _RVideoParam* list, int count)
{
    const int result = VokEngine_SelectVideo(list, count);
    log(QStringLiteral("VokSdk::VokEngine_SelectVideo send :%1").arg(result));
    return result;
}

int VokSdkUnderlie::selectShareVideo(int termId, VokSelectVideoType type)
{
    // A one-entry list for termId with its two middle fields at zero. type carries the kind of
    // selection, such as the desktop open and close types the sharing callbacks pass.
    const _RVideoParam param{termId, 0, 0, type};
    return setSelectVideo(&param, 1);
}

int VokSdkUnderlie::startSendDualVideo(VokWindowHandle window)
{
    // The enter and leave lines bracket the engine call, so a call that never returns shows in the
    // log as an enter without a leave.
    log(QStringLiteral("%1 %2  enter").arg(kFile, __func__));
    const int result = VokEngine_StartSendDualVideo(window);
    log(QStringLiteral("%1 %2  leave").arg(kFile, __func__));
    return result;
}

int VokSdkUnderlie::stopSendDualVideo()
{
    return VokEngine_StopSendDualVideo();
}

int VokSdkUnderlie::rspSendDualVideoProxy(quint64 conferenceId, int termId, int applicantId,
                                          bool agree, const char* reason)
{
    return VokEngine_RspSendDualVideoProxy(conferenceId, termId, applicantId, agree, reason);
}

int VokSdkUnderlie::setVideoRawStream(VokVideoStreamType type, VokVideoRawFormat format, int width,
                                      int height, char* const planes[], int* const lengths)
{
    return VokEngine_InVideoRawStream(type, format, width, height, planes, lengths);
}

// Frames that onRenderCallBack accepts go through the frame cache, which hands them on to this
// callback.
void VokSdkUnderlie::setCallBack(VokSdk::CallBack* callBack)
{
    m_frameCache.setCallBack(callBack);
}

// ---- sharing callbacks (engine worker thread) ----

// A sharing notice that comes after the conference was left would set a projector that the
// next conference starts with.
bool VokSdkUnderlie::takesSharingNotice(const char* notice)
{
    if (instance()->m_inConference)
        return true;
    log(QStringLiteral("VokSdkUnderlie::%1 after the conference was left: ignored")
            .arg(QLatin1String(notice)));
    return false;
}

void VokSdkUnderlie::onRspSendDualVideo(bool ok, uint64_t, int termId, const char* reason)
{
    log(QStringLiteral("VokSdkUnderlie::onRspSendDualVideo %1 %2").arg(ok).arg(termId));
    if (!takesSharingNotice("onRspSendDualVideo"))
        return;
    // The projector is set before the reply is emitted, so slots reacting to the reply already see
    // the new sender. A refused request leaves the projector as it was but is still reported, with
    // the engine's reason.
    if (ok)
        sdk()->setProjector(termId);
    emit sdk()->signal_applyShareReply(ok, QString::fromLatin1(reason));
}

void VokSdkUnderlie::onRecvDualVideoOpen(uint64_t, int, int termId)
{
    if (!takesSharingNotice("onRecvDualVideoOpen"))
        return;
    // A repeated open for the current projector changes nothing, so the share video is not
    // selected a second time.
    if (termId == sdk()->projectorId()) {
        log(QStringLiteral("VokSdkUnderlie::onRecvDualVideoOpen the send_id is not changed %1")
                .arg(termId));
        return;
    }
    // The projector is recorded before the selection. If the engine rejects the selection, the
    // projector stays set and only the error signal reports it.
    sdk()->setProjector(termId);
    if (instance()->selectShareVideo(termId, CFG_VIDEO_DESKTOP_OPEN_TYPE) != 0)
        emit sdk()->signal_conferenceError(VokSdk::eOpenShareVideoError);
}

void VokSdkUnderlie::onRecvDualVideoClose(uint64_t, int termId)
{
    if (!takesSharingNotice("onRecvDualVideoClose"))
        return;
    // Sharing-finished goes out even when no projector was set. Only the reset and the close
    // selection need a projector, and 0 means there is none.
    emit sdk()->signal_sharingFinished();
    if (sdk()->projectorId() == 0) {
        log(QStringLiteral("VokSdkUnderlie::onRecvDualVideoClose current has not projector"));
        return;
    }
    sdk()->setProjector(0);
    // The close selection names termId from the notice, not the projector that was just cleared.
    if (instance()->selectShareVideo(termId, CFG_VIDEO_DESKTOP_CLOSE_TYPE) != 0) {
        log(QStringLiteral("VokSdkUnderlie::onRecvDualVideoClose setSelectVideo on "
                           "CFG_VIDEO_DESKTOP_CLOSE_TYPE failed"));
        emit sdk()->signal_conferenceError(VokSdk::eCloseShareVideoError);
    }
}

// Registered in fillVideoSlots; this notice and the empty handlers below are accepted and dropped.
void VokSdkUnderlie::onStartSendVideoNotify(uint64_t, int, int) { }

void VokSdkUnderlie::onStopSendVideoNotify(uint64_t, int) { }

void VokSdkUnderlie::onDualVideoOn(uint64_t, int, int termId)
{
    log(QStringLiteral("VokSdkUnderlie::onDualVideoOn %1").arg(termId));
}

void VokSdkUnderlie::onLockVideo(uint64_t, int, int) { }

void VokSdkUnderlie::onUnLockVideo(uint64_t, int, int) { }

void VokSdkUnderlie::OnRelayServerCrash(int) { }

void VokSdkUnderlie::onScreenDrawLabel(uint64_t, int termId, ScreenLableAttr* attr)
{
    log(QStringLiteral("VokSdkUnderlie::onScreenDrawLabel %1").arg(termId));
    VokSdkMarkInfo mark;
    mark.fromUnderlieMarkInfo(attr);
    emit sdk()->signal_screenDrawLabel(mark);
}

void VokSdkUnderlie::onReqDualVideoProxy(uint64_t, int, int applicantId)
{
    // The applicant is stored before the signal, so slots reacting to it can already read the id
    // from the state.
    state()->setApplyShareId(applicantId);
    emit sdk()->signal_shareApplyRecieved(applicantId);
}

// ---- remote frames (media-core thread) ----

void VokSdkUnderlie::onRenderCallBack(int termId, int flag, unsigned char* y, unsigned char* u,
                                      unsigned char* v, int width, int height)
{
    // Only data-share frames from the current projector are passed on. Other frames, and frames
    // from a sender that is no longer the projector, are logged and dropped.
    if (flag != VokSdkFrameCache::kDataShareFlag) {
        log(QStringLiteral("VokSdkUnderlie::onRenderCallBack the sender is not datashare. "
                           "Flag is  %1")
                .arg(flag));
        return;
    }
    // The projector is read once, so the comparison and the log show the same value even if a
    // sharing callback changes it on the engine thread in between.
    const int projector = sdk()->projectorId();
    if (termId != projector) {
        log(QStringLiteral("VokSdkUnderlie::onRenderCallBack the sender is not the projector "
                           "sender: %1 projector: %2")
                .arg(termId)
                .arg(projector));
        return;
    }
    instance()->m_frameCache.deliver(y, u, v, width, height);
}

} // namespace Vok
