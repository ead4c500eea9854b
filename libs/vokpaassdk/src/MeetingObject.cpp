/*
 * Connects one meeting to the application's callback, the conference SDK and the REST service
 * client. A start or join is sent to the REST service first. Its reply fills the meeting info, and
 * then the SDK opens the conference. The SDK's queued signals update the ConferenceMirror and the
 * mark store before each event is reported to the callback. Conference and REST failures are
 * mapped to eMeetingError values, and some of them also reset the meeting state to none. Captured
 * images go to the callback and, unless sharing is paused, into the SDK as the share stream.
 */
#include "MeetingObject.h"

#include "MeetingCapture.h"
#include "MeetingServiceClient.h"
#include "VokLogManage.h"

#include <algorithm>

namespace VokPaas {

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

// A received mark as the conference delivered it; the mark store checks it.
VokPaasMarkInfo markFrom(const Vok::VokSdkMarkInfo& sdk)
{
    VokPaasMarkInfo mark;
    mark.setLabeltermId(sdk.labelterId());
    // The SDK's integers are cast as they come. Type, line type, size and colour are bounded later
    // by the mark store's add path; the operation type is not.
    mark.setOperateType(VokPaasMarkInfo::OperateTypeEnum(sdk.operateType()));
    mark.setlabletype(VokPaasMarkInfo::MarkTypeEnum(sdk.lableType()));
    mark.setLablesize(sdk.lableSize());
    mark.setLablecolor(sdk.lableColor());
    mark.setlinetype(VokPaasMarkInfo::MarkLineTypeEnum(sdk.lineType()));
    mark.setLeftuppoints_x(sdk.leftupPoints_x());
    mark.setLeftuppoints_y(sdk.leftupPoints_y());
    mark.setRightdownpoint_x(sdk.rightdownPoints_x());
    mark.setRightdownpoint_y(sdk.rightdownPoints_y());
    mark.setResolution_x(sdk.resolution_x());
    mark.setResolution_y(sdk.resolution_y());
    return mark;
}

// A mark for another terminal's screen, as the conference sends it.
Vok::VokSdkMarkInfo markTo(const VokPaasMarkInfo& mark)
{
    Vok::VokSdkMarkInfo sent;
    sent.setLabeltermId(mark.labelterId());
    sent.setOperateType(mark.operateType());
    sent.setlabletype(mark.lableType());
    sent.setLablesize(mark.lableSize());
    sent.setLablecolor(mark.lableColor());
    sent.setlinetype(mark.lineType());
    sent.setLeftuppoints_x(mark.leftupPoints_x());
    sent.setLeftuppoints_y(mark.leftupPoints_y());
    sent.setRightdownpoint_x(mark.rightdownPoints_x());
    sent.setRightdownpoint_y(mark.rightdownPoints_y());
    sent.setResolution_x(mark.resolution_x());
    sent.setResolution_y(mark.resolution_y());
    return sent;
}

// One row of the conference error table: the SDK error, its name for the log, whether it sets the
// meeting state back to none, and the error reported to the callback.
struct ConferenceErrorRow
{
    Vok::VokSdk::eError error;
    const char* name;
    bool resetsState;
    eMeetingError reported;
};

// slot_onConferenceError searches this table in order. An SDK error that is missing here is
// neither logged nor reported. eExitConferenceError is not in the table, because its report
// depends on the last close mode.
const ConferenceErrorRow kConferenceErrors[] = {
    {Vok::VokSdk::eStackConnectError, "eStack_ConnectError", true, eMeetingError_StackConnectError},
    {Vok::VokSdk::eOpenConferenceError, "eOpenConferenceError", true,
     eMeetingError_OpenConferenceError},
    {Vok::VokSdk::eEndConferenceError, "eCloseMeetingError", true, eMeetingError_CloseMeetingError},
    {Vok::VokSdk::eJoinChairFirst, "eJoinChairfirst", true, eMeetingError_JoinChairFirst},
    {Vok::VokSdk::eError(7), "eControlError", true, eMeetingError_ControlError},
    {Vok::VokSdk::eModifyTerminalNameError, "eModifyTerminalNameError", false,
     eMeetingError_ModifyTerminalNameError},
    {Vok::VokSdk::eMuteTerminalError, "eMuteTerminalError", false, eMeetingError_MuteTerminalError},
    {Vok::VokSdk::eTransferMasterError, "eTransferMasterError", false,
     eMeetingError_TransferMasterError},
    {Vok::VokSdk::eDropTerminalError, "eDropTerminalError", false, eMeetingError_DropTerminalError},
    {Vok::VokSdk::eOpenShareVideoError, "eApplySharingFailed", false,
     eMeetingError_ApplySharingFailed},
    {Vok::VokSdk::eReplySharingApplyError, "eReplySharingApplyFailed", false,
     eMeetingError_ReplySharingApplyFailed},
    {Vok::VokSdk::eStopSharingError, "eStopSharingFailed", false, eMeetingError_StopSharingFailed},
    {Vok::VokSdk::eSelectVideoError, "eSelectVideoFailed", false, eMeetingError_SelectVideoFailed},
    {Vok::VokSdk::eCloseShareVideoError, "eCloseVideoFailed", false,
     eMeetingError_CloseVideoFailed},
};

} // namespace

