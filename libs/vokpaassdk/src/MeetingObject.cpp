#include "MeetingObject.h"

#include "Log4Qt/Logger.h"
#include "MeetingCapture.h"
#include "VokEngine.h"
#include "VokLogManage.h"
#include "VokPaasRestfulInfo.h"

#include <QJsonDocument>
#include <QNetworkRequest>

#include <algorithm>

namespace VokPaas {

namespace {

const int kLogModule = 1;

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

eMicState micStateOf(int state)
{
    switch (state) {
    case eMicState_NoExist:
        return eMicState_NoExist;
    case eMicState_UnMuted:
        return eMicState_UnMuted;
    default:
        return eMicState_Muted;
    }
}

TerminalInfo terminalFrom(const Vok::VokSdkTerminalInfo& sdk)
{
    TerminalInfo info;
    info.setTermId(sdk.termId());
    info.setNickName(sdk.nickName());
    info.setbMaster(sdk.isMaster());
    info.setbProjector(sdk.isProjector());
    info.setbHandUp(sdk.isHandUp());
    info.setCurrentTerminal(sdk.isCurrentTerminal());
    info.setPic(sdk.pic());
    info.setUId(sdk.uId());
    info.setSpeakLevel(sdk.speakLevel());
    info.setbCameraOn(sdk.isCameraOn());
    info.setMuteState(micStateOf(sdk.muteState()));
    return info;
}

eProjectingState projectingStateOf(int state)
{
    if (state == eProjectingState_Projecting || state == eProjectingState_Paused)
        return eProjectingState(state);
    return eProjectingState_None;
}

// A received mark as the conference delivered it; the mark store checks it.
VokPaasMarkInfo markFrom(const Vok::VokSdkMarkInfo& sdk)
{
    VokPaasMarkInfo mark;
    mark.setLabeltermId(sdk.labelterId());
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

struct ConferenceErrorRow
{
    Vok::VokSdk::eError error;
    const char* name;
    bool resetsState;
    eMeetingError reported;
};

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
    , m_capture(capture ? capture : new MeetingCapture(this))
    , m_table(table)
{
    if (!m_capture->parent())
        m_capture->setParent(this);

    Vok::VokSdk* sdk = Vok::VokSdk::instance();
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

    connect(&m_restful, &Vok::VokRestful::signal_requestFinished, this,
            &MeetingObject::slot_onRequestFinished, queued);
    // A request that failed stays the dispatcher's, which deletes it on a later tick: it
    // is read while the signal is under way, never afterwards.
    connect(&m_restful, &Vok::VokRestful::signal_error, this, &MeetingObject::slot_onRestfulError,
            Qt::DirectConnection);
    connect(&m_restful, &Vok::VokRestful::signal_sslErrors, this,
            &MeetingObject::slot_onRestfulASslError, Qt::DirectConnection);
    connect(m_capture, &MeetingCapture::signal_getCaptrueImage, this,
            &MeetingObject::slot_onCaptrueImageRecieved, queued);
}

MeetingObject::~MeetingObject()
{
    Vok::VokSdk::instance()->setCallBack(nullptr);
}

VokPaasSDKCallBack* MeetingObject::callBack() const
{
    return m_callBack.load();
}

void MeetingObject::setCallBack(VokPaasSDKCallBack* callBack)
{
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

// The CA file a table names is trusted from then on; a file that is refused is logged, and
// the service is then verified by the system's CAs.
void MeetingObject::setRestfulConfig(const QString& path)
{
    if (!m_table->fromConfig(path))
        return;
    const QString caFile = m_table->caFile();
    if (!caFile.isEmpty())
        m_restful.addCaCertificateFile(caFile);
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
    m_meetingInfo = meeting;
    const QString url = m_table->url(
        VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
        VokPaasRestfulInfo::eModule_Conference,
        type == VokPaasDataHelper::eHelperType_Start ? VokPaasRestfulInfo::eFunction_StartMeeting
                                                     : VokPaasRestfulInfo::eFunction_JoinMeeting);
    QNetworkRequest networkRequest{QUrl(url)};
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QStringLiteral("application/x-www-form-urlencoded"));
    auto* request = new Vok::VokRestfulRequest(
        networkRequest, QNetworkAccessManager::PostOperation,
        VokPaasDataHelper::meetingBody(type, m_paasInfo, m_meetingInfo),
        Vok::VokRestfulRequest::eRestfulType_Http, this);
    request->setData(Vok::VokRestfulRequest::eRestfulDataRole_Type, QVariant::fromValue(type));
    if (m_restful.send(request) < 0) {
        delete request;
        reportError(eMeetingError_NetworkError);
    }
}

void MeetingObject::slot_onRequestFinished(Vok::VokRestfulRequest* request)
{
    if (!request)
        return;
    QNetworkReply* reply = request->replayPtr();
    const QByteArray body = reply ? reply->readAll() : QByteArray();
    const auto type = request->data(Vok::VokRestfulRequest::eRestfulDataRole_Type)
                          .value<VokPaasDataHelper::HelperType>();
    delete request;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_ServerConnetError"));
        reportError(eMeetingError_ServerConnetError);
        return;
    }
    QString code;
    switch (VokPaasDataHelper::parseMeetingReply(document, m_paasInfo, m_meetingInfo, &code)) {
    case VokPaasDataHelper::eParse_Illegal:
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_ServerReplyIllegal"));
        reportError(eMeetingError_ServerReplyIllegal);
        return;
    case VokPaasDataHelper::eParse_Invalid: {
        const QString line =
            QStringLiteral(
                "MeetingObject::slot_onRequestFinished eMeetingError_ServerReplyInvalid ")
            + code;
        logger()->warn(line);
        logger()->moduleLogger(kLogModule)->warn(line);
        reportError(eMeetingError_ServerReplyInvalid);
        return;
    }
    case VokPaasDataHelper::eParse_Success:
        break;
    }

    if (m_meetingInfo.relaymcAddr().isEmpty()) {
        logger()->warn(QStringLiteral(
            "MeetingObject::slot_onRequestFinished eMeetingError_RelayMCAddrIsEmpty"));
        reportError(eMeetingError_RelayMCAddrIsEmpty);
        return;
    }
    Vok::VokSdkConferenceInfo conference;
    conference.setRelayAddr(m_meetingInfo.relaymcAddr());
    conference.setRelayServer(m_meetingInfo.relayServer());
    conference.setConferenceId(m_meetingInfo.confId().toULongLong());
    conference.setConferencePwd(m_meetingInfo.confPwd());
    conference.setPandPort(m_meetingInfo.mcAddr().toULongLong());
    Vok::VokSdk::instance()->openConference(
        m_paasInfo.paasUid().toInt(), m_paasInfo.nickName(), conference,
        type == VokPaasDataHelper::eHelperType_Start ? Vok::VokSdk::eStartConference
                                                     : Vok::VokSdk::eJoinConference);
}

void MeetingObject::slot_onRestfulError(Vok::VokRestfulRequest* request,
                                        QNetworkReply::NetworkError error)
{
    const int id = request ? request->getId() : 0;
    const int type = request ? request->data(Vok::VokRestfulRequest::eRestfulDataRole_Type).toInt()
                             : -1;
    logger()->warn(
        QStringLiteral("paas onRequestError networkError %1 on %2").arg(int(error)).arg(type));
    if (m_sslFailedRequests.remove(id))
        return;
    reportRestFailure();
}

void MeetingObject::slot_onRestfulASslError(Vok::VokRestfulRequest* request,
                                            const QList<QSslError>& errors)
{
    QString line = QStringLiteral("paas onRequestError QSslError");
    for (const QSslError& error : errors)
        line += QLatin1Char(' ') + error.errorString();
    logger()->warn(line);
    const int id = request ? request->getId() : 0;
    if (m_sslFailedRequests.contains(id))
        return;
    m_sslFailedRequests.insert(id);
    reportRestFailure();
}

void MeetingObject::reportRestFailure()
{
    // Reported from the event loop, not from inside the network reply's signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_meetingInfo.setCurrentMeetingState(eMeetingState_None);
            reportError(eMeetingError_NetworkError);
        },
        Qt::QueuedConnection);
}

