#include "VokSdk.h"

#include "VokLogManage.h"
#include "VokSdkInfo.h"
#include "VokSdkOrderExecBranch.h"
#include "VokSdkUnderlie.h"

#include <mutex>

namespace Vok {

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;

// Registers a type that a queued signal carries under its full name and the short name
// that older connections use.
template <typename T> void registerQueuedType(const char* shortName)
{
    qRegisterMetaType<T>();
    qRegisterMetaType<T>(shortName);
}

VokSdkUnderlie* underlie()
{
    return VokSdkUnderlie::instance();
}

} // namespace

VokSdk* VokSdk::instance()
{
    // Lives to the end of the process; the function-local static makes the first call
    // thread-safe.
    static VokSdk* const sdk = new VokSdk();
    return sdk;
}

VokSdk::VokSdk()
    : m_info(std::make_unique<VokSdkInfo>())
{
    m_branches.push_back(std::make_unique<VokSdkOrderExecBranch>());
    registerQueuedType<Vok::VokSdkTerminalInfo>("VokSdkTerminalInfo");
    registerQueuedType<QList<Vok::VokSdkTerminalInfo>>("QList<VokSdkTerminalInfo>");
    registerQueuedType<Vok::VokSdk::eError>("eError");
    registerQueuedType<Vok::VokSdkMarkInfo>("VokSdkMarkInfo");
    registerQueuedType<Vok::VokSdk::eTerminalState>("eTerminalState");
    registerQueuedType<Vok::VokSdk::eProjectingState>("eProjectingState");
}

VokSdk::~VokSdk() = default;

void VokSdk::setCallBack(CallBack* callBack)
{
    underlie()->setCallBack(callBack);
}

bool VokSdk::openConference(int paasUid, const QString& nickName, const VokSdkConferenceInfo& info,
                            eStartConferenceFlag flag)
{
    {
        WriteLock lock(m_lock);
        m_info->setConferenceInfo(info);
        m_info->setCurrentPaasUid(paasUid);
        m_info->setCurrentNickName(nickName);
    }
    if (flag == eStartConference) {
        QByteArray servers = info.relayServer().join(QLatin1Char('/')).toLocal8Bit();
        underlie()->setRelayServer(servers.data());
    } else if (flag != eJoinConference) {
        return false;
    }
    VokSdkConferenceInfo relays(info);
    const char** addresses = relays.toStdRelayAddr();
    if (underlie()->initMC(addresses, relays.relayAddr().size(), paasUid, info.pandPort()) != 0) {
        emit signal_conferenceError(eOpenConferenceError);
        return false;
    }
    return true;
}

bool VokSdk::leaveConference()
{
    if (isSharing())
        stopSharing();
    if (underlie()->exitConference(conferenceId(), currentTerminalId(), "default") != 0) {
        emit signal_conferenceError(eExitConferenceError);
        return false;
    }
    return true;
}

bool VokSdk::chairEndConf()
{
    if (isSharing())
        stopSharing();
    if (underlie()->chairEndConf(conferenceId(), currentTerminalId()) != 0) {
        emit signal_conferenceError(eEndConferenceError);
        return false;
    }
    leaveConference();
    return true;
}

void VokSdk::setTerminalName(const QString& name)
{
    if (underlie()->setTerminalName(name.toUtf8().constData()) != 0)
        emit signal_conferenceError(eModifyTerminalNameError);
}

bool VokSdk::setTerminalMute(int termId, bool mute)
{
    if (underlie()->setTerminalMute(termId, mute) != 0) {
        emit signal_conferenceError(eMuteTerminalError);
        return false;
    }
    setTerminalState(termId, eTerminalMic, mute ? eMicMuted : eMicUnMuted);
    return true;
}

bool VokSdk::setAllTerminalMute(quint64 conferenceId, int termId, bool mute)
{
    if (underlie()->setAllTerminalMute(conferenceId, termId, mute) != 0)
        return false;
    const int own = currentTerminalId();
    for (const VokSdkTerminalInfo& terminal : terminalList()) {
        if (terminal.termId() != own)
            setTerminalState(terminal.termId(), eTerminalMic, mute ? eMicMuted : eMicUnMuted);
    }
    return true;
}

void VokSdk::transferMaster(int termId)
{
    if (underlie()->transferMaster(termId) != 0)
        emit signal_conferenceError(eTransferMasterError);
}