MeetingObject::MeetingObject(VokPaasRestfulInfo* table, QObject* parent, MeetingCapture* capture)
    : QObject(parent)
    , m_mirror(m_meetingInfo)
    , m_service(new MeetingServiceClient(table, this))
    , m_capture(capture ? capture : new MeetingCapture(this))
{
    // A passed-in capture with no parent is adopted so it is deleted with this object. One that
    // already has a parent stays with that parent.
    if (!m_capture->parent())
        m_capture->setParent(this);

    Vok::VokSdk* sdk = Vok::VokSdk::instance();
    // Queued connections make every SDK event run on this object's thread, from its event loop.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    connect(sdk, &Vok::VokSdk::signal_openConferenceSuccessed, this,
            &MeetingObject::slot_onOpenConferenceSuccessed, queued);
    connect(sdk, &Vok::VokSdk::signal_conferenceError, this, &MeetingObject::slot_onConferenceError,
            queued);
    connect(sdk, &Vok::VokSdk::signal_terminalListChanged, this,
            &MeetingObject::slot_onTerminalListChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_terminalJoin, this, &MeetingObject::slot_onTerminalJoined,
            queued);
    connect(sdk, &Vok::VokSdk::signal_terminalLeave, this, &MeetingObject::slot_onTerminalLeft,
            queued);
    connect(sdk, &Vok::VokSdk::signal_terminalStateChanged, this,
            &MeetingObject::slot_onTerminalChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_exitConferenceSuccessed, this,
            &MeetingObject::slot_onExitConferenceSuccessed, queued);
    connect(sdk, &Vok::VokSdk::signal_joinOnOtherTerminal, this,
            &MeetingObject::slot_onJoinOnOtherTerminal, queued);
    connect(sdk, &Vok::VokSdk::signal_currentTerminalIdChanged, this,
            &MeetingObject::slot_onCurrentTerminalChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_masterIdChanged, this,
            &MeetingObject::slot_onCurrentMasterChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_projectorIdChanged, this,
            &MeetingObject::slot_onCurrentProjectorChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_projectingStateChanged, this,
            &MeetingObject::slot_onProjectingStateChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_speakerIdChanged, this, &MeetingObject::slot_onSpeakerChanged,
            queued);
    connect(sdk, &Vok::VokSdk::signal_sharingFinished, this, &MeetingObject::slot_onSharingFinished,
            queued);
    connect(sdk, &Vok::VokSdk::signal_applyShareReply, this, &MeetingObject::slot_onApplyShareReply,
            queued);
    connect(sdk, &Vok::VokSdk::signal_shareApplyRecieved, this,
            &MeetingObject::slot_onShareApplyRecieved, queued);
    // Registers this object with the SDK. The destructor undoes it.
    sdk->setCallBack(this);
    connect(sdk, &Vok::VokSdk::signal_screenDrawLabel, this, &MeetingObject::slot_screenDrawLabel,
            queued);
    connect(sdk, &Vok::VokSdk::signal_shareStyleChanged, this,
            &MeetingObject::slot_shareStyleChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_audioCaptureDevicesChanged, this,
            &MeetingObject::slot_onAudioCaptureDevicesChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_currentAudioCaptureDeviceChanged, this,
            &MeetingObject::slot_onCurrentAudioCaptureDeviceChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_audioOutputDevicesChanged, this,
            &MeetingObject::slot_onAudioOutputDevicesChanged, queued);
    connect(sdk, &Vok::VokSdk::signal_currentAudioOutputDeviceChanged, this,
            &MeetingObject::slot_onCurrentAudioOutputDeviceChanged, queued);

    // Finished requests are handled from the event loop, after the network signal has returned.
    connect(m_service, &MeetingServiceClient::signal_requestFinished, this,
            &MeetingObject::slot_onRequestFinished, queued);
    // A request that failed stays the dispatcher's, which deletes it on a later tick: it
    // is read while the signal is under way, never afterwards.
    connect(m_service, &MeetingServiceClient::signal_error, this,
            &MeetingObject::slot_onRestfulError, Qt::DirectConnection);
    connect(m_service, &MeetingServiceClient::signal_sslErrors, this,
            &MeetingObject::slot_onRestfulASslError, Qt::DirectConnection);
    connect(m_capture, &MeetingCapture::signal_getCaptrueImage, this,
            &MeetingObject::slot_onCaptrueImageRecieved, queued);
}

