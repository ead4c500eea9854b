#pragma once

#include "voksdk_export.h"
#include "VokEngine.h"
#include "VokSdk.h"
#include "VokSdkFrameCache.h"
#include "VokSdkPrivate.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>

namespace Vok {

// The binding of the conference engine: the only code that calls the engine's C API.
// It starts the engine with a table of static handlers, wraps the engine functions the
// facade needs, and turns every engine callback into changes of the facade's state and
// facade signals. It also polls the audio devices every 3000 ms on the GUI thread and
// keeps the cache of the projector's screen frames.
//
// The class is the one exception to a class per file pair: its definition falls into
// VokSdkUnderlieMC.cpp (conference, media controller, devices) and
// VokSdkUnderlieVideo.cpp (sharing and remote frames), whose names its log lines carry.
class VOKSDK_AUTOTEST_EXPORT VokSdkUnderlie : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDevicePollIntervalMs = 3000;

    // Created on first use, on the GUI thread; it starts the engine.
    static VokSdkUnderlie* instance();

    // Conference and media controller (VokSdkUnderlieMC.cpp).
    int setRelayServer(char* address);
    int initMC(const char** relays, int count, int termUId, quint64 ipAndPort);
    int unInitMC();
    int joinConfenerce(const VokSdkConferenceInfo& info);
    int exitConference(quint64 conferenceId, int termId, const char* reason);
    int chairEndConf(quint64 conferenceId, int termId);
    int rspTerminalList();
    int setTerminalName(const char* name);
    int dropTerminal(int termId);
    int transferMaster(int termId);
    int handUp(bool up);
    int setTerminalMute(int termId, bool mute);
    int setAllTerminalMute(quint64 conferenceId, int termId, bool mute);
    int setCameraEnable(bool on);
    int setScreenMarkOperation(quint64 conferenceId, int termId, ScreenLableAttr attr);
    int runningStatusNotify(quint64 conferenceId, int termId, int type, int value,
                            const char* text);

    // Sharing (VokSdkUnderlieVideo.cpp).
    int setSelectVideo(const _RVideoParam* list, int count);
    int startSendDualVideo(VokWindowHandle window);
    int stopSendDualVideo();
    int rspSendDualVideoProxy(quint64 conferenceId, int termId, int applicantId, bool agree,
                              const char* reason);
    int setVideoRawStream(VokVideoStreamType type, VokVideoRawFormat format, int width, int height,
                          char* const planes[], int* const lengths);
    void setCallBack(VokSdk::CallBack* callBack);

    // Devices and tests (VokSdkUnderlieMC.cpp).
    int setCurrentAudioCaptrueDevice(const char* name);
    int setCurrentAudioCaptrueDeviceConference_In(const char* name);
    int setCurrentAudioOuputDevice(const char* name);
    int setCurrentAudioOuputDeviceConference_In(const char* name);
    QStringList audioCaptrueDevices() const;
    QStringList audioOutputDevices() const;
    QString currentAudioCaptrueDevice() const;
    int startTestMic(const char* device, int* level, int* peak, void* user);
    int stopTestMic(const char* device);
    int startTestSpeaker(const char* device, const char* file, int loop);
    int stopTestSpeaker(const char* device);
    int speakerLevel() const;
    void setSpeakerLevel(int level);
    int downLoadBitrate(int streamId, int mediaType) const;

    // Compares the audio devices with the last report, moves off a device that has
    // gone and tells the other terminals when this one loses or regains its microphone.
    void checkAudioDevice();
    // The device poll's interval (3000 ms unless changed; 0 stops the poll).
    void setDevicePollInterval(int msec);

signals:
    void signal_initMC(bool ok);
    void signal_unInitMC(bool ok);
    void signal_joinConfenerce(bool ok, const char* reason, int termId);

private slots:
    void slot_onTimerOut();

private:
    VokSdkUnderlie();
    ~VokSdkUnderlie() override;

    static VokSdk* sdk();
    // The facade's meeting state, for the steps the binding takes on it.
    static VokSdkPrivate* state();
    static void log(const QString& text);