void VokSdk::dropTerminal(int termId)
{
    if (underlie()->dropTerminal(termId) != 0)
        emit signal_conferenceError(eDropTerminalError);
}

bool VokSdk::setHandup(bool up)
{
    return underlie()->handUp(up) == 0;
}

bool VokSdk::setCameraOn(bool on)
{
    return underlie()->setCameraEnable(on) == 0;
}

void VokSdk::setScreenMarkOperation(int termId, ScreenLableAttr attr)
{
    underlie()->setScreenMarkOperation(conferenceId(), termId, attr);
}

bool VokSdk::setSelectVideo(const _RVideoParam* list, int count)
{
    if (underlie()->setSelectVideo(list, count) != 0) {
        emit signal_conferenceError(eSelectVideoError);
        return false;
    }
    return true;
}

bool VokSdk::applySharing(VokWindowHandle window)
{
    if (isSelfSharing())
        stopSharing();
    return underlie()->startSendDualVideo(window) == 0;
}

bool VokSdk::replySharingApply(bool accept, const QString& reason)
{
    if (underlie()->rspSendDualVideoProxy(conferenceId(), currentTerminalId(), applyShareId(),
                                          accept, reason.toUtf8().constData())
        != 0) {
        emit signal_conferenceError(eReplySharingApplyError);
        return false;
    }
    return true;
}

bool VokSdk::pauseShare()
{
    if (!isSharing())
        return true;
    if (underlie()->runningStatusNotify(conferenceId(), currentTerminalId(), 1, 4, "a") != 0)
        return false;
    if (changeProjectingState(eProjecting, eProjectingPaused))
        VokLogManage::instance()->info(
            QStringLiteral("VokSdk::pauseShare signal_projectingStateChanged %1 %2")
                .arg(eProjectingPaused)
                .arg(eProjecting));
    return true;
}

bool VokSdk::restoreShare()
{
    if (underlie()->runningStatusNotify(conferenceId(), currentTerminalId(), 1, 3, "a") != 0)
        return false;
    if (changeProjectingState(eProjectingPaused, eProjecting))
        VokLogManage::instance()->info(
            QStringLiteral("VokSdk::restoreShare signal_projectingStateChanged %1 %2")
                .arg(eProjecting)
                .arg(eProjectingPaused));
    return true;
}

bool VokSdk::stopSharing()
{
    const int projector = projectorId();
    if (projector == 0)
        return true;
    if (projector == currentTerminalId()) {
        if (underlie()->stopSendDualVideo() != 0) {
            emit signal_conferenceError(eStopSharingError);
            return false;
        }
        setProjector(0);
        return true;
    }
    const _RVideoParam close{projector, 0, 0, CFG_VIDEO_DESKTOP_CLOSE_TYPE};
    if (underlie()->setSelectVideo(&close, 1) != 0) {
        emit signal_conferenceError(eSelectVideoError);
        return false;
    }
    return true;
}

int VokSdk::setVideoRawStream(VokVideoStreamType type, VokVideoRawFormat format, int width,
                              int height, char* const planes[], int* const lengths)
{
    if (!isSharing())
        return 0;
    return underlie()->setVideoRawStream(type, format, width, height, planes, lengths);
}

bool VokSdk::modifyTerminalState(eTerminalState state, int termId, const QVariant& value)
{
    for (const auto& branch : m_branches) {
        if (branch->exec(state, termId, value))
            return true;
    }
    return false;
}

bool VokSdk::modifyAllTerminalState(eTerminalState, const QVariant&)
{
    return false;
}

QStringList VokSdk::audioCaptrueDevices() const
{
    return underlie()->audioCaptrueDevices();
}

QStringList VokSdk::audioOutputDevices() const
{
    return underlie()->audioOutputDevices();
}

QString VokSdk::currentAudioCaptrueDevice() const
{
    return underlie()->currentAudioCaptrueDevice();
}

QString VokSdk::currentAudioOuputDevice() const
{
    ReadLock lock(m_lock);
    return m_outputDevice;
}

bool VokSdk::setCurrentAudioCaptrueDevice(const QString& name)
{
    return underlie()->setCurrentAudioCaptrueDevice(name.toUtf8().constData()) == 0;
}