MeetingObject::~MeetingObject()
{
    // Unregisters from the SDK so it stops calling into this object once it is destroyed.
    Vok::VokSdk::instance()->setCallBack(nullptr);
}

void MeetingObject::setCallBack(VokPaasSDKCallBack* callBack)
{
    // Stored atomically. reportTerminalChange loads it before each call, so a null value there
    // means nothing is reported.
    m_callBack.store(callBack);
}

void MeetingObject::setPaasInfo(const VokPaasInfo& info)
{
    m_paasInfo = info;
}

const VokPaasInfo& MeetingObject::paasInfo() const
{
    return m_paasInfo;
}
const MeetingInfo& MeetingObject::meetingInfo() const
{
    return m_meetingInfo;
}
MeetingCapture* MeetingObject::capture() const
{
    return m_capture;
}
QMap<int, QMap<int, VokPaasMarkInfo>> MeetingObject::markStore() const
{
    return m_marks.marks();
}

void MeetingObject::setRestfulConfig(const QString& path)
{
    m_service->setRestfulConfig(path);
}

// ---------------------------------------------------------------- opening and closing

void MeetingObject::startMeeting(const MeetingInfo& meeting)
{
    sendMeetingRequest(VokPaasDataHelper::eHelperType_Start, meeting);
}

void MeetingObject::joinMeeting(const MeetingInfo& meeting)
{
    sendMeetingRequest(VokPaasDataHelper::eHelperType_Join, meeting);
}

void MeetingObject::sendMeetingRequest(VokPaasDataHelper::HelperType type,
                                       const MeetingInfo& meeting)
{
    // The meeting is copied in first so that readReply can fill in what the server returns. When
    // send fails, no reply is awaited and a network error is reported at once.
    m_meetingInfo = meeting;
    if (!m_service->send(type, m_paasInfo, m_meetingInfo))
        reportError(eMeetingError_NetworkError);
}

