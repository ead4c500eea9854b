// VokSdkUnderlie, part one: the engine's start, the conference and media-controller
// operations, devices and their poll, and the conference callbacks. Sharing and remote
// frames are in VokSdkUnderlieVideo.cpp.
#include "VokSdkUnderlie.h"

#include "VokLogManage.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>

namespace Vok {

namespace {

// The file tag that initMC's enter and leave log lines carry.
const char* const kFile = "VokSdkUnderlieMC";

// The engine's null-terminated name arrays; names travel as UTF-8 both ways.
QStringList toList(const char** names)
{
    QStringList list;
    // Stops at the first null entry; a null array gives an empty list.
    for (; names != nullptr && *names != nullptr; ++names)
        list.append(QString::fromUtf8(*names));
    return list;
}

// Splits the UTF-8 text "user id:nick name:picture"; a text without ":" is a bare nick name.
QStringList splitTerminalText(const char* text)
{
    // A null text becomes empty and splits into one empty part, which callers read as an empty
    // nick name. Example: "7:Bob:pic" gives ["7", "Bob", "pic"].
    return QString::fromUtf8(text != nullptr ? text : "").split(QLatin1Char(':'));
}

} // namespace

VokSdk* VokSdkUnderlie::sdk()
{
    return VokSdk::instance();
}

VokSdkPrivate* VokSdkUnderlie::state()
{
    // The same VokSdkPrivate the facade reads, so changes made here go through the same lock and
    // are seen by facade readers.
    return sdk()->m_private.get();
}

void VokSdkUnderlie::log(const QString& text)
{
    VokLogManage::instance()->info(text);
}

VokSdkUnderlie* VokSdkUnderlie::instance()
{
    // A function-local static is initialised once, even under concurrent first calls, and is never
    // deleted here. The QTimer member belongs to the thread of this first call, so it must be a
    // thread with an event loop.
    static VokSdkUnderlie* const underlie = new VokSdkUnderlie();
    return underlie;
}

VokSdkUnderlie::VokSdkUnderlie()
{
    // The table is complete before initSdk hands its address to the engine, which may call back as
    // soon as it starts. Slots not assigned here or in fillVideoSlots stay null from the {}
    // initialiser.
    m_table.onInitMC = onInitMC;
    m_table.onUnInitMC = onUnInitMC;
    m_table.onRspJoinConf = onRspJoinConf;
    m_table.onExitConf = onExitConf;
    m_table.onRspConfTermList = onRspConfTermList;
    m_table.onNewTermJoin = onNewTermJoin;
    m_table.onTermLeave = onTermLeave;
    m_table.onTermHandUp = onTermHandUp;
    m_table.onMasterTransfer = onMasterTransfer;
    m_table.onTermAudioRecMute = onTermAudioRecMute;
    m_table.onTermAudioRecUnMute = onTermAudioRecUnMute;
    m_table.onTermChangeName = onTermChangeName;
    m_table.onOpenCamera = onOpenCamera;
    m_table.onCloseCamera = onCloseCamera;
    m_table.onOtherTerChangeHighVideoSts = onOtherTerChangeHighVideoSts;
    m_table.onChairEndConf = onChairEndConf;
    m_table.OnStackConnError = OnStackConnError;
    m_table.onScreenLabelClear = onScreenLabelClear;
    m_table.onTextMessage = onTextMessage;
    m_table.onMuteAudioAllTermNotify = onMuteAudioAllTermNotify;
    m_table.onOtherTermRunningStatus = onOtherTermRunningStatus;
    fillVideoSlots(m_table);
    initSdk();
    // The engine's thread calls into this object, which logs, until the engine stops: it
    // stops with the application object, before main returns and statics are destroyed.
    qAddPostRoutine([] { VokEngine_Uninit(); });

    // The poll runs from construction on, calling checkAudioDevice every interval on this object's
    // thread.
    m_devicePoll.setInterval(kDevicePollIntervalMs);
    connect(&m_devicePoll, &QTimer::timeout, this, &VokSdkUnderlie::slot_onTimerOut);
    m_devicePoll.start();
}

VokSdkUnderlie::~VokSdkUnderlie()
{
    VokEngine_Uninit();
}

void VokSdkUnderlie::initSdk()
{
    // The engine keeps the table's address, which stays valid because m_table is a member of the
    // one instance.
    const int result = VokEngine_Init(&m_table, false, "c:\\log\\");
    log(QStringLiteral("initSdk: %1").arg(result));
}

void VokSdkUnderlie::setDevicePollInterval(int msec)
{
    // Zero or a negative interval stops the poll; a later positive interval starts it again.
    if (msec <= 0) {
        m_devicePoll.stop();
        return;
    }
    // start(msec) sets the new interval and restarts the countdown.
    m_devicePoll.start(msec);
}

void VokSdkUnderlie::slot_onTimerOut()
{
    checkAudioDevice();
}

int VokSdkUnderlie::setRelayServer(char* address)
{
    // A service's list: logged in short.
    log(QStringLiteral("call VokEngine_SetRelayServer %1")
            .arg(Vok::VokLogManage::cut(QString::fromLocal8Bit(address))));
    return VokEngine_SetRelayServer(address);
}

int VokSdkUnderlie::initMC(const char** relays, int count, int termUId, quint64 ipAndPort)
{
    log(QStringLiteral("%1 %2  enter").arg(kFile, __func__));
    log(QStringLiteral("call VokEngine_RegisterGetAudioActiveInfo:"
                       "(VokSdkUnderlie::onActiveVoiceCallBack)"));
    // Registered before the media controller starts, so voice activity is received from the start.
    VokEngine_RegisterGetAudioActiveInfo(onActiveVoiceCallBack);
    log(QStringLiteral("call VokEngine_InitMC: relaymc_info=%1,relaymc_nsize = %2,"
                       "termUId = %3 , ipandport = %4")
            .arg(QString::fromLocal8Bit(relays != nullptr ? relays[0] : nullptr))
            .arg(count)
            .arg(termUId)
            .arg(ipAndPort));
    // Set before the engine starts, so notices that arrive while it comes up are taken.
    m_inConference = true;
    const int result = VokEngine_InitMC(relays, count, termUId, ipAndPort);
    const QString line = QStringLiteral("call VokEngine_InitMC: returnValue= %1").arg(result);
    if (result == 0)
        log(line);
    else
        VokLogManage::instance()->error(line);
    log(QStringLiteral("%1 %2  leave").arg(kFile, __func__));
    return result;
}

int VokSdkUnderlie::unInitMC()
{
    // Cleared before the engine stops, so notices still arriving while it stops are not taken.
    m_inConference = false;
    const int result = VokEngine_UnInitMC();
    emit signal_unInitMC(result == 0);
    return result;
}

int VokSdkUnderlie::joinConfenerce(const VokSdkConferenceInfo& info)
{
    // Each join starts with the microphone counted present. The next poll that finds no capture
    // device then reports it absent once.
    m_audioDevicePresent = true;
    // The temporary UTF-8 byte arrays live until the end of this full expression, so their
    // pointers stay valid for the whole engine call.
    return VokEngine_ReqJoinConf(info.conferenceId(),
                                 info.conferencePassword().toUtf8().constData(),
                                 state()->currentNickName().toUtf8().constData(),
                                 state()->currentPaasUid(), 0, info.isMuted(), info.isCameraOn());
}

int VokSdkUnderlie::exitConference(quint64 conferenceId, int termId, const char* reason)
{
    return VokEngine_ExitConf(conferenceId, termId, reason);
}

int VokSdkUnderlie::chairEndConf(quint64 conferenceId, int termId)
{
    return VokEngine_ChairEndConf(conferenceId, termId);
}

int VokSdkUnderlie::rspTerminalList()
{
    return VokEngine_ReqConfTermList();
}

int VokSdkUnderlie::setTerminalName(const char* name)
{
    return VokEngine_ChangeName(name);
}

int VokSdkUnderlie::dropTerminal(int termId)
{
    return VokEngine_DropTerm(termId);
}

int VokSdkUnderlie::transferMaster(int termId)
{
    return VokEngine_MasterTransfer(termId);
}

int VokSdkUnderlie::handUp(bool up)
{
    return VokEngine_HandUp(up);
}

int VokSdkUnderlie::setTerminalMute(int termId, bool mute)
{
    log(QStringLiteral("setTerminalMute %1 %2").arg(termId).arg(mute));
    return mute ? VokEngine_AudioRecMute(termId) : VokEngine_AudioRecUnMute(termId);
}

int VokSdkUnderlie::setAllTerminalMute(quint64 conferenceId, int termId, bool mute)
{
    return VokEngine_MuteAudioAllTerm(conferenceId, termId, mute);
}

int VokSdkUnderlie::setCameraEnable(bool on)
{
    return on ? VokEngine_OpenCamera() : VokEngine_CloseCamera();
}

int VokSdkUnderlie::setScreenMarkOperation(quint64 conferenceId, int termId, ScreenLableAttr attr)
{
    return VokEngine_AddScreenLabel(conferenceId, termId, attr);
}

int VokSdkUnderlie::runningStatusNotify(quint64 conferenceId, int termId, int type, int value,
                                        const char* text)
{
    return VokEngine_RunningStatusNotify(conferenceId, termId, type, value, text);
}

int VokSdkUnderlie::setCurrentAudioCaptrueDevice(const char* name)
{
    // Returns 1 without an engine call when the name is already the current device; otherwise it
    // returns the engine's result.
    if (QString::fromUtf8(name) == currentAudioCaptrueDevice())
        return 1;
    log(QStringLiteral("call VokEngine_SetAudioCaptureDev %1").arg(QString::fromUtf8(name)));
    return VokEngine_SetAudioCaptureDev(name);
}

int VokSdkUnderlie::setCurrentAudioCaptrueDeviceConference_In(const char* name)
{
    if (QString::fromUtf8(name) == currentAudioCaptrueDevice())
        return 1;
    // Same check as above, but uses the engine call for changing the device while in a conference.
    log(QStringLiteral("call VokEngine_RunningChgAudioCaptureDev %1").arg(QString::fromUtf8(name)));
    return VokEngine_RunningChgAudioCaptureDev(name);
}

int VokSdkUnderlie::setCurrentAudioOuputDevice(const char* name)
{
    return VokEngine_SetAudioOutputDevice(name);
}

int VokSdkUnderlie::setCurrentAudioOuputDeviceConference_In(const char* name)
{
    return VokEngine_RunningChgAudioOutputDevice(name);
}

QStringList VokSdkUnderlie::audioCaptrueDevices() const
{
    return toList(VokEngine_GetAudioCaptureDevices());
}

QStringList VokSdkUnderlie::audioOutputDevices() const
{
    return toList(VokEngine_GetAudioOutputDevices());
}

QString VokSdkUnderlie::currentAudioCaptrueDevice() const
{
    const char* name = VokEngine_GetCurrentAudioCaptureDev();
    // A null name from the engine gives an empty string.
    return name != nullptr ? QString::fromUtf8(name) : QString();
}

int VokSdkUnderlie::startTestMic(const char* device, int* level, int* peak, void* user)
{
    return VokEngine_TestMicStart(device, level, peak, user);
}

int VokSdkUnderlie::stopTestMic(const char* device)
{
    return VokEngine_TestMicStop(device);
}

int VokSdkUnderlie::startTestSpeaker(const char* device, const char* file, int loop)
{
    return VokEngine_TestSpeakerStart(device, file, loop);
}

int VokSdkUnderlie::stopTestSpeaker(const char* device)
{
    return VokEngine_TestSpeakerStop(device);
}

int VokSdkUnderlie::speakerLevel() const
{
    return VokEngine_GetSpeakerLevel();
}

void VokSdkUnderlie::setSpeakerLevel(int level)
{
    VokEngine_SetSpeakerLevel(level);
}

int VokSdkUnderlie::downLoadBitrate(int streamId, int mediaType) const
{
    return VokEngine_GetDownLoadBitrate(streamId, mediaType);
}

void VokSdkUnderlie::checkAudioDevice()
{
    // Runs on the GUI thread, from the timer or from the queued call in onRspConfTermList. The
    // output device is handled first, then microphone presence, then the capture device, and last
    // the stored lists.
    const QStringList capture = audioCaptrueDevices();
    const QStringList output = audioOutputDevices();
    const QString current = currentAudioCaptrueDevice();
    const QString storedOutput = sdk()->currentAudioOuputDevice();

    // An output device that is unset or gone is replaced by the first listed device the facade
    // accepts.
    if (storedOutput.isEmpty() || !output.contains(storedOutput))
        selectPresentOutputDevice(output);

    // Only a change of presence is reported. An empty list while present reports absent; a list
    // that comes back while absent reports present. Equal states report nothing.
    if (capture.isEmpty() && m_audioDevicePresent) {
        reportMicrophone(false);
    } else if (!capture.isEmpty() && !m_audioDevicePresent) {
        reportMicrophone(true);
    }
    // Only while present: a current device that is gone is replaced by the first listed device the
    // facade accepts. Example: list ["A", "B"] and current "C" tries A, then B; if neither is
    // taken, the microphone is reported absent.
    if (m_audioDevicePresent && !capture.contains(current) && !selectPresentCaptureDevice(capture))
        reportMicrophone(false);

    // Each list is compared and stored under the write lock, and a signal is emitted only when it
    // differs from the last stored list.
    if (state()->storeAudioCaptureDevices(capture))
        emit sdk()->signal_audioCaptureDevicesChanged(capture);
    if (state()->storeAudioOutputDevices(output))
        emit sdk()->signal_audioOutputDevicesChanged(output);
}

void VokSdkUnderlie::selectPresentOutputDevice(const QStringList& devices)
{
    // The facade reports the change itself when the engine takes a device.
    for (const QString& device : devices) {
        // Stops at the first device the facade accepts. If none is accepted, nothing changes and
        // the next poll tries again, because the stored device is still missing from the list.
        if (sdk()->setCurrentAudioOuputDevice(device))
            return;
    }
}

bool VokSdkUnderlie::selectPresentCaptureDevice(const QStringList& devices)
{
    for (const QString& device : devices) {
        if (sdk()->setCurrentAudioCaptrueDevice(device)) {
            // Unlike the output path, the capture change is reported here.
            emit sdk()->signal_currentAudioCaptureDeviceChanged(device);
            return true;
        }
    }
    return false;
}

void VokSdkUnderlie::reportMicrophone(bool present)
{
    // The flag is set before the notices, so a check running after this one sees the new state.
    m_audioDevicePresent = present;
    const int own = sdk()->currentTerminalId();
    if (!present) {
        log(QStringLiteral("terminal muteState eMicNoExist"));
        log(QStringLiteral("check muteState AudioDeviceUnExist %1").arg(VokSdk::eMicNoExist));
        // Type 3 with value 1 (absent) or 2 (present) is what onOtherTermRunningStatus reads on
        // the other terminals.
        runningStatusNotify(sdk()->conferenceId(), own, 3, 1, "unExist");
        emit sdk()->signal_terminalStateChanged(own, VokSdk::eTerminalMic, VokSdk::eMicNoExist);
        return;
    }
    runningStatusNotify(sdk()->conferenceId(), own, 3, 2, "exist");
    // Once present again, the stored mute state is reported rather than a fixed value, so a muted
    // terminal stays shown as muted.
    const int mic = sdk()->terminalInfo(own).muteState();
    log(QStringLiteral("terminal muteState %1").arg(mic));
    log(QStringLiteral("check muteState AudioDeviceExist %1").arg(mic));
    emit sdk()->signal_terminalStateChanged(own, VokSdk::eTerminalMic, mic);
}

// ---- conference callbacks (engine worker thread) ----

void VokSdkUnderlie::onInitMC(bool ok)
{
    // Runs on the engine's thread. On success the join is requested with the facade's conference
    // info, and a 0 result means it was queued and nothing more is done here.
    VokSdkUnderlie* underlie = instance();
    emit underlie->signal_initMC(ok);
    if (ok && underlie->joinConfenerce(sdk()->conferenceInfo()) == 0)
        return;
    if (ok) {
        // The join could not even be queued: release the media controller, or the next
        // open would find it still set up.
        log(QStringLiteral("VokSdkUnderlie::onInitMC join request refused"));
        underlie->unInitMC();
    }
    // Both a failed start and a refused join end in eOpenConferenceError; only the refused join
    // releases the controller, since a failed start set nothing up.
    emit sdk()->signal_conferenceError(VokSdk::eOpenConferenceError);
}

void VokSdkUnderlie::onUnInitMC(bool ok)
{
    log(QStringLiteral("VokSdkUnderlie::onUnInitMC %1").arg(ok));
    emit instance()->signal_unInitMC(ok);
}

void VokSdkUnderlie::onRspJoinConf(bool ok, const char* reason, int termId)
{
    VokSdkUnderlie* underlie = instance();
    // On success, the opening is not complete until onRspConfTermList delivers the terminal list
    // requested below.
    emit underlie->signal_joinConfenerce(ok, reason, termId);
    if (ok) {
        emit sdk()->signal_openConferenceSuccessed();
        log(QStringLiteral("VokSdkUnderlie::onRspJoinConf rspTerminalList"));
        underlie->rspTerminalList();
        return;
    }
    // Only the reason text "chair first" maps to eJoinChairFirst. Any other reason, or a null one,
    // which converts to an empty string, gives eOpenConferenceError.
    const bool chairFirst = QString::fromUtf8(reason) == QLatin1String("chair first");
    emit sdk()->signal_conferenceError(chairFirst ? VokSdk::eJoinChairFirst
                                                  : VokSdk::eOpenConferenceError);
    underlie->unInitMC();
}

void VokSdkUnderlie::onExitConf(const char*)
{
    // The meeting state is reset whatever the controller's result; only the success or error
    // signal depends on it.
    const int result = instance()->unInitMC();
    state()->resetMeeting();
    log(QStringLiteral("VokSdk::onExitConf unInitMC %1").arg(result));
    if (result != 0)
        emit sdk()->signal_conferenceError(VokSdk::eExitConferenceError);
    else
        emit sdk()->signal_exitConferenceSuccessed();
}

void VokSdkUnderlie::onRspConfTermList(bool ok, uint64_t, int ownId, int chairId, int projectorId,
                                       int, _VokTermInfo** list, int count, const char* text)
{
    if (!ok) {
        log(QStringLiteral("onRspConfTermList failed:%1").arg(QString::fromUtf8(text)));
        // Without the list that completes the opening this terminal knows neither its own
        // id nor the others: the opening fails and the conference is left again.
        if (sdk()->currentTerminalId() == 0) {
            emit sdk()->signal_conferenceError(VokSdk::eOpenConferenceError);
            instance()->exitConference(sdk()->conferenceId(), ownId, "default");
        }
        return;
    }
    log(QStringLiteral("onRspConfTermList count %1").arg(count));
    if (list == nullptr)
        return;
    // Each record is reached through its own pointer: the list promises no layout.
    for (int i = 0; i < count; ++i) {
        // Null entries are skipped, and a count of 0 or below adds nothing.
        if (list[i] == nullptr)
            continue;
        VokSdkTerminalInfo info;
        info.fromUnderlieTerminalInfo(list[i]);
        // Role flags come from the reply's ids before the record is added. Example: own 3, chair
        // 5, projector 0 marks 5 master and 3 current, with no projector and state eNoProjecting.
        info.setProjector(info.termId() == projectorId);
        info.setMaster(info.termId() == chairId);
        info.setCurrentTerminal(info.termId() == ownId);
        sdk()->newTerminalJoin(info);
    }
    // Stores the ids and projecting state and emits the list and any changed ids, after every
    // record has been added.
    state()->applyTerminalList(ownId, chairId, projectorId);

    VokSdkUnderlie* underlie = instance();
    // The device check belongs to the GUI thread, where its timer runs.
    QMetaObject::invokeMethod(underlie, &VokSdkUnderlie::checkAudioDevice, Qt::QueuedConnection);

    if (projectorId <= 0)
        return;
    // Failing to select the projector's desktop video reports eSelectVideoError and skips the
    // projecting signal.
    if (underlie->selectShareVideo(projectorId, CFG_VIDEO_DESKTOP_OPEN_TYPE) != 0) {
        emit sdk()->signal_conferenceError(VokSdk::eSelectVideoError);
        return;
    }
    // applyTerminalList has already stored the projecting state; here it is reported as a change
    // from none to that state.
    emit sdk()->signal_projectingStateChanged(sdk()->projectingState(), VokSdk::eNoProjecting);
}

void VokSdkUnderlie::onNewTermJoin(uint64_t, int, const _VokTermInfo* term)
{
    // The record keeps only what the engine sent; no role flags are set for a joining terminal.
    if (term == nullptr)
        return;
    log(QStringLiteral("VokSdk::onNewTermJoin %1").arg(term->termId));
    VokSdkTerminalInfo info;
    info.fromUnderlieTerminalInfo(term);
    sdk()->newTerminalJoin(info);
}

void VokSdkUnderlie::onTermLeave(uint64_t, int id, const char* reason, int termId)
{
    VokSdkTerminalInfo removed;
    // When termId equals id and the reason is the text shown, the entry is dropped and the facade
    // leaves the conference. signal_joinOnOtherTerminal replaces signal_terminalLeave in that
    // case.
    if (termId == id && QString::fromUtf8(reason) == QLatin1String("ter Join Conf twice")) {
        state()->removeTerminal(termId, &removed);
        sdk()->leaveConference();
        log(QStringLiteral("onTermLeave %1 %2").arg(termId).arg(QString::fromUtf8(reason)));
        emit sdk()->signal_joinOnOtherTerminal();
        return;
    }
    // A terminal not in the map is only logged; no signal is emitted.
    if (!state()->removeTerminal(termId, &removed)) {
        log(QStringLiteral("VokSdk::onTermLeave %1 but not contains in terminalMap").arg(termId));
        return;
    }
    // A leaving master clears the master id to 0.
    if (termId == sdk()->masterId())
        sdk()->setMaster(0);
    emit sdk()->signal_terminalLeave(removed);
    log(QStringLiteral("VokSdk::onTermLeave %1").arg(termId));
}

void VokSdkUnderlie::onTermHandUp(uint64_t, int, int termId, bool up)
{
    sdk()->setTerminalState(termId, VokSdk::eTerminalHandUp, up);
}

void VokSdkUnderlie::onMasterTransfer(uint64_t, int, int newChair)
{
    // Ignored until the own terminal id is known; the terminal list reply carries the chair id
    // anyway.
    if (sdk()->currentTerminalId() == 0)
        return;
    log(QStringLiteral("VokSdkUnderlie::onMasterTransfer %1").arg(newChair));
    sdk()->setMaster(newChair);
}

void VokSdkUnderlie::onTermAudioRecMute(uint64_t, int id, int, int termId)
{
    log(QStringLiteral("VokSdkUnderlie::onTermAudioRecMute %1").arg(termId));
    // When termId equals id, the change goes through the facade's setTerminalMute. For any other
    // terminal, only its mic state is updated.
    if (termId == id)
        sdk()->setTerminalMute(termId, true);
    else
        sdk()->setTerminalState(termId, VokSdk::eTerminalMic, VokSdk::eMicMuted);
}

void VokSdkUnderlie::onTermAudioRecUnMute(uint64_t, int id, int, int termId)
{
    log(QStringLiteral("VokSdkUnderlie::onTermAudioRecUnMute %1").arg(termId));
    if (termId == id)
        sdk()->setTerminalMute(termId, false);
    else
        sdk()->setTerminalState(termId, VokSdk::eTerminalMic, VokSdk::eMicUnMuted);
}

void VokSdkUnderlie::onTermChangeName(uint64_t, int, int termId, const char* name)
{
    const QStringList parts = splitTerminalText(name);
    // A bare name sets only the nick name. Otherwise part 1 is the nick name, part 2 the picture,
    // and the user id in part 0 is unused.
    if (parts.size() == 1) {
        sdk()->setTerminalState(termId, VokSdk::eTerminalNickName, parts.front());
        return;
    }
    sdk()->setTerminalState(termId, VokSdk::eTerminalNickName, parts.value(1));
    sdk()->setTerminalState(termId, VokSdk::eTerminalPicture, parts.value(2));
}

void VokSdkUnderlie::onOpenCamera(uint64_t, int, int termId)
{
    sdk()->setTerminalState(termId, VokSdk::eTerminalCamera, true);
}

void VokSdkUnderlie::onCloseCamera(uint64_t, int, int termId)
{
    sdk()->setTerminalState(termId, VokSdk::eTerminalCamera, false);
}

// Registered in the table, but takes no action.
void VokSdkUnderlie::onOtherTerChangeHighVideoSts(uint64_t, int, int, bool) { }

void VokSdkUnderlie::onChairEndConf(uint64_t confId, int, int chairId, const char* reason)
{
    log(QStringLiteral("onChairEndConf chairid %1").arg(chairId));
    instance()->exitConference(confId, chairId, reason);
}

void VokSdkUnderlie::OnStackConnError(_StackConnErrType)
{
    // Every connection error type gives the same error signal.
    emit sdk()->signal_conferenceError(VokSdk::eStackConnectError);
}

void VokSdkUnderlie::onScreenLabelClear(uint64_t, int, int) { }

void VokSdkUnderlie::onTextMessage(uint64_t, int, const char*, int) { }

void VokSdkUnderlie::onMuteAudioAllTermNotify(uint64_t, int, bool mute)
{
    log(QStringLiteral("VokSdkUnderlie::onMuteAudioAllTermNotify %1").arg(mute));
    // The master's mic state is left untouched. The loop walks a copy taken under the read lock,
    // so the setters below do not run while the lock is held.
    const int master = sdk()->masterId();
    for (const VokSdkTerminalInfo& terminal : state()->terminalList()) {
        if (terminal.termId() != master)
            sdk()->setTerminalState(terminal.termId(), VokSdk::eTerminalMic,
                                    mute ? VokSdk::eMicMuted : VokSdk::eMicUnMuted);
    }
}

void VokSdkUnderlie::onOtherTermRunningStatus(uint64_t, int, int termId, int type, int value,
                                              const char*)
{
    switch (type) {
    // Type 1 moves between projecting and paused: value 3 resumes and value 4 pauses.
    // shareStyleChanged is emitted even when the state change is refused because the current state
    // did not match.
    case 1:
        if (value == 3) {
            log(QStringLiteral("onOtherTermRunningStatus false"));
            state()->changeProjectingState(VokSdk::eProjectingPaused, VokSdk::eProjecting);
            emit sdk()->signal_shareStyleChanged(false);
        } else if (value == 4) {
            log(QStringLiteral("onOtherTermRunningStatus true"));
            state()->changeProjectingState(VokSdk::eProjecting, VokSdk::eProjectingPaused);
            emit sdk()->signal_shareStyleChanged(true);
        }
        break;
    case 2:
        // Type 2: value 2 marks the terminal busy, value 1 not busy, and other values are ignored.
        if (value == 1 || value == 2) {
            log(QStringLiteral("onOtherTermCallStatus %1").arg(value == 2 ? "true" : "false"));
            emit sdk()->signal_terminalStateChanged(termId, VokSdk::eTerminalBusy, value == 2);
        }
        break;
    case 3:
        // Type 3 mirrors reportMicrophone: value 1 means no device, and value 2 restores the
        // stored mute state.
        if (value == 1) {
            log(QStringLiteral("onOtherTermAudioDeviceStatus no device"));
            emit sdk()->signal_terminalStateChanged(termId, VokSdk::eTerminalMic,
                                                    VokSdk::eMicNoExist);
        } else if (value == 2) {
            log(QStringLiteral("onOtherTermAudioDeviceStatus has device"));
            emit sdk()->signal_terminalStateChanged(termId, VokSdk::eTerminalMic,
                                                    sdk()->terminalInfo(termId).muteState());
        }
        break;
    default:
        break;
    }
}

// ---- active voice (media-core thread) ----

void VokSdkUnderlie::onActiveVoiceCallBack(VokVoiceActiveInfo* info, int count)
{
    // Runs on the media core's thread. A snapshot of the stored levels lets each reported level be
    // compared without holding the lock.
    QMap<int, int> stored;
    for (const VokSdkTerminalInfo& terminal : state()->terminalList())
        stored.insert(terminal.termId(), terminal.speakLevel());

    QSet<int> reported;
    int loudest = 0;
    int loudestLevel = 0;
    for (int i = 0; info != nullptr && i < count; ++i) {
        const int id = info[i].termId;
        const int level = info[i].level;
        reported.insert(id);
        // An id not in the snapshot compares against 0, so only a non-zero level for it is passed
        // on.
        if (level != stored.value(id))
            sdk()->setTerminalState(id, VokSdk::eTerminalSpeakLevel, level);
        if (!stored.contains(id))
            continue;
        // Only known terminals compete. The first known entry is always taken, even at level 0,
        // and a strict greater-than keeps the earlier one on ties. Example: known 4 at 10 and 9 at
        // 30, with unknown 11 at 50, makes 9 the loudest.
        if (loudest == 0 || level > loudestLevel) {
            loudest = id;
            loudestLevel = level;
        }
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Known terminals missing from the report fall to level 0.
        if (!reported.contains(it.key()))
            sdk()->setTerminalState(it.key(), VokSdk::eTerminalSpeakLevel, 0);
    }
    // With no known terminal reported, 0 is passed, for no speaker.
    sdk()->setSpeakerTerminal(loudest);
}

} // namespace Vok