bool VokSdk::setCurrentAudioCaptrueDeviceConference_In(const QString& name)
{
    return underlie()->setCurrentAudioCaptrueDeviceConference_In(name.toUtf8().constData()) == 0;
}

bool VokSdk::setCurrentAudioOuputDevice(const QString& name)
{
    if (name == currentAudioOuputDevice())
        return true;
    if (underlie()->setCurrentAudioOuputDevice(name.toUtf8().constData()) != 0)
        return false;
    {
        WriteLock lock(m_lock);
        m_outputDevice = name;
    }
    emit signal_currentAudioOutputDeviceChanged(name);
    return true;
}

bool VokSdk::setCurrentAudioOuputDeviceConference_In(const QString& name)
{
    return underlie()->setCurrentAudioOuputDeviceConference_In(name.toUtf8().constData()) == 0;
}

bool VokSdk::startTestMic(const QString& device, int* level, int* peak, void* user)
{
    return underlie()->startTestMic(device.toUtf8().constData(), level, peak, user) == 0;
}

bool VokSdk::stopTestMic(const QString& device)
{
    return underlie()->stopTestMic(device.toUtf8().constData()) == 0;
}

bool VokSdk::startTestSpeaker(const QString& device, const QString& file, int loop)
{
    return underlie()->startTestSpeaker(device.toUtf8().constData(), file.toUtf8().constData(),
                                        loop)
           == 0;
}

bool VokSdk::stopTestSpeaker(const QString& device)
{
    return underlie()->stopTestSpeaker(device.toUtf8().constData()) == 0;
}

int VokSdk::speakerLevel() const
{
    return underlie()->speakerLevel();
}

void VokSdk::setSpeakerLevel(int level)
{
    underlie()->setSpeakerLevel(level);
}

int VokSdk::downLoadBitrate(int streamId, int mediaType) const
{
    return underlie()->downLoadBitrate(streamId, mediaType);
}

quint64 VokSdk::conferenceId() const
{
    ReadLock lock(m_lock);
    return m_info->conferenceInfo().conferenceId();
}

int VokSdk::currentTerminalId() const
{
    ReadLock lock(m_lock);
    return m_info->currentTerminalId();
}

int VokSdk::masterId() const
{
    ReadLock lock(m_lock);
    return m_info->masterId();
}

int VokSdk::projectorId() const
{
    ReadLock lock(m_lock);
    return m_info->projectorId();
}

int VokSdk::speakerId() const
{
    ReadLock lock(m_lock);
    return m_info->speakerTerminalId();
}

VokSdk::eProjectingState VokSdk::projectingState() const
{
    ReadLock lock(m_lock);
    return m_info->currentProjectingState();
}

bool VokSdk::isSharing() const
{
    return projectorId() != 0;
}

bool VokSdk::isSelfSharing() const
{
    ReadLock lock(m_lock);
    return m_info->projectorId() != 0 && m_info->projectorId() == m_info->currentTerminalId();
}

VokSdkConferenceInfo VokSdk::conferenceInfo() const
{
    ReadLock lock(m_lock);
    return m_info->conferenceInfo();
}

void VokSdk::setCurrentTerminal(int id)
{
    int old;
    {
        WriteLock lock(m_lock);
        old = m_info->currentTerminalId();
        if (old == id)
            return;
        m_info->setCurrentTerminal(id);
    }
    emit signal_currentTerminalIdChanged(id, old);
}

void VokSdk::setMaster(int id)
{
    int old;
    {
        WriteLock lock(m_lock);
        old = m_info->masterId();
        if (old == id)
            return;
        m_info->setMaster(id);
    }
    emitStateFlags(id, old, eTerminalMaster);
    emit signal_masterIdChanged(id, old);
}

void VokSdk::setProjector(int id)
{
    int old;
    eProjectingState before;
    const eProjectingState now = id > 0 ? eProjecting : eNoProjecting;
    {
        WriteLock lock(m_lock);
        old = m_info->projectorId();
        if (old == id)
            return;
        before = m_info->currentProjectingState();
        m_info->setProjector(id);
        m_info->setProjectingState(now);
    }
    emitStateFlags(id, old, eTerminalProjector);
    emit signal_projectorIdChanged(id, old);
    emit signal_projectingStateChanged(now, before);
}