    void initSdk();
    // Sends the other terminals this terminal's microphone presence and reports it.
    void reportMicrophone(bool present);
    bool selectPresentCaptureDevice(const QStringList& devices);
    void selectPresentOutputDevice(const QStringList& devices);
    int selectShareVideo(int termId, VokSelectVideoType type);

    // Engine callback table handlers (slot numbers of _VOKENGINE_CALLBACK).
    static void onInitMC(bool ok);                                      // 0
    static void onUnInitMC(bool ok);                                    // 1
    static void onRspJoinConf(bool ok, const char* reason, int termId); // 2
    static void onExitConf(const char* reason);                         // 3
    static void onRspConfTermList(bool ok, uint64_t confId, int ownId, int chairId, int projectorId,
                                  int extra, _VokTermInfo** list, int count,
                                  const char* text); // 4
    static bool takesSharingNotice(const char* notice);
    static void onRspSendDualVideo(bool ok, uint64_t confId, int termId,
                                   const char* reason);                                  // 5
    static void onRecvDualVideoOpen(uint64_t confId, int id, int termId);                // 6
    static void onRecvDualVideoClose(uint64_t confId, int termId);                       // 7
    static void onStartSendVideoNotify(uint64_t confId, int id, int level);              // 8
    static void onStopSendVideoNotify(uint64_t confId, int id);                          // 9
    static void onNewTermJoin(uint64_t confId, int id, const _VokTermInfo* term);        // 10
    static void onTermLeave(uint64_t confId, int id, const char* reason, int termId);    // 11
    static void onTermHandUp(uint64_t confId, int id, int termId, bool up);              // 12
    static void onMasterTransfer(uint64_t confId, int id, int newChair);                 // 13
    static void onTermAudioRecMute(uint64_t confId, int id, int id2, int termId);        // 14
    static void onTermAudioRecUnMute(uint64_t confId, int id, int id2, int termId);      // 15
    static void onTermChangeName(uint64_t confId, int id, int termId, const char* name); // 16
    static void onDualVideoOn(uint64_t confId, int id, int termId);                      // 17
    static void onLockVideo(uint64_t confId, int id, int termId);                        // 18
    static void onUnLockVideo(uint64_t confId, int id, int termId);                      // 19
    static void onOpenCamera(uint64_t confId, int id, int termId);                       // 20
    static void onCloseCamera(uint64_t confId, int id, int termId);                      // 21
    static void onOtherTerChangeHighVideoSts(uint64_t confId, int termId, int limitedId,
                                             bool on); // 22
    static void onRenderCallBack(int termId, int flag, unsigned char* y, unsigned char* u,
                                 unsigned char* v, int width, int height);                // 23
    static void onChairEndConf(uint64_t confId, int id, int chairId, const char* reason); // 24
    static void OnStackConnError(_StackConnErrType type);                                 // 25
    static void OnRelayServerCrash(int code);                                             // 26
    static void onScreenDrawLabel(uint64_t confId, int termId, ScreenLableAttr* attr);    // 27
    static void onScreenLabelClear(uint64_t confId, int id, int termId);                  // 28
    static void onTextMessage(uint64_t confId, int id, const char* text, int length);     // 29
    static void onReqDualVideoProxy(uint64_t confId, int id, int applicantId);            // 30
    static void onMuteAudioAllTermNotify(uint64_t confId, int id, bool mute);             // 31
    static void onOtherTermRunningStatus(uint64_t confId, int id, int termId, int type, int value,
                                         const char* text); // 32
    static void onActiveVoiceCallBack(VokVoiceActiveInfo* info, int count);

    static void fillVideoSlots(_VOKENGINE_CALLBACK& table);

    _VOKENGINE_CALLBACK m_table{};
    // Set before every join; cleared while the capture-device list is empty.
    std::atomic<bool> m_audioDevicePresent{true};
    // From the engine's start for a conference to its stop: notices the engine still hands
    // on after a conference was left belong to none, and are not taken.
    std::atomic<bool> m_inConference{false};
    VokSdkFrameCache m_frameCache;
    QTimer m_devicePoll;
};

} // namespace Vok
