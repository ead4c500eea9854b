/*
 * Implements the process-wide conference facade. Each action forwards to the engine wrapper from
 * VokSdkUnderlie::instance() and treats a nonzero return as failure; some actions also emit
 * signal_conferenceError with a matching code. The meeting state lives in m_private->info: it is
 * read under a shared hold of m_private->rwLock and changed under an exclusive one. Role and state
 * setters compare with the stored value under the write lock and return early when nothing
 * changed. They emit only after the lock is released, so a directly connected slot can call the
 * read-locked getters. Terminal state requests are routed through branch objects tried in turn.
 */
#include "VokSdk.h"

#include "VokLogManage.h"
#include "VokSdkOrderExecBranch.h"
#include "VokSdkPrivate.h"
#include "VokSdkUnderlie.h"

#include <type_traits>

namespace Vok {

// setVideoRawStream casts the SDK's stream type and raw format straight to the engine's enums, and
// applySharing passes window handles on unchanged, so these checks stop the build if the two sets
// of values differ.
static_assert(std::is_same<VokSdk::WindowHandle, VokWindowHandle>::value,
              "the SDK's window handle is the engine's");
static_assert(int(VokSdk::eVideoStreamShare) == kVokVideoStreamShare
                  && int(VokSdk::eVideoStreamCamera) == kVokVideoStreamCamera,
              "the SDK's stream types are the engine's");
static_assert(int(VokSdk::eVideoRawI420) == kVokVideoRawI420
                  && int(VokSdk::eVideoRawRGB24) == kVokVideoRawRGB24
                  && int(VokSdk::eVideoRawARGB) == kVokVideoRawARGB,
              "the SDK's raw formats are the engine's");

namespace {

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
    : m_private(std::make_unique<VokSdkPrivate>(this))
{
    // Runs once, when the singleton is built, so the types are registered before this object can
    // queue any of its signals.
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
        // Written in one exclusive hold so readers never see the new conference together with the
        // old user id or nick name.
        WriteLock lock(m_private->rwLock);
        m_private->info.setConferenceInfo(info);
        m_private->info.setCurrentPaasUid(paasUid);
        m_private->info.setCurrentNickName(nickName);
    }
    if (flag == eStartConference) {
        // The relay servers go to the engine as one '/'-separated string, e.g. servers a and b
        // give "a/b"; the byte array is kept in a local so its buffer outlives the call.
        QByteArray servers = info.relayServer().join(QLatin1Char('/')).toLocal8Bit();
        underlie()->setRelayServer(servers.data());
    } else if (flag != eJoinConference) {
        return false;
    }
    // toStdRelayAddr is not const and its pointers belong to the object that built them, so a
    // local copy builds them; they stay valid until relays is destroyed at return, after initMC.
    // With no relay addresses the engine gets a null array and a count of zero.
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
    // Sharing is stopped before the exit request; its result is not checked, so a failed stop
    // still goes on to the exit.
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
    // Leaving runs only after the chair's end succeeded; if leaving fails it emits
    // eExitConferenceError, but this method still returns true.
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
    // Local state changes only after the engine accepted the mute, and setTerminalState also emits
    // signal_terminalStateChanged for that terminal.
    setTerminalState(termId, eTerminalMic, mute ? eMicMuted : eMicUnMuted);
    return true;
}

bool VokSdk::setAllTerminalMute(quint64 conferenceId, int termId, bool mute)
{
    // A failure here emits no error signal.
    if (underlie()->setAllTerminalMute(conferenceId, termId, mute) != 0)
        return false;
    // Every other listed terminal gets the new mic state and its own signal, each in its own lock
    // hold; the current terminal keeps its recorded state.
    const int own = currentTerminalId();
    for (const VokSdkTerminalInfo& terminal : m_private->terminalList()) {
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
    // The conference id comes from the stored conference, not from the caller.
    underlie()->setScreenMarkOperation(conferenceId(), termId, attr);
}

void VokSdk::setScreenMarkOperation(int termId, const VokSdkMarkInfo& mark)
{
    // Aggregate initialization fills ScreenLableAttr in its declaration order, so this list must
    // follow that struct's field order; the mark's terminal and conference ids are not part of the
    // record.
    setScreenMarkOperation(
        termId,
        ScreenLableAttr{mark.labelterId(), mark.operateType(), mark.lableId(), mark.lableType(),
                        mark.lableSize(), mark.lableColor(), mark.lineType(), mark.leftupPoints_x(),
                        mark.leftupPoints_y(), mark.rightdownPoints_x(), mark.rightdownPoints_y(),
                        mark.resolution_x(), mark.resolution_y()});
}

bool VokSdk::setSelectVideo(const _RVideoParam* list, int count)
{
    if (underlie()->setSelectVideo(list, count) != 0) {
        emit signal_conferenceError(eSelectVideoError);
        return false;
    }
    return true;
}

bool VokSdk::applySharing(WindowHandle window)
{
    // Only a share of this terminal is stopped first. The projector id is not changed here; true
    // only means the engine accepted the request.
    if (isSelfSharing())
        stopSharing();
    return underlie()->startSendDualVideo(window) == 0;
}

bool VokSdk::replySharingApply(bool accept, const QString& reason)
{
    // The reply names the applicant recorded by m_private->applyShareId().
    if (underlie()->rspSendDualVideoProxy(conferenceId(), currentTerminalId(),
                                          m_private->applyShareId(), accept,
                                          reason.toUtf8().constData())
        != 0) {
        emit signal_conferenceError(eReplySharingApplyError);
        return false;
    }
    return true;
}

bool VokSdk::pauseShare()
{
    // With no projector there is nothing to pause and the call counts as a success. restoreShare
    // sends the same notice with 3 in place of 4 and has no such check.
    if (!isSharing())
        return true;
    if (underlie()->runningStatusNotify(conferenceId(), currentTerminalId(), 1, 4, "a") != 0)
        return false;
    // Logging follows only when m_private->changeProjectingState reports true; the log prints the
    // new state before the old, in the order signal_projectingStateChanged uses.
    if (m_private->changeProjectingState(eProjecting, eProjectingPaused))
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
    if (m_private->changeProjectingState(eProjectingPaused, eProjecting))
        VokLogManage::instance()->info(
            QStringLiteral("VokSdk::restoreShare signal_projectingStateChanged %1 %2")
                .arg(eProjecting)
                .arg(eProjectingPaused));
    return true;
}

bool VokSdk::stopSharing()
{
    const int projector = projectorId();
    // Zero means no terminal projects, so there is nothing to stop.
    if (projector == 0)
        return true;
    // When this terminal projects, the engine stops sending, and setProjector(0) clears the id and
    // emits the projector and projecting-state signals.
    if (projector == currentTerminalId()) {
        if (underlie()->stopSendDualVideo() != 0) {
            emit signal_conferenceError(eStopSharingError);
            return false;
        }
        setProjector(0);
        return true;
    }
    // A remote share is closed only on this side, by selecting its desktop stream with the close
    // type; projectorId stays as it was.
    const _RVideoParam close{projector, 0, 0, CFG_VIDEO_DESKTOP_CLOSE_TYPE};
    if (underlie()->setSelectVideo(&close, 1) != 0) {
        emit signal_conferenceError(eSelectVideoError);
        return false;
    }
    return true;
}

int VokSdk::setVideoRawStream(int type, int format, int width, int height, char* const planes[],
                              int* const lengths)
{
    // Frames are dropped with a result of 0 while no terminal shares; the casts below rely on the
    // static_asserts at the top.
    if (!isSharing())
        return 0;
    return underlie()->setVideoRawStream(static_cast<VokVideoStreamType>(type),
                                         static_cast<VokVideoRawFormat>(format), width, height,
                                         planes, lengths);
}

bool VokSdk::modifyTerminalState(eTerminalState state, int termId, const QVariant& value)
{
    // Branches are tried in their stored order, and the first that reports true ends the search;
    // false means no branch handled the state.
    for (const auto& branch : m_private->branches) {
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
    // The output device is the name cached by setCurrentAudioOuputDevice, not asked of the engine
    // as the capture device is.
    ReadLock lock(m_private->rwLock);
    return m_private->outputDevice;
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
    // Choosing the cached device again returns true without calling the engine or emitting;
    // otherwise the cache update and the signal follow only an engine success.
    if (name == currentAudioOuputDevice())
        return true;
    if (underlie()->setCurrentAudioOuputDevice(name.toUtf8().constData()) != 0)
        return false;
    {
        WriteLock lock(m_private->rwLock);
        m_private->outputDevice = name;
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
    ReadLock lock(m_private->rwLock);
    return m_private->info.conferenceInfo().conferenceId();
}

int VokSdk::currentTerminalId() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.currentTerminalId();
}

int VokSdk::masterId() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.masterId();
}

int VokSdk::projectorId() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.projectorId();
}

int VokSdk::speakerId() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.speakerTerminalId();
}