void MeetingObject::reportError(eMeetingError error)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onMeetingError(error);
}

void MeetingObject::slot_onOpenConferenceSuccessed()
{
    m_meetingInfo.setCurrentMeetingState(eMeetingState_InMeeting);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onOpenConferenceSuccessed();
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
    m_closeMode = mode;
    Vok::VokSdk* sdk = Vok::VokSdk::instance();
    const int projector = sdk->projectorId();
    if (projector != 0 && projector == sdk->currentTerminalId())
        m_capture->stopCapture();
    if (mode == 0)
        sdk->leaveConference();
    else
        sdk->chairEndConf();
}

void MeetingObject::slot_onExitConferenceSuccessed()
{
    m_meetingInfo.setCurrentTerminalId(0);
    m_meetingInfo.setProjectorId(0);
    m_meetingInfo.setMasterId(0);
    m_meetingInfo.setTerminalMap({});
    m_meetingInfo.setCurrentMeetingState(eMeetingState_None);
    VokPaasSDKCallBack* callBack = this->callBack();
    if (m_closeMode == 1) {
        logger()->info(QStringLiteral("MeetingObject::slot_onCloseConferenceSuccessed"));
        if (callBack)
            callBack->onCloseConferenceSuccessed();
    } else {
        logger()->info(QStringLiteral("MeetingObject::slot_onExitConferenceSuccessed"));
        if (callBack)
            callBack->onExitConferenceSuccessed();
    }
}

