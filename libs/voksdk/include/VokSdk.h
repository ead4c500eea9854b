#pragma once

#include "voksdk_export.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

// Engine records that two verbs pass on unchanged; the engine's header (VokEngine.h)
// defines them for the callers that build them. A caller that does not include that
// header sends marks as VokSdkMarkInfo.
struct ScreenLableAttr;
struct _RVideoParam;

namespace Vok {

class VokSdkConferenceInfo;
class VokSdkMarkInfo;
class VokSdkPrivate;
class VokSdkTerminalInfo;
class VokSdkUnderlie;

// The conference SDK: this terminal's meeting state, the conference verbs and every
// conference event as a Qt signal. Verbs run on the GUI thread; the engine binding
// changes the state from the engine's and the media core's threads. Every read and
// write of the state takes the read-write lock, and signals are emitted after it is
// released, on the thread that made the change: connect with Qt::QueuedConnection.
class VOKSDK_EXPORT VokSdk : public QObject
{
    Q_OBJECT

public:
    // A native window id (an X11 window id or a platform pointer), as the engine takes it.
    using WindowHandle = std::uintptr_t;

    // The outgoing streams and raw picture formats of setVideoRawStream, with the engine's
    // values.
    enum eVideoStreamType { eVideoStreamShare = 0, eVideoStreamCamera = 1 };
    enum eVideoRawFormat {
        eVideoRawI420 = 0,  // three planes: Y, U, V
        eVideoRawRGB24 = 1, // one packed 24-bit plane
        eVideoRawARGB = 2   // one packed 32-bit plane
    };

    enum eStartConferenceFlag { eStartConference = 0, eJoinConference = 1 };
    Q_ENUM(eStartConferenceFlag)

    enum eProjectingState { eNoProjecting = 0, eProjecting = 1, eProjectingPaused = 2 };
    Q_ENUM(eProjectingState)

    enum eMicState { eMicNoExist = 0, eMicMuted = 1, eMicUnMuted = 2 };
    Q_ENUM(eMicState)

    enum eTerminalState {
        eTerminalMic = 0,
        eTerminalSpeakLevel = 1,
        eTerminalCamera = 2,
        eTerminalHandUp = 3,
        eTerminalNickName = 4,
        eTerminalMaster = 5,
        eTerminalProjector = 6,
        eTerminalBusy = 7,
        eTerminalPicture = 8
    };
    Q_ENUM(eTerminalState)

    enum eError {
        eStackConnectError = 1,
        eOpenConferenceError = 3,
        eExitConferenceError = 4,
        eEndConferenceError = 5,
        eJoinChairFirst = 6,
        eModifyTerminalNameError = 8,
        eMuteTerminalError = 9,
        eTransferMasterError = 10,
        eDropTerminalError = 11,
        eOpenShareVideoError = 12,
        eReplySharingApplyError = 13,
        eStopSharingError = 14,
        eSelectVideoError = 15,
        eCloseShareVideoError = 16
    };
    Q_ENUM(eError)

    // Receives the projector's screen frames, synchronously on the media core's thread.
    // The planes stay valid only during the call. The SDK never deletes a registered
    // callback.
    class CallBack
    {
    public:
        virtual void onShareDataRecieved(int, unsigned char*, unsigned char*, unsigned char*, int,
                                         int)
        {
        }

    protected:
        ~CallBack() = default;
    };

    static VokSdk* instance();

    void setCallBack(CallBack* callBack);

    // Conference verbs: true when the engine accepted the request; the results arrive
    // as signals.
    bool openConference(int paasUid, const QString& nickName, const Vok::VokSdkConferenceInfo& info,
                        eStartConferenceFlag flag);
    bool leaveConference();
    bool chairEndConf();
    void setTerminalName(const QString& name);
    bool setTerminalMute(int termId, bool mute);
    bool setAllTerminalMute(quint64 conferenceId, int termId, bool mute);
    void transferMaster(int termId);
    void dropTerminal(int termId);
    bool setHandup(bool up);
    bool setCameraOn(bool on);
    void setScreenMarkOperation(int termId, ScreenLableAttr attr);
    // The same mark as the conference SDK's value: author, operation, shape, size, colour,
    // line, points, author's screen and mark id.
    void setScreenMarkOperation(int termId, const Vok::VokSdkMarkInfo& mark);
    bool setSelectVideo(const _RVideoParam* list, int count);
    // window: the native window id (WId) of what is shared.
    bool applySharing(WindowHandle window);
    bool replySharingApply(bool accept, const QString& reason);
    bool pauseShare();
    bool restoreShare();
    bool stopSharing();
    // type and format: an eVideoStreamType and an eVideoRawFormat.
    int setVideoRawStream(int type, int format, int width, int height, char* const planes[],
                          int* const lengths);
    bool modifyTerminalState(eTerminalState state, int termId, const QVariant& value);
    bool modifyAllTerminalState(eTerminalState state, const QVariant& value);

