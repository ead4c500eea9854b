/*
 * Implements the exported C functions by forwarding to the single MediaCore instance. Most of them
 * check their arguments, then hand update a lambda that edits the shared state record, and return
 * update's result; update runs the lambda before returning, which inRawVideo relies on when it
 * reads back what its lambda set. Device lists, share receiving, raw pictures, status, bitrates,
 * the local P2P address and callback registration go to dedicated MediaCore methods that take the
 * same lock.
 */
#include "Medalo.h"

#include "MediaCore.h"

#include <algorithm>
#include <string>

using State = MedaloHarness::State;
using DeviceKind = MediaCore::DeviceKind;

namespace {

MediaCore& core()
{
    return MediaCore::instance();
}

// Turns a null C string into an empty std::string, so a null address is recorded as empty rather
// than dereferenced.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace

int InitMediaCore(const MediaCoreInitParam* param)
{
    return core().init(param);
}

int UnInitMediaCore(void)
{
    return core().uninit();
}

int MediaCoreMulTalkInit(const MediaMulTalkParam* param)
{
    return core().talkInit(param);
}

int MediaCoreMulTalkSetRemoteAddress(int channel, const char* rtcpAddress, int rtcpPort,
                                     const char* rtpAddress, int rtpPort)
{
    // Checked before update: the index selects one of the MEDIA_CHANNEL_COUNT fixed entries of
    // State::channels.
    if (channel < 0 || channel >= MEDIA_CHANNEL_COUNT)
        return -1;
    return core().update([=](State& s) {
        s.channels[channel] = MedaloHarness::Channel{text(rtcpAddress), rtcpPort, text(rtpAddress),
                                                     rtpPort};
    });
}

int MediaCoreMulTalkStart(void)
{
    // Running follows talkInitialised: a start before MediaCoreMulTalkInit leaves talkRunning
    // false.
    return core().update([](State& s) { s.talkRunning = s.talkInitialised; });
}

int MediaCoreMulTalkStop(void)
{
    // Stopping also forgets every receive stream, so they must be added again after the next
    // start; share receiving is kept.
    return core().update([](State& s) {
        s.talkRunning = false;
        s.recvStreams.clear();
    });
}

int MediaCoreMulTalkAddRecStream(int termId, int mediaType, int, int)
{
    // Only terminal ids from 1 and the two media types are accepted; adding a pair already present
    // leaves the list unchanged, keeping adding order.
    if (termId < 1 || (mediaType != MEDIA_TYPE_AUDIO && mediaType != MEDIA_TYPE_VIDEO))
        return -1;
    return core().update([=](State& s) {
        const auto stream = std::make_pair(termId, mediaType);
        if (std::find(s.recvStreams.begin(), s.recvStreams.end(), stream) == s.recvStreams.end())
            s.recvStreams.push_back(stream);
    });
}

int MediacoreMulTalkRemoveRecStream(int termId, int mediaType)
{
    // Removes every matching pair; an unknown pair is not an error.
    return core().update([=](State& s) {
        auto& streams = s.recvStreams;
        streams.erase(
            std::remove(streams.begin(), streams.end(), std::make_pair(termId, mediaType)),
            streams.end());
    });
}

int MediaCoreMulTalkSetSendAudio(int on)
{
    return core().update([=](State& s) { s.sendAudio = on != 0; });
}

int MediaCoreMulTalkSetSendVideo(int stream, int on)
{
    if (stream < 1 || stream > 3)
        return -1;
    // Stream 1 (low) maps to index 0 and 3 (high) to index 2, matching State::sendVideo.
    return core().update([=](State& s) { s.sendVideo[stream - 1] = on != 0; });
}

int SetReqSendVideo(int level)
{
    return core().update([=](State& s) { s.reqSendVideoLevel = level; });
}

int MediaCoreMulTalkResetRender(int, int, int)
{
    // An empty edit: nothing in the record changes and the result is update's.
    return core().update([](State&) {});
}

int MediaCoreRequestKeyFrame(int peerId)
{
    return core().update([=](State& s) { s.keyFrameRequests.push_back(peerId); });
}

int MediaCoreMulTalkStartDataShareSend(int termId, uintptr_t window, int channels, int flag)
{
    if (termId < 1)
        return -1;
    return core().update([=](State& s) {
        s.shareSendTerm = termId;
        s.shareWindow = window;
        s.shareChannels = channels;
        s.shareFlag = flag;
    });
}

int MediaCoreMulTalkStopDataShareSend(int termId)
{
    // Only stops when termId is the terminal currently sending; channels and flag keep their last
    // values.
    return core().update([=](State& s) {
        if (s.shareSendTerm == termId) {
            s.shareSendTerm = 0;
            s.shareWindow = 0;
        }
    });
}

int MediaCoreMulTalkStartDataShareReceive(int termId, int)
{
    // Goes to MediaCore because receiving the simulated peer's share stream also starts its
    // picture chain.
    return core().startShareReceive(termId);
}

int MediaCoreMulTalkStopDataShareReceive(int termId)
{
    return core().update([=](State& s) {
        auto& receiving = s.shareReceive;
        receiving.erase(std::remove(receiving.begin(), receiving.end(), termId), receiving.end());
    });
}

int MediaCoreInRawVideo(int streamType, int format, int width, int height,
                        const unsigned char* data, int length)
{
    return core().inRawVideo(streamType, format, width, height, data, length);
}

const char** MediaCoreGetAudioCaptureDevices(void)
{
    return core().devices(DeviceKind::Capture);
}
const char** MediaCoreGetAudioOutputDevices(void)
{
    return core().devices(DeviceKind::Output);
}
const char** MediaCoreGetVideoDevices(void)
{
    return core().devices(DeviceKind::Video);
}
const char* MediaCoreGetCurrentAudioCaptureDev(void)
{
    return core().currentDevice(DeviceKind::Capture);
}
const char* MediaCoreGetCurrentVideoDev(void)
{
    return core().currentDevice(DeviceKind::Video);
}
int MediaCoreSetAudioCaptureDev(const char* name)
{
    return core().selectDevice(DeviceKind::Capture, name);
}
int MediaCoreSetAudioOutputDev(const char* name)
{
    return core().selectDevice(DeviceKind::Output, name);
}
int MediaCoreSetVideoDev(const char* name)
{
    return core().selectDevice(DeviceKind::Video, name);
}

// A running change uses the same check and slot as the plain selection: the name must be in that
// kind's current list.
int MediaCoreMulTalkRunningChgAudioRecordDev(const char* name)
{
    return core().selectDevice(DeviceKind::Capture, name);
}

int MediaCoreMulTalkRunningChgAudioPlayoutDev(const char* name)
{
    return core().selectDevice(DeviceKind::Output, name);
}

int MediaCoreRunningChgNormalVCapDev(const char* name)
{
    return core().selectDevice(DeviceKind::Video, name);
}

void SetSpeakerLevel(int level)
{
    // Clamped to 0..100, so 150 is stored as 100 and -5 as 0. Like the other void setters it
    // passes false to update.
    core().update([=](State& s) { s.speakerLevel = std::clamp(level, 0, 100); }, false);
}

int GetSpeakerLevel(void)
{
    // Copies the whole record to read one field.
    return core().state().speakerLevel;
}

void MediaCoreMultalkSetSpeakerMode(int mode)
{
    core().update([=](State& s) { s.speakerMode = mode; }, false);
}

void MediaCoreResetAudioDevice(void) { }

void MediaCoreMulTalkDevicesMonitor(void) { }

int TestMicStart(const char* device, int* level, int* peak, void*)
{
    if (!device)
        return -1;
    // The peak is always reported as 0; the level is written inside the lambda, under the lock,
    // from the value setMicLevel last set.
    if (peak)
        *peak = 0;
    return core().update([=](State& s) {
        s.micTest = true;
        // The device name is copied into the record during the call, so the caller's string need
        // not outlive it.
        s.micTestDevice = device;
        if (level)
            *level = s.micLevel;
    });
}

int TestMicStop(void)
{
    return core().update([](State& s) {
        s.micTest = false;
        s.micTestDevice.clear();
    });
}

int TestSpeakerStart(const char* device, const char*, int)
{
    if (!device)
        return -1;
    return core().update([=](State& s) {
        s.speakerTest = true;
        s.speakerTestDevice = device;
    });
}

int TestSpeakerStop(void)
{
    return core().update([](State& s) {
        s.speakerTest = false;
        s.speakerTestDevice.clear();
    });
}

int MediaCoreStartVideoPre1(const char* device, void*)
{
    if (!device)
        return -1;
    return core().update([](State& s) { s.preview = true; });
}

int MediaCoreStopVideoPre1(void)
{
    return core().update([](State& s) { s.preview = false; });
}

int MediaCoreDoSnapShot(int termId, const char* file)
{
    // Refuses terminal ids below 1 and a null file before anything else; otherwise an empty edit.
    return termId < 1 || !file ? -1 : core().update([](State&) {});
}

int MediaCoreMulTalkStartPlayingFileAsMicrophone(int, const char* file)
{
    // An empty file name is refused as well as a null one, because an empty playingFile means none
    // is playing.
    if (!file || !*file)
        return -1;
    return core().update([=](State& s) { s.playingFile = file; });
}

int MediaCoreMulTalkStopPlayingFileAsMicrophone(int)
{
    return core().update([](State& s) { s.playingFile.clear(); });
}

int MediaCoreMulTalkGetStatus(MediaTalkStatus* status)
{
    return core().getStatus(status);
}

int MediaCoreMulTalkGetVideoRecvBitrateStatus(int streamId, int mediaType)
{
    return core().recvBitrate(streamId, mediaType);
}

int MediaCoreMulTalkGetVideoSendBitrateStatus(void)
{
    return core().sendBitrate();
}

void MediaCoreMulTalkRegisterActiveVoiceCallBack(MediaCoreActiveVoiceCallback callback)
{
    core().setActiveVoiceCallback(callback);
}

int SetP2pAvailable(int on)
{
    return core().update([=](State& s) { s.p2pAvailable = on != 0; });
}

int GetP2pAddress(MediaP2pAddress* address)
{
    return core().localP2pAddress(address);
}

int SetPeerP2pAddress(const MediaP2pAddress* address)
{
    // The count is checked before the copy, so a stored peer address never claims more than
    // MEDIA_P2P_MAX_LOCALS entries.
    if (!address || address->count < 0 || address->count > MEDIA_P2P_MAX_LOCALS)
        return -1;
    return core().update([=](State& s) { s.peerAddress = *address; });
}

int SetP2pStateCallback(MediaCoreP2pStateCallback callback)
{
    // Registration always returns 0, even before InitMediaCore; UnInitMediaCore clears the
    // callback again.
    core().setP2pStateCallback(callback);
    return 0;
}

int SetRelayEnable(int on)
{
    return core().update([=](State& s) { s.relayEnabled = on != 0; });
}

int SetRelayServerAddress(const char* address)
{
    if (!address)
        return -1;
    return core().update([=](State& s) { s.relayServer = address; });
}