void MeetingObject::slot_onConferenceError(const Vok::VokSdk::eError& error)
{
    ConferenceErrorRow row{error, nullptr, false, eMeetingError_ControlError};
    if (error == Vok::VokSdk::eExitConferenceError) {
        row = m_closeMode == 0 ? ConferenceErrorRow{error, "eExitMeetingError", true,
                                                    eMeetingError_ExitMeetingError}
                               : ConferenceErrorRow{error, "eCloseMeetingError", true,
                                                    eMeetingError_CloseMeetingError};
    } else {
        const auto* found = std::find_if(
            std::begin(kConferenceErrors), std::end(kConferenceErrors),
            [error](const ConferenceErrorRow& r) { return r.error == error; });
        if (found == std::end(kConferenceErrors))
            return;
        row = *found;
    }
    logger()->warn(QStringLiteral("MeetingObject::slot_onOpenConferenceFialed %1")
                       .arg(QLatin1String(row.name)));
    if (row.resetsState)
        m_meetingInfo.setCurrentMeetingState(eMeetingState_None);
    reportError(row.reported);
}

// ---------------------------------------------------------------- conference events

void MeetingObject::slot_onTerminalListChanged(const QList<Vok::VokSdkTerminalInfo>& terminals)
{
    QMap<int, TerminalInfo> map;
    for (const Vok::VokSdkTerminalInfo& terminal : terminals)
        map.insert(terminal.termId(), terminalFrom(terminal));
    m_meetingInfo.setTerminalMap(map);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onTerminalListChanged(map);
}

void MeetingObject::slot_onTerminalJoined(const Vok::VokSdkTerminalInfo& terminal)
{
    logger()->info(
        QStringLiteral("MeetingObject::slot_onTerminalJoined %1").arg(terminal.termId()));
    const TerminalInfo info = terminalFrom(terminal);
    m_meetingInfo.addTerminal(info);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onTerminalJoined(info);
}

void MeetingObject::slot_onTerminalLeft(const Vok::VokSdkTerminalInfo& terminal)
{
    const TerminalInfo info = terminalFrom(terminal);
    m_meetingInfo.removeTerminal(info);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onTerminallLeft(info);
}