VokSdk::eProjectingState VokSdk::projectingState() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.currentProjectingState();
}

bool VokSdk::isSharing() const
{
    return projectorId() != 0;
}

bool VokSdk::isSelfSharing() const
{
    ReadLock lock(m_private->rwLock);
    // Both ids are read in one lock hold; calling projectorId() and currentTerminalId() would take
    // two holds and could mix two states.
    return m_private->info.projectorId() != 0
           && m_private->info.projectorId() == m_private->info.currentTerminalId();
}

VokSdkConferenceInfo VokSdk::conferenceInfo() const
{
    ReadLock lock(m_private->rwLock);
    return m_private->info.conferenceInfo();
}

void VokSdk::setCurrentTerminal(int id)
{
    int old;
    {
        WriteLock lock(m_private->rwLock);
        old = m_private->info.currentTerminalId();
        // An unchanged id returns without a signal; old is captured in the same hold as the write,
        // so the signal pairs the right values.
        if (old == id)
            return;
        m_private->info.setCurrentTerminal(id);
    }
    emit signal_currentTerminalIdChanged(id, old);
}

void VokSdk::setMaster(int id)
{
    int old;
    {
        WriteLock lock(m_private->rwLock);
        old = m_private->info.masterId();
        if (old == id)
            return;
        m_private->info.setMaster(id);
    }
    m_private->emitRoleFlags(id, old, eTerminalMaster);
    emit signal_masterIdChanged(id, old);
}

