/*
 * Default bodies for the SDK's callback interface. Every event handler ignores its arguments and
 * returns, so a client overrides only the events it handles. Copying a callback object copies
 * nothing.
 */
#include "VokPaasSDKCallBack.h"

namespace VokPaas {

VokPaasSDKCallBack::VokPaasSDKCallBack() = default;
// The copy constructor and assignment carry no data; assignment only returns *this.
VokPaasSDKCallBack::VokPaasSDKCallBack(const VokPaasSDKCallBack&) { }
VokPaasSDKCallBack& VokPaasSDKCallBack::operator=(const VokPaasSDKCallBack&)
{
    return *this;
}
VokPaasSDKCallBack::~VokPaasSDKCallBack() = default;

// Errors are ignored unless a subclass overrides this.
void VokPaasSDKCallBack::onMeetingError(eMeetingError) { }
void VokPaasSDKCallBack::onOpenConferenceSuccessed() { }
void VokPaasSDKCallBack::onTerminalListChanged(const QMap<int, TerminalInfo>&) { }
void VokPaasSDKCallBack::onTerminalJoined(const TerminalInfo&) { }
void VokPaasSDKCallBack::onTerminallLeft(const TerminalInfo&) { }
void VokPaasSDKCallBack::onTerminalChanged(int, eTerminalState, const QVariant&) { }
void VokPaasSDKCallBack::onExitConferenceSuccessed() { }
void VokPaasSDKCallBack::onCloseConferenceSuccessed() { }
void VokPaasSDKCallBack::onJoinOnOtherTerminal() { }
void VokPaasSDKCallBack::onCurrentTerminalChanged(int, int) { }
void VokPaasSDKCallBack::onCurrentMasterChanged(int, int) { }
void VokPaasSDKCallBack::onCurrentProjectorChanged(int, int) { }
void VokPaasSDKCallBack::onCurrentSpeakerChanged(int, int) { }
void VokPaasSDKCallBack::onProjectingStateChanged(eProjectingState, eProjectingState) { }
void VokPaasSDKCallBack::onShareApplyRecieved(const TerminalInfo&) { }
void VokPaasSDKCallBack::onApplyShareReply(bool, const QString&) { }
void VokPaasSDKCallBack::onSharingFinished() { }
void VokPaasSDKCallBack::onCaptrueSuccessed(const QImage&) { }
// The three plane pointers and both ints are ignored; no buffer is stored or freed here.
void VokPaasSDKCallBack::onShareDataRecieved(int, unsigned char*, unsigned char*, unsigned char*,
                                             int, int)
{
}
// The frame pointer is neither kept nor deleted.
void VokPaasSDKCallBack::onShareFrameRecieved(int, webrtc::I420VideoFrame*) { }
void VokPaasSDKCallBack::onAllTerminalMute(bool) { }
// There are two overloads, one taking a graphics item and an int, one taking mark info; overriding
// one leaves the other empty.
void VokPaasSDKCallBack::onScreenDrawLabel(const QGraphicsItem&, int) { }
void VokPaasSDKCallBack::onScreenDrawLabel(const VokPaasMarkInfo&) { }
void VokPaasSDKCallBack::onShareStyleChanged(bool) { }
void VokPaasSDKCallBack::onAudioCaptureDevicesChanged(QStringList) { }
void VokPaasSDKCallBack::onCurrentAudioCaptureDeviceChanged(QString) { }
void VokPaasSDKCallBack::onAudioOutputDevicesChanged(QStringList) { }
void VokPaasSDKCallBack::onCurrentAudioOutputDeviceChanged(QString) { }

} // namespace VokPaas
