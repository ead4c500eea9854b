#pragma once

#include "vokpaassdk_export.h"
#include "MeetingInfo.h"
#include "TerminalInfo.h"
#include "VokPaasEnums.h"
#include "VokPaasMarkInfo.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QGraphicsItem;
class QImage;

namespace webrtc {
class I420VideoFrame;
}

namespace VokPaas {

// Meeting events, implemented by the application. Every call arrives on the GUI thread,
// except onShareDataRecieved, which runs on the media thread with planes that are valid
// only during the call. onShareFrameRecieved is never called: remote frames arrive as
// planes only. Every default body is empty.
class VOKPAASSDK_EXPORT VokPaasSDKCallBack
{
public:
    VokPaasSDKCallBack();
    VokPaasSDKCallBack(const VokPaasSDKCallBack& other);
    VokPaasSDKCallBack& operator=(const VokPaasSDKCallBack& other);

    virtual void onMeetingError(eMeetingError error);
    virtual void onOpenConferenceSuccessed();
    virtual void onTerminalListChanged(const QMap<int, TerminalInfo>& terminals);
    virtual void onTerminalJoined(const TerminalInfo& terminal);
    virtual void onTerminallLeft(const TerminalInfo& terminal);
    virtual void onTerminalChanged(int termId, eTerminalState state, const QVariant& value);
    virtual void onExitConferenceSuccessed();
    virtual void onCloseConferenceSuccessed();
    virtual void onJoinOnOtherTerminal();
    virtual void onCurrentTerminalChanged(int newId, int oldId);
    virtual void onCurrentMasterChanged(int newId, int oldId);
    virtual void onCurrentProjectorChanged(int newId, int oldId);
    virtual void onCurrentSpeakerChanged(int newId, int oldId);
    virtual void onProjectingStateChanged(eProjectingState now, eProjectingState before);
    virtual void onShareApplyRecieved(const TerminalInfo& applicant);
    virtual void onApplyShareReply(bool accepted, const QString& text);
    virtual void onSharingFinished();
    virtual void onCaptrueSuccessed(const QImage& image);
    virtual void onShareDataRecieved(int termId, unsigned char* y, unsigned char* u,
                                     unsigned char* v, int width, int height);
    virtual void onShareFrameRecieved(int termId, webrtc::I420VideoFrame* frame);
    virtual void onAllTerminalMute(bool mute);
    virtual void onScreenDrawLabel(const QGraphicsItem& item, int termId);
    virtual void onScreenDrawLabel(const VokPaasMarkInfo& mark);
    virtual void onShareStyleChanged(bool paused);
    virtual void onAudioCaptureDevicesChanged(QStringList devices);
    virtual void onCurrentAudioCaptureDeviceChanged(QString device);
    virtual void onAudioOutputDevicesChanged(QStringList devices);
    virtual void onCurrentAudioOutputDeviceChanged(QString device);

protected:
    // Not deleted through this interface.
    ~VokPaasSDKCallBack();
};

} // namespace VokPaas