void MeetingObject::slot_onRequestFinished(Vok::VokRestfulRequest* request)
{
    if (!request)
        return;
    // readReply may update both m_paasInfo and m_meetingInfo. The conference below is built from
    // those updated values.
    const MeetingServiceClient::Reply reply = m_service->readReply(request, m_paasInfo,
                                                                   m_meetingInfo);
    // On a failed reply the conference is not opened, and the meeting state is left as it was.
    if (reply.error) {
        reportError(*reply.error);
        return;
    }
    Vok::VokSdkConferenceInfo conference;
    conference.setRelayAddr(m_meetingInfo.relaymcAddr());
    conference.setRelayServer(m_meetingInfo.relayServer());
    // toULongLong gives 0 for text that is not a number, so a malformed id or address reaches the
    // SDK as 0.
    conference.setConferenceId(m_meetingInfo.confId().toULongLong());
    conference.setConferencePwd(m_meetingInfo.confPwd());
    conference.setPandPort(m_meetingInfo.mcAddr().toULongLong());
    // The reply's request type decides between starting and joining. The uid is parsed from text,
    // and non-numeric text gives 0.
    Vok::VokSdk::instance()->openConference(
        m_paasInfo.paasUid().toInt(), m_paasInfo.nickName(), conference,
        reply.type == VokPaasDataHelper::eHelperType_Start ? Vok::VokSdk::eStartConference
                                                           : Vok::VokSdk::eJoinConference);
}

// The client logged the failure; it is reported once.
void MeetingObject::slot_onRestfulError(Vok::VokRestfulRequest*, QNetworkReply::NetworkError)
{
    reportRestFailure();
}

void MeetingObject::slot_onRestfulASslError(Vok::VokRestfulRequest*, const QList<QSslError>&)
{
    reportRestFailure();
}

void MeetingObject::reportRestFailure()
{
    // Reported from the event loop, not from inside the network reply's signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The state is reset before the error is reported, so the callback already sees the
            // meeting as not running.
            m_meetingInfo.setCurrentMeetingState(eMeetingState_None);
            reportError(eMeetingError_NetworkError);
        },
        Qt::QueuedConnection);
}

void MeetingObject::reportError(eMeetingError error)
{
    report(&VokPaasSDKCallBack::onMeetingError, error);
}

void MeetingObject::slot_onOpenConferenceSuccessed()
{
    // The state is set before the callback runs, so the callback reads InMeeting.
    m_meetingInfo.setCurrentMeetingState(eMeetingState_InMeeting);
    report(&VokPaasSDKCallBack::onOpenConferenceSuccessed);
}

void MeetingObject::exitMeeting()
{
    closeMeeting(0);
}

void MeetingObject::endMeeting()
{
    closeMeeting(1);
}

void MeetingObject::closeMeeting(int mode)
{
    // Remembered so that the later exit success or exit error can be reported as a leave or as a
    // close.
    m_closeMode = mode;
    Vok::VokSdk* sdk = Vok::VokSdk::instance();
    const int projector = sdk->projectorId();
    // Capture stops only when this terminal is the projector. A projector id of 0 never matches.
    if (projector != 0 && projector == sdk->currentTerminalId())
        m_capture->stopCapture();
    // Mode 0 leaves the conference. Any other mode ends it for all as chair.
    if (mode == 0)
        sdk->leaveConference();
    else
        sdk->chairEndConf();
}

void MeetingObject::slot_onExitConferenceSuccessed()
{
    // The mirror is cleared before either report, whichever close mode was used.
    m_mirror.clear();
    if (m_closeMode == 1) {
        logger()->info(QStringLiteral("MeetingObject::slot_onCloseConferenceSuccessed"));
        report(&VokPaasSDKCallBack::onCloseConferenceSuccessed);
    } else {
        logger()->info(QStringLiteral("MeetingObject::slot_onExitConferenceSuccessed"));
        report(&VokPaasSDKCallBack::onExitConferenceSuccessed);
    }
}

