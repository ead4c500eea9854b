/*
 * Declares the media core form of the media operations, one override per operation. It keeps no
 * state of its own: everything it remembers between calls goes into the record it inherits, so
 * callers read results such as the polled P2P block through record().
 */
#pragma once

#include "MediaOperations.h"

// The media operations over the media core.
class MediaCoreOperations : public MediaOperations
{
public:
    int init(const std::string& baseFolder) override;
    // Returns -1 without touching the core when init has not run.
    int uninit() override;
    int streamInit(const StreamSetup& setup) override;
    int talkStart() override;
    int talkStop() override;
    int addRecvStream(int termId, int mediaType) override;
    int removeRecvStream(int termId, int mediaType) override;
    int shareSendStart(int termId, const ShareSendOptions& options) override;
    int shareSendStop(int termId) override;
    int shareRecvStart(int termId) override;
    int shareRecvStop(int termId) override;
    int setSendVideo(int stream, bool on) override;
    int setSendAudio(bool on) override;
    int setRemoteAddress(int channel, const char* rtcpIp, int rtcpPort, const char* rtpIp,
                         int rtpPort) override;

    const char** audioCaptureDevices() override;
    const char** audioOutputDevices() override;
    const char** cameraDevices() override;
    const char* currentCaptureDevice() override;
    const char* currentCamera() override;
    int setCaptureDevice(const char* name) override;
    // Always returns 0.
    int setOutputDevice(const char* name) override;
    int setCamera(const char* name) override;
    int runningChangeCaptureDevice(const char* name) override;
    int runningChangeOutputDevice(const char* name) override;
    void setSpeakerLevel(int level) override;
    int speakerLevel() override;
    int micTestStart(const char* device, int* level, int* peak, void* context) override;
    int micTestStop() override;
    int speakerTestStart(const char* device, const char* file, int loop) override;
    int speakerTestStop() override;
    int previewStart(const char* device, void* window) override;
    int previewStop() override;
    void registerActiveVoice(VokActiveVoiceCallBack callback) override;
    int talkStatus(_StreamInfo* info) override;
    int recvBitrate(int streamId, int mediaType) override;

    int setP2PAvailable(bool on) override;
    // Compares against the stored block and marks it pending only on a change.
    int readP2PAddress() override;
    int setPeerP2PAddress(const P2PAddressBlock& peer) override;
    int setP2PStateCallback(P2PStateCallBack callback) override;
    int requestKeyFrame(int peerId) override;
    int relayEnable(bool on) override;
    int relayServerAddress(const char* address) override;
    // Cumulative levels 1 to 3 switch on streams 1 to 3 in turn; other levels switch all off.
    int sendVideoStreamsEnable(int level) override;
    int requestSendVideo(int level) override;
    int playFileAsMic(const char* file) override;
    int stopPlayFileAsMic() override;
    void rawVideoInput(int streamType, int format, int width, int height, const unsigned char* data,
                       int length) override;
    void speakerMode(int mode) override;
    void resetAudioDevice() override;
};
