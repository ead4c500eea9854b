/*
 * The public face of the meeting SDK. Each call is forwarded either to the meeting object owned by
 * VokPaasSDKPrivate or to the Vok::VokSdk singleton. Meeting, sharing, marking and
 * REST-configuration calls go to the meeting object. Audio devices, levels, terminal mute, names,
 * master transfer and the device tests go to VokSdk. The facade holds no meeting state of its own
 * and is built once by instance().
 */
#include "VokPaasSDK.h"

#include "Log4Qt/Logger.h"
#include "VokLogManage.h"
#include "VokPaasSDKPrivate.h"
#include "VokSdk.h"

namespace VokPaas {

// Written only by instance() under the mutex; shown code never resets it, so the first facade
// lives on.
std::atomic<VokPaasSDK*> VokPaasSDK::pInstance{nullptr};
std::mutex VokPaasSDK::mutex;

namespace {

// The first call creates VokPaasSDKPrivate, which also applies the default REST config path before
// returning the meeting object.
MeetingObject* meeting()
{
    return VokPaasSDKPrivate::instance()->meeting();
}

Vok::VokSdk* sdk()
{
    return Vok::VokSdk::instance();
}

} // namespace

// Double-checked locking: the acquire load pairs with the release store, so a thread that sees the
// pointer also sees a fully constructed facade. The relaxed reload is ordered by the mutex. When
// two threads race, the second one finds the object set and does not build another.
VokPaasSDK* VokPaasSDK::instance()
{
    VokPaasSDK* object = pInstance.load(std::memory_order_acquire);
    if (!object) {
        std::lock_guard<std::mutex> locker(mutex);
        object = pInstance.load(std::memory_order_relaxed);
        if (!object) {
            object = new VokPaasSDK;
            pInstance.store(object, std::memory_order_release);
        }
    }
    return object;
}

VokPaasSDK::VokPaasSDK()
{
    // Registering these names lets the enums travel through queued signal connections and
    // QVariant.
    qRegisterMetaType<VokPaas::eTerminalState>("VokPaas::eTerminalState");
    qRegisterMetaType<VokPaas::eMicState>("VokPaas::eMicState");
    Vok::VokLogManage::instance()->moduleLogger(1)->debug(QStringLiteral("VokPaasSDK init"));
}

VokPaasSDK::~VokPaasSDK() = default;

void VokPaasSDK::setCallBack(VokPaasSDKCallBack* callBack)
{
    meeting()->setCallBack(callBack);
}
void VokPaasSDK::setPaasInfo(const VokPaasInfo& info)
{
    meeting()->setPaasInfo(info);
}
const VokPaasInfo& VokPaasSDK::paasInfo() const
{
    return meeting()->paasInfo();
}
const MeetingInfo& VokPaasSDK::meetingInfo() const
{
    return meeting()->meetingInfo();
}
void VokPaasSDK::setRestfulConfig(const QString& path)
{
    meeting()->setRestfulConfig(path);
}

void VokPaasSDK::startMeeting(const MeetingInfo& info)
{
    meeting()->startMeeting(info);
}
void VokPaasSDK::joinMeeting(const MeetingInfo& info)
{
    meeting()->joinMeeting(info);
}
void VokPaasSDK::exitMeeting()
{
    meeting()->exitMeeting();
}
void VokPaasSDK::endMeeting()
{
    meeting()->endMeeting();
}

void VokPaasSDK::applySharing(WId window)
{
    meeting()->applySharing(window);
}
void VokPaasSDK::replySharingApply(bool agree, const QString& text)
{
    meeting()->replySharingApply(agree, text);
}
bool VokPaasSDK::pauseShare()
{
    return meeting()->pauseShare();
}
bool VokPaasSDK::restoreShare()
{
    return meeting()->restoreShare();
}
bool VokPaasSDK::stopSharing()
{
    return meeting()->stopSharing();
}
bool VokPaasSDK::setAllTerminalMute(bool mute)
{
    return meeting()->setAllTerminalMute(mute);
}
bool VokPaasSDK::setCameraOn(bool on)
{
    return meeting()->setCameraOn(on);
}
bool VokPaasSDK::setHandup(bool up)
{
    return meeting()->setHandup(up);
}
bool VokPaasSDK::addScreenLabel(int termId, VokPaasMarkInfo mark)
{
    return meeting()->addScreenLabel(termId, mark);
}
void VokPaasSDK::setScreenResolution(int width, int height)
{
    meeting()->setScreenResolution(width, height);
}
void VokPaasSDK::setCaptureInterval(int ms)
{
    meeting()->setCaptureInterval(ms);
}
void VokPaasSDK::setExcludedWindow(QList<unsigned int> windows)
{
    meeting()->setExcludedWindow(windows);
}

// The device switch depends on the meeting state. In eMeetingState_InMeeting it goes through the
// in-conference call; in any other state it uses the plain call.
bool VokPaasSDK::setCurrentAudioCaptrueDevice(const QString& device)
{
    if (meeting()->meetingInfo().currentMeetingState() == eMeetingState_InMeeting)
        return sdk()->setCurrentAudioCaptrueDeviceConference_In(device);
    return sdk()->setCurrentAudioCaptrueDevice(device);
}

// Always takes the in-conference path, whatever the meeting state.
bool VokPaasSDK::setCurrentAudioCaptrueDeviceConference_In(const QString& device)
{
    return sdk()->setCurrentAudioCaptrueDeviceConference_In(device);
}

bool VokPaasSDK::setCurrentAudioOuputDevice(const QString& device)
{
    return sdk()->setCurrentAudioOuputDevice(device);
}

bool VokPaasSDK::setCurrentAudioOuputDeviceConference_In(const QString& device)
{
    return sdk()->setCurrentAudioOuputDeviceConference_In(device);
}

QStringList VokPaasSDK::audioCaptrueDevices() const
{
    return sdk()->audioCaptrueDevices();
}
QStringList VokPaasSDK::audioOutputDevices() const
{
    return sdk()->audioOutputDevices();
}
QString VokPaasSDK::currentAudioCaptrueDevice() const
{
    return sdk()->currentAudioCaptrueDevice();
}
void VokPaasSDK::setSpeakerLevel(int level)
{
    sdk()->setSpeakerLevel(level);
}
int VokPaasSDK::speakerLevel() const
{
    return sdk()->speakerLevel();
}
bool VokPaasSDK::setTerminalMute(int termId, bool mute)
{
    return sdk()->setTerminalMute(termId, mute);
}
void VokPaasSDK::setTerminalName(const QString& name)
{
    sdk()->setTerminalName(name);
}
void VokPaasSDK::transferMaster(int termId)
{
    sdk()->transferMaster(termId);
}
int VokPaasSDK::downLoadBitrate(int streamId, int mediaType) const
{
    return sdk()->downLoadBitrate(streamId, mediaType);
}

// The level, peak and user pointers are handed to VokSdk unchanged.
bool VokPaasSDK::startTestMic(const QString& device, int* level, int* peak, void* user)
{
    return sdk()->startTestMic(device, level, peak, user);
}

bool VokPaasSDK::stopTestMic(const QString& device)
{
    return sdk()->stopTestMic(device);
}

bool VokPaasSDK::startTestSpeaker(const QString& device, const QString& file, int loop)
{
    return sdk()->startTestSpeaker(device, file, loop);
}

bool VokPaasSDK::stopTestSpeaker(const QString& device)
{
    return sdk()->stopTestSpeaker(device);
}

} // namespace VokPaas