void MeetingObject::slot_onConferenceError(const Vok::VokSdk::eError& error)
{
    ConferenceErrorRow row{error, nullptr, false, eMeetingError_ControlError};
    // The same SDK error is reported as an exit or a close failure, depending on the last
    // closeMeeting mode.
    if (error == Vok::VokSdk::eExitConferenceError) {
        row = m_closeMode == 0 ? ConferenceErrorRow{error, "eExitMeetingError", true,
                                                    eMeetingError_ExitMeetingError}
                               : ConferenceErrorRow{error, "eCloseMeetingError", true,
                                                    eMeetingError_CloseMeetingError};
    } else {
        const auto* found = std::find_if(
            std::begin(kConferenceErrors), std::end(kConferenceErrors),
            [error](const ConferenceErrorRow& r) { return r.error == error; });
        // Errors outside the table are dropped silently.
        if (found == std::end(kConferenceErrors))
            return;
        row = *found;
    }
    logger()->warn(QStringLiteral("MeetingObject::slot_onOpenConferenceFialed %1")
                       .arg(QLatin1String(row.name)));
    // In the table, connection, open, close, chair-first and control failures reset the state;
    // per-terminal and sharing failures do not.
    if (row.resetsState)
        m_meetingInfo.setCurrentMeetingState(eMeetingState_None);
    reportError(row.reported);
}

// ---------------------------------------------------------------- conference events

void MeetingObject::slot_onTerminalListChanged(const QList<Vok::VokSdkTerminalInfo>& terminals)
{
    // The mirror converts the SDK list, and its result is what the callback receives.
    const QMap<int, TerminalInfo> map = m_mirror.setTerminals(terminals);
    report(&VokPaasSDKCallBack::onTerminalListChanged, map);
}

void MeetingObject::slot_onTerminalJoined(const Vok::VokSdkTerminalInfo& terminal)
{
    const TerminalInfo info = m_mirror.addTerminal(terminal);
    report(&VokPaasSDKCallBack::onTerminalJoined, info);
}

void MeetingObject::slot_onTerminalLeft(const Vok::VokSdkTerminalInfo& terminal)
{
    const TerminalInfo info = m_mirror.removeTerminal(terminal);
    // The callback receives the mirror's record of the terminal that left.
    report(&VokPaasSDKCallBack::onTerminallLeft, info);
}

void MeetingObject::slot_onTerminalChanged(int termId, Vok::VokSdk::eTerminalState state,
                                           const QVariant& value)
{
    // The mirror may return no change, and then nothing is reported.
    reportTerminalChange(m_mirror.changeTerminal(termId, state, value));
}

void MeetingObject::reportTerminalChange(
    const std::optional<ConferenceMirror::TerminalChange>& change)
{
    // Called directly: a state this SDK has no name for (picture) is passed on as it came,
    // never held in a variable of the enumeration.
    VokPaasSDKCallBack* callBack = m_callBack.load();
    // Nothing is reported when the mirror returned no change or no callback is set.
    if (change && callBack)
        callBack->onTerminalChanged(change->termId, eTerminalState(change->state), change->value);
}

void MeetingObject::slot_onCurrentTerminalChanged(int newId, int oldId)
{
    m_mirror.setCurrentTerminal(newId, oldId);
    report(&VokPaasSDKCallBack::onCurrentTerminalChanged, newId, oldId);
}

void MeetingObject::slot_onCurrentMasterChanged(int newId, int oldId)
{
    m_mirror.setMaster(newId, oldId);
    report(&VokPaasSDKCallBack::onCurrentMasterChanged, newId, oldId);
}

void MeetingObject::slot_onCurrentProjectorChanged(int newId, int oldId)
{
    m_mirror.setProjector(newId, oldId);
    // Marks are reset before the report, so a callback that reads markStore() finds it empty.
    m_marks.reset();
    report(&VokPaasSDKCallBack::onCurrentProjectorChanged, newId, oldId);
}

void MeetingObject::slot_onProjectingStateChanged(Vok::VokSdk::eProjectingState now,
                                                  Vok::VokSdk::eProjectingState before)
{
    // The mirror maps both SDK states to this SDK's enum, and those mapped values are reported.
    const auto [mappedNow, mappedBefore] = m_mirror.setProjectingState(now, before);
    report(&VokPaasSDKCallBack::onProjectingStateChanged, mappedNow, mappedBefore);
}

