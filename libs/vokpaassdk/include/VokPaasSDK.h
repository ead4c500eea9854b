/*
 * Declares the process-wide facade through which an application drives meetings. It takes a
 * callback and the user's identity, then starts, joins, leaves or ends a meeting. While in one, it
 * controls sharing, screen marks, audio devices and terminals. The constructor and destructor are
 * private and copying is deleted, so callers can reach the single object only through instance().
 * A static atomic pointer and a mutex are declared alongside it for that object.
 */
#pragma once

#include "vokpaassdk_export.h"
#include "MeetingInfo.h"
#include "VokPaasInfo.h"
#include "VokPaasMarkInfo.h"
#include "VokPaasSDKCallBack.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <atomic>
#include <mutex>

namespace VokPaas {

// The meeting service SDK: one process-wide object. instance() is safe from any thread;
// every other operation belongs to the GUI thread, where the meeting and its events live.
class VOKPAASSDK_EXPORT VokPaasSDK
{
public:
    static VokPaasSDK* instance();

    // The callback's destructor is protected, so it cannot be deleted through this pointer; the
    // application keeps ownership of it.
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
    void setExcludedWindow(QList<unsigned int> windows);

    // In a meeting the device is changed in the running conference.
    bool setCurrentAudioCaptrueDevice(const QString& device);
    bool setCurrentAudioCaptrueDeviceConference_In(const QString& device);
    bool setCurrentAudioOuputDevice(const QString& device);
    bool setCurrentAudioOuputDeviceConference_In(const QString& device);
    QStringList audioCaptrueDevices() const;
    QStringList audioOutputDevices() const;
    QString currentAudioCaptrueDevice() const;
    void setSpeakerLevel(int level);
    int speakerLevel() const;
    bool setTerminalMute(int termId, bool mute);
    void setTerminalName(const QString& name);
    void transferMaster(int termId);
    int downLoadBitrate(int streamId, int mediaType) const;
    bool startTestMic(const QString& device, int* level, int* peak, void* user);
    bool stopTestMic(const QString& device);
    bool startTestSpeaker(const QString& device, const QString& file, int loop);
    bool stopTestSpeaker(const QString& device);

    // With copying deleted, no second object can be made from the one instance() returns.
    VokPaasSDK(const VokPaasSDK&) = delete;
    VokPaasSDK& operator=(const VokPaasSDK&) = delete;

    static std::atomic<VokPaasSDK*> pInstance;
    static std::mutex mutex;

private:
    // Callers can neither construct nor delete the object.
    VokPaasSDK();
    ~VokPaasSDK();
};

} // namespace VokPaas
