/*
 * Lets the engine run without any media: every call succeeds with 0 or does nothing, and only the
 * device queries and the speaker level return data. The device names are the two fixed names from
 * the matching source file. No setter keeps its value, so a chosen device, level or window is
 * never read back.
 */
#pragma once

#include "MediaOperations.h"

// The table used when the configuration sets fake_engine: no media at all, two fake
// devices, speaker level 100.
class NoMediaOperations : public MediaOperations
{
public:
    int init(const std::string&) override { return 0; }
    int uninit() override { return 0; }
    int streamInit(const StreamSetup&) override { return 0; }
    int talkStart() override { return 0; }
    int talkStop() override { return 0; }
    int addRecvStream(int, int) override { return 0; }
    int removeRecvStream(int, int) override { return 0; }
    int shareSendStart(int, const ShareSendOptions&) override { return 0; }
    int shareSendStop(int) override { return 0; }
    int shareRecvStart(int) override { return 0; }
    int shareRecvStop(int) override { return 0; }
    int setSendVideo(int, bool) override { return 0; }
    int setSendAudio(bool) override { return 0; }
    int setRemoteAddress(int, const char*, int, const char*, int) override { return 0; }

    const char** audioCaptureDevices() override;
    const char** audioOutputDevices() override;
    const char** cameraDevices() override;
    const char* currentCaptureDevice() override;
    const char* currentCamera() override;
    int setCaptureDevice(const char*) override { return 0; }
    int setOutputDevice(const char*) override { return 0; }
    int setCamera(const char*) override { return 0; }
    int runningChangeCaptureDevice(const char*) override { return 0; }
    int runningChangeOutputDevice(const char*) override { return 0; }
    void setSpeakerLevel(int) override { }
    // Always 100, whatever setSpeakerLevel was given.
    int speakerLevel() override { return 100; }
    // level and peak are left untouched, so the caller's values stay as they were.
    int micTestStart(const char*, int*, int*, void*) override { return 0; }
    int micTestStop() override { return 0; }
    int speakerTestStart(const char*, const char*, int) override { return 0; }
    int speakerTestStop() override { return 0; }
    int previewStart(const char*, void*) override { return 0; }
    int previewStop() override { return 0; }
    // The callback is not stored, so it is never called.
    void registerActiveVoice(VokActiveVoiceCallBack) override { }
    // Returns without touching the struct; VokEngine_GetStreamInfo clears it first, so the
    // application sees all zeros.
    int talkStatus(_StreamInfo*) override { return 0; }
    int recvBitrate(int, int) override { return 0; }

    int setP2PAvailable(bool) override { return 0; }
    // Reports success without reading any address.
    int readP2PAddress() override { return 0; }
    // The peer's block is accepted and not kept.
    int setPeerP2PAddress(const P2PAddressBlock&) override { return 0; }
    int setP2PStateCallback(P2PStateCallBack) override { return 0; }
    int requestKeyFrame(int) override { return 0; }
    int relayEnable(bool) override { return 0; }
    int relayServerAddress(const char*) override { return 0; }
    int sendVideoStreamsEnable(int) override { return 0; }
    int requestSendVideo(int) override { return 0; }
    int playFileAsMic(const char*) override { return 0; }
    int stopPlayFileAsMic() override { return 0; }
    // Frames are dropped without the buffer being read.
    void rawVideoInput(int, int, int, int, const unsigned char*, int) override { }
    void speakerMode(int) override { }
    void resetAudioDevice() override { }
};