void MeetingObject::slot_onSpeakerChanged(int newId, int oldId)
{
    // Only the new id goes to the mirror; the old id is just passed on to the callback.
    m_mirror.setSpeaker(newId);
    report(&VokPaasSDKCallBack::onCurrentSpeakerChanged, newId, oldId);
}

void MeetingObject::slot_onJoinOnOtherTerminal()
{
    report(&VokPaasSDKCallBack::onJoinOnOtherTerminal);
}

void MeetingObject::slot_onShareApplyRecieved(int termId)
{
    // Reported only when the mirror returns the applicant's record.
    if (const std::optional<TerminalInfo> applicant = m_mirror.applyForShare(termId))
        report(&VokPaasSDKCallBack::onShareApplyRecieved, *applicant);
}

void MeetingObject::slot_onApplyShareReply(bool accepted, const QString& text)
{
    logger()->info(QStringLiteral(" MeetingObject::slot_onApplyShareReply %1").arg(accepted));
    // The reply is reported first. Capture starts only when the share was accepted.
    report(&VokPaasSDKCallBack::onApplyShareReply, accepted, text);
    if (accepted) {
        m_capture->startCapture();
        logger()->info(QStringLiteral("MeetingObject::slot_onApplyShareSuccessed startCapture"));
    }
}

void MeetingObject::slot_onSharingFinished()
{
    logger()->info(QStringLiteral("MeetingObject::slot_onSharingFinished"));
    report(&VokPaasSDKCallBack::onSharingFinished);
}

void MeetingObject::slot_shareStyleChanged(bool paused)
{
    report(&VokPaasSDKCallBack::onShareStyleChanged, paused);
}

void MeetingObject::slot_onAudioCaptureDevicesChanged(const QStringList& devices)
{
    report(&VokPaasSDKCallBack::onAudioCaptureDevicesChanged, devices);
}

void MeetingObject::slot_onCurrentAudioCaptureDeviceChanged(const QString& device)
{
    report(&VokPaasSDKCallBack::onCurrentAudioCaptureDeviceChanged, device);
}

void MeetingObject::slot_onAudioOutputDevicesChanged(const QStringList& devices)
{
    report(&VokPaasSDKCallBack::onAudioOutputDevicesChanged, devices);
}

void MeetingObject::slot_onCurrentAudioOutputDeviceChanged(const QString& device)
{
    report(&VokPaasSDKCallBack::onCurrentAudioOutputDeviceChanged, device);
}

void MeetingObject::onShareDataRecieved(int termId, unsigned char* y, unsigned char* u,
                                        unsigned char* v, int width, int height)
{
    // The plane pointers and the size are handed to the callback unchanged.
    report(&VokPaasSDKCallBack::onShareDataRecieved, termId, y, u, v, width, height);
}

// ---------------------------------------------------------------- projecting controls

void MeetingObject::applySharing(WId window)
{
    // A refusal here is reported as ApplySharingFailed. No conference signal is awaited for it.
    const bool accepted = Vok::VokSdk::instance()->applySharing(Vok::VokSdk::WindowHandle(window));
    logger()->info(QStringLiteral("MeetingObject::applySharing %1").arg(accepted));
    if (!accepted)
        reportError(eMeetingError_ApplySharingFailed);
}

void MeetingObject::replySharingApply(bool agree, const QString& text)
{
    logger()->info(QStringLiteral("MeetingObject::replySharingApply %1 %2").arg(agree).arg(text));
    Vok::VokSdk::instance()->replySharingApply(agree, text);
}

bool MeetingObject::pauseShare()
{
    // The flag is set whatever the SDK returns. It stops captured frames from reaching the share
    // stream.
    m_sharePaused = true;
    return Vok::VokSdk::instance()->pauseShare();
}

bool MeetingObject::restoreShare()
{
    m_sharePaused = false;
    return Vok::VokSdk::instance()->restoreShare();
}

