/*
 * Declares the abstract table of media operations that the engine calls, with the set-up structs
 * it passes to them. Each implementation answers every call and may keep state between calls in
 * the protected record. The engine reads that state through record(), for example the P2P block
 * and its pending mark after a poll.
 */
#pragma once

#include "MediaRecord.h"
#include "VokEngine.h"

#include <string>

// Values of the multi-talk set-up made after each successful join answer.
struct StreamSetup
{
    // Turned into the core's share-only-video flag.
    bool forScreenProj = false;
    // Its three options feed the core's echo, gain and audio-mode settings.
    _MediaAudioOpt audio{};
    VokRenderCallBack render = nullptr;
};

// Share-send options from the engine configuration.
struct ShareSendOptions
{
    // Picks 3 share channels instead of 1.
    bool threeChannels = false;
    // When set, the core gets 0 for its last share-send argument, otherwise 1.
    bool screenDevSupport = false;
};

using P2PStateCallBack = void (*)(int state);

// Everything the engine asks of the media core, in one table chosen at start: the media
// core itself or the no-op table that lets the engine run without media.
class MediaOperations
{
public:
    // Virtual, so a table deleted through this base runs its own destructor.
    virtual ~MediaOperations() = default;

    // Returns a reference, not a copy, so changes by an implementation are seen by the caller; it
    // lives as long as the table.
    MediaRecord& record() { return m_record; }

    virtual int init(const std::string& baseFolder) = 0;
    virtual int uninit() = 0;
    virtual int streamInit(const StreamSetup& setup) = 0;
    virtual int talkStart() = 0;
    virtual int talkStop() = 0;
    virtual int addRecvStream(int termId, int mediaType) = 0;
    virtual int removeRecvStream(int termId, int mediaType) = 0;
    virtual int shareSendStart(int termId, const ShareSendOptions& options) = 0;
    virtual int shareSendStop(int termId) = 0;
    virtual int shareRecvStart(int termId) = 0;
    virtual int shareRecvStop(int termId) = 0;
    virtual int setSendVideo(int stream, bool on) = 0;
    virtual int setSendAudio(bool on) = 0;
    virtual int setRemoteAddress(int channel, const char* rtcpIp, int rtcpPort, const char* rtpIp,
                                 int rtpPort) = 0;

    virtual const char** audioCaptureDevices() = 0;
    virtual const char** audioOutputDevices() = 0;
    virtual const char** cameraDevices() = 0;
    virtual const char* currentCaptureDevice() = 0;
    virtual const char* currentCamera() = 0;
    virtual int setCaptureDevice(const char* name) = 0;
    virtual int setOutputDevice(const char* name) = 0;
    virtual int setCamera(const char* name) = 0;
    virtual int runningChangeCaptureDevice(const char* name) = 0;
    virtual int runningChangeOutputDevice(const char* name) = 0;
    virtual void setSpeakerLevel(int level) = 0;
    virtual int speakerLevel() = 0;
    virtual int micTestStart(const char* device, int* level, int* peak, void* context) = 0;
    virtual int micTestStop() = 0;
    virtual int speakerTestStart(const char* device, const char* file, int loop) = 0;
    virtual int speakerTestStop() = 0;
    virtual int previewStart(const char* device, void* window) = 0;
    virtual int previewStop() = 0;
    virtual void registerActiveVoice(VokActiveVoiceCallBack callback) = 0;
    virtual int talkStatus(_StreamInfo* info) = 0;
    virtual int recvBitrate(int streamId, int mediaType) = 0;

    virtual int setP2PAvailable(bool on) = 0;
    // Polls the local P2P addresses; a change is stored and marked pending. Returns 1.
    virtual int readP2PAddress() = 0;
    virtual int setPeerP2PAddress(const P2PAddressBlock& peer) = 0;
    virtual int setP2PStateCallback(P2PStateCallBack callback) = 0;
    virtual int requestKeyFrame(int peerId) = 0;
    virtual int relayEnable(bool on) = 0;
    virtual int relayServerAddress(const char* address) = 0;
    virtual int sendVideoStreamsEnable(int level) = 0;
    virtual int requestSendVideo(int level) = 0;
    virtual int playFileAsMic(const char* file) = 0;
    virtual int stopPlayFileAsMic() = 0;
    virtual void rawVideoInput(int streamType, int format, int width, int height,
                               const unsigned char* data, int length) = 0;
    virtual void speakerMode(int mode) = 0;
    virtual void resetAudioDevice() = 0;

protected:
    // MediaCoreOperations keeps its init flag, share window, terminal id and P2P block here
    // between calls.
    MediaRecord m_record;
};