void MeetingObject::slot_onTerminalChanged(int termId, Vok::VokSdk::eTerminalState state,
                                           const QVariant& value)
{
    if (termId < 1)
        return;
    // An update for a terminal that is not (or no longer) in the meeting is dropped.
    if (!m_meetingInfo.terminalMap().contains(termId)) {
        logger()->info(QStringLiteral("MeetingObject::slot_onTerminalChanged unknown terminal %1")
                           .arg(termId));
        return;
    }
    TerminalInfo info = m_meetingInfo.terminalInfo(termId);
    QVariant forwarded = value;
    switch (state) {
    case Vok::VokSdk::eTerminalMic: {
        bool ok = false;
        const int mic = value.toInt(&ok);
        if (ok && mic >= eMicState_NoExist && mic <= eMicState_UnMuted) {
            info.setMuteState(eMicState(mic));
            forwarded = QVariant::fromValue(eMicState(mic));
        } else {
            forwarded = QVariant();
        }
        break;
    }
    case Vok::VokSdk::eTerminalSpeakLevel:
        info.setSpeakLevel(value.toInt());
        break;
    case Vok::VokSdk::eTerminalCamera:
        info.setbCameraOn(value.toBool());
        break;
    case Vok::VokSdk::eTerminalHandUp:
        info.setbHandUp(value.toBool());
        break;
    case Vok::VokSdk::eTerminalNickName:
        info.setNickName(value.toString());
        break;
    case Vok::VokSdk::eTerminalMaster:
        info.setbMaster(value.toBool());
        m_meetingInfo.setMasterId(Vok::VokSdk::instance()->masterId());
        break;
    case Vok::VokSdk::eTerminalProjector:
        info.setbProjector(value.toBool());
        m_meetingInfo.setProjectorId(Vok::VokSdk::instance()->projectorId());
        break;
    case Vok::VokSdk::eTerminalBusy:
        info.setBuzy(value.toBool());
        break;
    default:
        forwarded = QVariant();
        break;
    }
    m_meetingInfo.addTerminal(info);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onTerminalChanged(info.termId(), eTerminalState(state), forwarded);
}

void MeetingObject::slot_onCurrentTerminalChanged(int newId, int oldId)
{
    logger()->info(
        QStringLiteral("MeetingObject::slot_onCurrentTerminalChanged %1 %2").arg(newId).arg(oldId));
    m_meetingInfo.setCurrentTerminalId(newId);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentTerminalChanged(newId, oldId);
}

void MeetingObject::slot_onCurrentMasterChanged(int newId, int oldId)
{
    logger()->info(
        QStringLiteral("MeetingObject::slot_onCurrentMasterChanged %1 %2").arg(newId).arg(oldId));
    m_meetingInfo.setMasterId(newId);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentMasterChanged(newId, oldId);
}

void MeetingObject::slot_onCurrentProjectorChanged(int newId, int oldId)
{
    logger()->info(QStringLiteral("MeetingObject::slot_onCurrentProjectorChanged %1 %2")
                       .arg(newId)
                       .arg(oldId));
    m_meetingInfo.setProjectorId(newId);
    m_marks.reset();
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentProjectorChanged(newId, oldId);
}

void MeetingObject::slot_onProjectingStateChanged(Vok::VokSdk::eProjectingState now,
                                                  Vok::VokSdk::eProjectingState before)
{
    logger()->info(QStringLiteral("MeetingObject::slot_onProjectingStateChanged %1 %2")
                       .arg(int(now))
                       .arg(int(before)));
    const eProjectingState mappedNow = projectingStateOf(now);
    m_meetingInfo.setProjectingState(mappedNow);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onProjectingStateChanged(mappedNow, projectingStateOf(before));
}

void MeetingObject::slot_onSpeakerChanged(int newId, int oldId)
{
    m_meetingInfo.setCurrentSpeakerId(newId);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentSpeakerChanged(newId, oldId);
}

void MeetingObject::slot_onJoinOnOtherTerminal()
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onJoinOnOtherTerminal();
}

void MeetingObject::slot_onShareApplyRecieved(int termId)
{
    if (!m_meetingInfo.terminalMap().contains(termId))
        return;
    m_meetingInfo.setApplyShareId(termId);
    logger()->info(QStringLiteral("MeetingObject::slot_onShareApplyRecieved %1").arg(termId));
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onShareApplyRecieved(m_meetingInfo.terminalInfo(termId));
}

void MeetingObject::slot_onApplyShareReply(bool accepted, const QString& text)
{
    logger()->info(QStringLiteral(" MeetingObject::slot_onApplyShareReply %1").arg(accepted));
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onApplyShareReply(accepted, text);
    if (accepted) {
        m_capture->startCapture();
        logger()->info(QStringLiteral("MeetingObject::slot_onApplyShareSuccessed startCapture"));
    }
}

void MeetingObject::slot_onSharingFinished()
{
    logger()->info(QStringLiteral("MeetingObject::slot_onSharingFinished"));
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onSharingFinished();
}