bool MeetingObject::stopSharing()
{
    m_sharePaused = false;
    // Capture stops and the pause is cleared before the SDK call. The current terminal loses its
    // projector state only when the SDK accepts the stop.
    m_capture->stopCapture();
    const bool accepted = Vok::VokSdk::instance()->stopSharing();
    logger()->info(QStringLiteral("MeetingObject::stopSharing %1").arg(accepted));
    if (accepted)
        updateCurrentTerminal(eTerminalState_Projector, false);
    return accepted;
}

bool MeetingObject::setCameraOn(bool on)
{
    const bool accepted = Vok::VokSdk::instance()->setCameraOn(on);
    // The mirror is updated and the change reported only when the SDK accepts. The same holds for
    // setHandup.
    if (accepted)
        updateCurrentTerminal(eTerminalState_Camera, on);
    return accepted;
}

bool MeetingObject::setHandup(bool up)
{
    const bool accepted = Vok::VokSdk::instance()->setHandup(up);
    if (accepted)
        updateCurrentTerminal(eTerminalState_HandUp, up);
    return accepted;
}

bool MeetingObject::setAllTerminalMute(bool mute)
{
    // The confId is parsed from text, and a non-numeric id gives 0. The current terminal id is
    // read from the meeting info.
    const bool accepted = Vok::VokSdk::instance()->setAllTerminalMute(
        m_meetingInfo.confId().toULongLong(), m_meetingInfo.currentTerminalId(), mute);
    if (accepted)
        report(&VokPaasSDKCallBack::onAllTerminalMute, mute);
    return accepted;
}

void MeetingObject::updateCurrentTerminal(eTerminalState state, bool value)
{
    reportTerminalChange(m_mirror.changeCurrentTerminal(state, value));
}

void MeetingObject::setCaptureInterval(int ms)
{
    m_capture->setCaptureInterval(ms);
}

void MeetingObject::setExcludedWindow(const QList<unsigned int>& windows)
{
    m_capture->setExcludedWindow(windows);
}

void MeetingObject::slot_onCaptrueImageRecieved(QImage image)
{
    // The callback receives every captured image, even while sharing is paused or when the image
    // is null.
    report(&VokPaasSDKCallBack::onCaptrueSuccessed, image);
    // The image is held in a member, so its pixels stay alive through the SDK call below.
    m_lastImage = image;
    if (m_sharePaused || m_lastImage.isNull())
        return;
    // The conference SDK and the engine copy what they need during the call, so the
    // image's own pixels are handed on; constBits() keeps the shared image undetached.
    char* planes[3] = {const_cast<char*>(reinterpret_cast<const char*>(m_lastImage.constBits())),
                       nullptr, nullptr};
    // One ARGB plane holds the whole image. The other two planes are null with length 0.
    int lengths[3] = {int(m_lastImage.sizeInBytes()), 0, 0};
    Vok::VokSdk::instance()->setVideoRawStream(Vok::VokSdk::eVideoStreamShare,
                                               Vok::VokSdk::eVideoRawARGB, m_lastImage.width(),
                                               m_lastImage.height(), planes, lengths);
}

// ---------------------------------------------------------------- screen marks

void MeetingObject::setScreenResolution(int width, int height)
{
    m_marks.setScreenResolution(width, height);
}

bool MeetingObject::addScreenLabel(int termId, VokPaasMarkInfo mark)
{
    // A mark for any terminal other than the recorded projector is sent to the SDK instead of
    // being stored here.
    if (m_meetingInfo.projectorId() != termId) {
        Vok::VokSdk::instance()->setScreenMarkOperation(termId, markTo(mark));
        return true;
    }
    // A mark for the projector's own screen is applied to the local store. The function returns
    // true on both paths.
    m_marks.applyLocal(termId, mark);
    return true;
}

void MeetingObject::slot_screenDrawLabel(const Vok::VokSdkMarkInfo& mark)
{
    // The callback is called only when the store returns a record, so a dropped add or an undo
    // with nothing left to remove is not reported.
    if (const std::optional<VokPaasMarkInfo> record = m_marks.applyReceived(markFrom(mark)))
        report<const VokPaasMarkInfo&>(&VokPaasSDKCallBack::onScreenDrawLabel, *record);
}

} // namespace VokPaas