void VokSdk::emitStateFlags(int id, int oldId, eTerminalState state)
{
    if (oldId > 0)
        emit signal_terminalStateChanged(oldId, state, false);
    if (id > 0)
        emit signal_terminalStateChanged(id, state, true);
}

void VokSdk::setSpeakerTerminal(int id)
{
    int old;
    {
        WriteLock lock(m_lock);
        old = m_info->speakerTerminalId();
        if (old == id)
            return;
        m_info->setSpeakerTerminal(id);
    }
    emit signal_speakerIdChanged(id, old);
}

bool VokSdk::setTerminalState(int id, eTerminalState state, const QVariant& value)
{
    {
        WriteLock lock(m_lock);
        m_info->setTerminalState(id, state, value);
    }
    emit signal_terminalStateChanged(id, state, value);
    return true;
}

void VokSdk::newTerminalJoin(const VokSdkTerminalInfo& info)
{
    {
        WriteLock lock(m_lock);
        m_info->terminalJoined(info);
    }
    emit signal_terminalJoin(info);
}

VokSdkTerminalInfo VokSdk::terminalInfo(int id) const
{
    ReadLock lock(m_lock);
    return m_info->terminalInfo(id);
}

QList<VokSdkTerminalInfo> VokSdk::terminalList() const
{
    ReadLock lock(m_lock);
    return m_info->terminalMap().values();
}

QString VokSdk::currentNickName() const
{
    ReadLock lock(m_lock);
    return m_info->currentNickName();
}

int VokSdk::currentPaasUid() const
{
    ReadLock lock(m_lock);
    return m_info->currentPaasUid();
}

void VokSdk::applyTerminalList(int ownId, int chairId, int projectorId)
{
    int oldOwn;
    int oldMaster;
    int oldProjector;
    QList<VokSdkTerminalInfo> terminals;
    {
        WriteLock lock(m_lock);
        oldOwn = m_info->currentTerminalId();
        oldMaster = m_info->masterId();
        oldProjector = m_info->projectorId();
        m_info->setCurrentTerminal(ownId);
        m_info->setMaster(chairId);
        m_info->setProjector(projectorId);
        m_info->setProjectingState(projectorId > 0 ? eProjecting : eNoProjecting);
        terminals = m_info->terminalMap().values();
    }
    emit signal_terminalListChanged(terminals);
    if (ownId != oldOwn)
        emit signal_currentTerminalIdChanged(ownId, oldOwn);
    if (chairId != oldMaster)
        emit signal_masterIdChanged(chairId, oldMaster);
    if (projectorId != oldProjector)
        emit signal_projectorIdChanged(projectorId, oldProjector);
}

bool VokSdk::removeTerminal(int id, VokSdkTerminalInfo* removed)
{
    WriteLock lock(m_lock);
    if (!m_info->terminalMap().contains(id))
        return false;
    *removed = m_info->terminalInfo(id);
    m_info->terminalExit(id);
    return true;
}

void VokSdk::resetMeeting()
{
    eProjectingState before;
    {
        WriteLock lock(m_lock);
        before = m_info->currentProjectingState();
        m_info->reset();
        m_info->setProjectingState(eNoProjecting);
    }
    emit signal_projectingStateChanged(eNoProjecting, before);
}

bool VokSdk::changeProjectingState(eProjectingState from, eProjectingState to)
{
    {
        WriteLock lock(m_lock);
        if (m_info->currentProjectingState() != from)
            return false;
        m_info->setProjectingState(to);
    }
    emit signal_projectingStateChanged(to, from);
    return true;
}

void VokSdk::setApplyShareId(int id)
{
    WriteLock lock(m_lock);
    m_info->setApplyShareId(id);
}

int VokSdk::applyShareId() const
{
    ReadLock lock(m_lock);
    return m_info->applyShareId();
}

bool VokSdk::storeAudioCaptureDevices(const QStringList& devices)
{
    WriteLock lock(m_lock);
    if (m_info->audioCaptureDevices() == devices)
        return false;
    m_info->setAudioCaptureDevices(devices);
    return true;
}

bool VokSdk::storeAudioOutputDevices(const QStringList& devices)
{
    WriteLock lock(m_lock);
    if (m_info->audioOutputDevices() == devices)
        return false;
    m_info->setAudioOutputDevices(devices);
    return true;
}

} // namespace Vok
