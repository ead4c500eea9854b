#pragma once

#include "vokpaassdk_export.h"
#include "ConferenceMirror.h"
#include "MeetingInfo.h"
#include "MeetingMarkStore.h"
#include "VokPaasDataHelper.h"
#include "VokPaasInfo.h"
#include "VokPaasMarkInfo.h"
#include "VokPaasSDKCallBack.h"
#include "VokRestful.h"
#include "VokSdk.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QWindow>

#include <atomic>
#include <optional>
#include <utility>

namespace VokPaas {

class MeetingCapture;
class MeetingServiceClient;
class VokPaasRestfulInfo;

// Opens and closes meetings (a request to the meeting service through its client, then
// the conference), keeps its MeetingInfo in step with the conference through the mirror
// before every callback, carries out the in-meeting controls, keeps the shared screen
// marks and sends the captured screen while this terminal projects. Lives on the GUI
// thread; only the remote frames pass through on the media thread.
class VOKPAASSDK_AUTOTEST_EXPORT MeetingObject : public QObject, public Vok::VokSdk::CallBack
{
    Q_OBJECT

public:
    // table: the meeting service's path table, kept by the caller.
    explicit MeetingObject(VokPaasRestfulInfo* table, QObject* parent = nullptr,
                           MeetingCapture* capture = nullptr);
    ~MeetingObject() override;

    void setCallBack(VokPaasSDKCallBack* callBack);
    void setPaasInfo(const VokPaasInfo& info);
    const VokPaasInfo& paasInfo() const;
    const MeetingInfo& meetingInfo() const;
    void setRestfulConfig(const QString& path);

    void startMeeting(const MeetingInfo& meeting);
    void joinMeeting(const MeetingInfo& meeting);
    void exitMeeting();
    void endMeeting();

    void applySharing(WId window);
    void replySharingApply(bool agree, const QString& text);
    bool pauseShare();
    bool restoreShare();
    bool stopSharing();
    bool setAllTerminalMute(bool mute);
    bool setCameraOn(bool on);
    bool setHandup(bool up);
    bool addScreenLabel(int termId, VokPaasMarkInfo mark);
    void setScreenResolution(int width, int height);
    void setCaptureInterval(int ms);
    void setExcludedWindow(const QList<unsigned int>& windows);

    // The stored marks: author terminal -> mark number -> mark.
    QMap<int, QMap<int, VokPaasMarkInfo>> markStore() const;
    MeetingCapture* capture() const;

    // Remote frames, called on the media thread.
    void onShareDataRecieved(int termId, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override;

private slots:
    void slot_onOpenConferenceSuccessed();
    void slot_onRequestFinished(Vok::VokRestfulRequest* request);
    void slot_onRestfulError(Vok::VokRestfulRequest* request, QNetworkReply::NetworkError error);
    void slot_onRestfulASslError(Vok::VokRestfulRequest* request, const QList<QSslError>& errors);
    void slot_onConferenceError(const Vok::VokSdk::eError& error);
    void slot_onTerminalListChanged(const QList<Vok::VokSdkTerminalInfo>& terminals);
    void slot_onTerminalJoined(const Vok::VokSdkTerminalInfo& terminal);
    void slot_onTerminalLeft(const Vok::VokSdkTerminalInfo& terminal);
    void slot_onTerminalChanged(int termId, Vok::VokSdk::eTerminalState state,
                                const QVariant& value);
    void slot_onCurrentTerminalChanged(int newId, int oldId);
    void slot_onCurrentMasterChanged(int newId, int oldId);
    void slot_onCurrentProjectorChanged(int newId, int oldId);
    void slot_onProjectingStateChanged(Vok::VokSdk::eProjectingState now,
                                       Vok::VokSdk::eProjectingState before);
    void slot_onSpeakerChanged(int newId, int oldId);
    void slot_onExitConferenceSuccessed();
    void slot_onJoinOnOtherTerminal();
    void slot_onShareApplyRecieved(int termId);
    void slot_onApplyShareReply(bool accepted, const QString& text);
    void slot_onSharingFinished();
    void slot_onCaptrueImageRecieved(QImage image);
    void slot_screenDrawLabel(const Vok::VokSdkMarkInfo& mark);
    void slot_shareStyleChanged(bool paused);
    void slot_onAudioCaptureDevicesChanged(const QStringList& devices);
    void slot_onCurrentAudioCaptureDeviceChanged(const QString& device);
    void slot_onAudioOutputDevicesChanged(const QStringList& devices);
    void slot_onCurrentAudioOutputDeviceChanged(const QString& device);

private:
    void sendMeetingRequest(VokPaasDataHelper::HelperType type, const MeetingInfo& meeting);
    void closeMeeting(int mode);
    void reportRestFailure();
    void reportError(eMeetingError error);
    void reportTerminalChange(const std::optional<ConferenceMirror::TerminalChange>& change);
    // After a successful control of this terminal: store the flag and report it.
    void updateCurrentTerminal(eTerminalState state, bool value);
    // Tells the registered callback of event; nothing while none is registered.
    template <typename... Params, typename... Args>
    void report(void (VokPaasSDKCallBack::*event)(Params...), Args&&... args) const
    {
        if (VokPaasSDKCallBack* callBack = m_callBack.load())
            (callBack->*event)(std::forward<Args>(args)...);
    }

    VokPaasInfo m_paasInfo;
    MeetingInfo m_meetingInfo;
    ConferenceMirror m_mirror;
    MeetingServiceClient* m_service;
    MeetingCapture* m_capture;
    std::atomic<VokPaasSDKCallBack*> m_callBack{nullptr};
    int m_closeMode = 0;
    MeetingMarkStore m_marks;
    QImage m_lastImage;
    bool m_sharePaused = false;
};

} // namespace VokPaas