void MeetingObject::slot_shareStyleChanged(bool paused)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onShareStyleChanged(paused);
}

void MeetingObject::slot_onAudioCaptureDevicesChanged(const QStringList& devices)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onAudioCaptureDevicesChanged(devices);
}

void MeetingObject::slot_onCurrentAudioCaptureDeviceChanged(const QString& device)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentAudioCaptureDeviceChanged(device);
}

void MeetingObject::slot_onAudioOutputDevicesChanged(const QStringList& devices)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onAudioOutputDevicesChanged(devices);
}

void MeetingObject::slot_onCurrentAudioOutputDeviceChanged(const QString& device)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCurrentAudioOutputDeviceChanged(device);
}

void MeetingObject::onShareDataRecieved(int termId, unsigned char* y, unsigned char* u,
                                        unsigned char* v, int width, int height)
{
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onShareDataRecieved(termId, y, u, v, width, height);
}

// ---------------------------------------------------------------- projecting controls

void MeetingObject::applySharing(WId window)
{
    const bool accepted = Vok::VokSdk::instance()->applySharing(VokWindowHandle(window));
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
    const bool accepted = Vok::VokSdk::instance()->setAllTerminalMute(
        m_meetingInfo.confId().toULongLong(), m_meetingInfo.currentTerminalId(), mute);
    if (accepted) {
        if (VokPaasSDKCallBack* callBack = this->callBack())
            callBack->onAllTerminalMute(mute);
    }
    return accepted;
}

void MeetingObject::updateCurrentTerminal(eTerminalState state, bool value)
{
    const int id = m_meetingInfo.currentTerminalId();
    if (state == eTerminalState_Projector)
        m_meetingInfo.setProjectorId(Vok::VokSdk::instance()->projectorId());
    if (id <= 0 || !m_meetingInfo.terminalMap().contains(id))
        return;
    TerminalInfo info = m_meetingInfo.terminalInfo(id);
    if (state == eTerminalState_Projector)
        info.setbProjector(value);
    else if (state == eTerminalState_Camera)
        info.setbCameraOn(value);
    else
        info.setbHandUp(value);
    m_meetingInfo.addTerminal(info);
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onTerminalChanged(id, state, QVariant(value));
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
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onCaptrueSuccessed(image);
    m_lastImage = image;
    if (m_sharePaused || m_lastImage.isNull())
        return;
    // The conference SDK and the engine copy what they need during the call, so the
    // image's own pixels are handed on; constBits() keeps the shared image undetached.
    char* planes[3] = {const_cast<char*>(reinterpret_cast<const char*>(m_lastImage.constBits())),
                       nullptr, nullptr};
    int lengths[3] = {int(m_lastImage.sizeInBytes()), 0, 0};
    Vok::VokSdk::instance()->setVideoRawStream(kVokVideoStreamShare, kVokVideoRawARGB,
                                               m_lastImage.width(), m_lastImage.height(), planes,
                                               lengths);
}

// ---------------------------------------------------------------- screen marks

void MeetingObject::setScreenResolution(int width, int height)
{
    m_marks.setScreenResolution(width, height);
}

bool MeetingObject::addScreenLabel(int termId, VokPaasMarkInfo mark)
{
    if (m_meetingInfo.projectorId() != termId) {
        const ScreenLableAttr attr{
            mark.labelterId(),        mark.operateType(),       mark.lableId(),
            mark.lableType(),         mark.lableSize(),         mark.lableColor(),
            mark.lineType(),          mark.leftupPoints_x(),    mark.leftupPoints_y(),
            mark.rightdownPoints_x(), mark.rightdownPoints_y(), mark.resolution_x(),
            mark.resolution_y()};
        Vok::VokSdk::instance()->setScreenMarkOperation(termId, attr);
        return true;
    }
    m_marks.applyLocal(termId, mark);
    return true;
}

void MeetingObject::slot_screenDrawLabel(const Vok::VokSdkMarkInfo& mark)
{
    const std::optional<VokPaasMarkInfo> record = m_marks.applyReceived(markFrom(mark));
    if (!record)
        return;
    if (VokPaasSDKCallBack* callBack = this->callBack())
        callBack->onScreenDrawLabel(*record);
}

} // namespace VokPaas