    // Audio devices and tests, straight to the engine on the caller's thread.
    QStringList audioCaptrueDevices() const;
    QStringList audioOutputDevices() const;
    QString currentAudioCaptrueDevice() const;
    QString currentAudioOuputDevice() const;
    bool setCurrentAudioCaptrueDevice(const QString& name);
    bool setCurrentAudioCaptrueDeviceConference_In(const QString& name);
    bool setCurrentAudioOuputDevice(const QString& name);
    bool setCurrentAudioOuputDeviceConference_In(const QString& name);
    bool startTestMic(const QString& device, int* level, int* peak, void* user);
    bool stopTestMic(const QString& device);
    bool startTestSpeaker(const QString& device, const QString& file, int loop);
    bool stopTestSpeaker(const QString& device);
    int speakerLevel() const;
    void setSpeakerLevel(int level);
    int downLoadBitrate(int streamId, int mediaType) const;

    // The meeting state.
    quint64 conferenceId() const;
    int currentTerminalId() const;
    int masterId() const;
    int projectorId() const;
    int speakerId() const;
    eProjectingState projectingState() const;
    bool isSharing() const;
    bool isSelfSharing() const;
    // A copy, safe to keep while the engine changes the state.
    Vok::VokSdkConferenceInfo conferenceInfo() const;

signals:
    void signal_openConferenceSuccessed();
    void signal_conferenceError(const Vok::VokSdk::eError& error);
    void signal_terminalListChanged(const QList<Vok::VokSdkTerminalInfo>& terminals);
    void signal_terminalJoin(const Vok::VokSdkTerminalInfo& terminal);
    void signal_terminalLeave(const Vok::VokSdkTerminalInfo& terminal);
    void signal_terminalStateChanged(int termId, Vok::VokSdk::eTerminalState state,
                                     const QVariant& value);
    void signal_exitConferenceSuccessed();
    void signal_projectingStateChanged(Vok::VokSdk::eProjectingState now,
                                       Vok::VokSdk::eProjectingState before);
    void signal_joinOnOtherTerminal();
    void signal_projectorIdChanged(int newId, int oldId);
    void signal_currentTerminalIdChanged(int newId, int oldId);
    void signal_masterIdChanged(int newId, int oldId);
    void signal_speakerIdChanged(int newId, int oldId);
    void signal_shareApplyRecieved(int termId);
    void signal_applyShareReply(bool agreed, const QString& reason);
    void signal_sharingFinished();
    void signal_screenDrawLabel(const Vok::VokSdkMarkInfo& mark);
    void signal_shareStyleChanged(bool paused);
    void signal_audioCaptureDevicesChanged(const QStringList& devices);
    void signal_currentAudioCaptureDeviceChanged(const QString& device);
    void signal_audioOutputDevicesChanged(const QStringList& devices);
    void signal_currentAudioOutputDeviceChanged(const QString& device);

protected:
    friend class VokSdkUnderlie;

    // Called by the engine binding on the engine's threads; each stores, then emits.
    void setCurrentTerminal(int id);
    void setMaster(int id);
    void setProjector(int id);
    void setSpeakerTerminal(int id);
    bool setTerminalState(int id, eTerminalState state, const QVariant& value);
    void newTerminalJoin(const Vok::VokSdkTerminalInfo& info);
    Vok::VokSdkTerminalInfo terminalInfo(int id) const;

private:
    VokSdk();
    ~VokSdk() override;

    std::unique_ptr<VokSdkPrivate> m_private;
};

} // namespace Vok

#include "VokSdkConferenceInfo.h"
#include "VokSdkMarkInfo.h"
#include "VokSdkTerminalInfo.h"