void VokSdk::setProjector(int id)
{
    int old;
    eProjectingState before;
    // Any positive id means projecting; zero or a negative id gives eNoProjecting. For example,
    // going from 0 to 5 emits (5, 0) and then (eProjecting, previous state).
    const eProjectingState now = id > 0 ? eProjecting : eNoProjecting;
    {
        WriteLock lock(m_private->rwLock);
        old = m_private->info.projectorId();
        if (old == id)
            return;
        before = m_private->info.currentProjectingState();
        m_private->info.setProjector(id);
        m_private->info.setProjectingState(now);
    }
    m_private->emitRoleFlags(id, old, eTerminalProjector);
    emit signal_projectorIdChanged(id, old);
    // Emitted on every change of id, even when both states match: going from 5 to 7 while
    // projecting gives (eProjecting, eProjecting).
    emit signal_projectingStateChanged(now, before);
}

void VokSdk::setSpeakerTerminal(int id)
{
    int old;
    {
        WriteLock lock(m_private->rwLock);
        old = m_private->info.speakerTerminalId();
        if (old == id)
            return;
        m_private->info.setSpeakerTerminal(id);
    }
    emit signal_speakerIdChanged(id, old);
}

bool VokSdk::setTerminalState(int id, eTerminalState state, const QVariant& value)
{
    {
        WriteLock lock(m_private->rwLock);
        // VokSdkInfo applies the value to its entry; the signal and the true result follow whether
        // or not the id is known.
        m_private->info.setTerminalState(id, state, value);
    }
    emit signal_terminalStateChanged(id, state, value);
    return true;
}

void VokSdk::newTerminalJoin(const VokSdkTerminalInfo& info)
{
    {
        WriteLock lock(m_private->rwLock);
        // An entry with the same id is replaced, and the signal carries the caller's info as
        // given.
        m_private->info.terminalJoined(info);
    }
    emit signal_terminalJoin(info);
}

VokSdkTerminalInfo VokSdk::terminalInfo(int id) const
{
    ReadLock lock(m_private->rwLock);
    // A copy is taken under the read lock; an unknown id gives a default terminal.
    return m_private->info.terminalInfo(id);
}

} // namespace Vok
