/*
 * Carries out the media operations by forwarding each one to a single media core call. Along the
 * way it turns bools into 1 or 0, clamps counts into the core's arrays and converts between the
 * engine's structs and the core's. The state it needs lives in the inherited record: the init
 * flag, the share window, the terminal id, the stored P2P block and its pending mark. init must
 * come before uninit, which refuses otherwise. shareSendStart takes the window that is in the
 * record at the time.
 */
#include "MediaCoreOperations.h"

#include "EngineLog.h"
#include "Medalo.h"
#include "tsk_time.h"

#include <cstring>

// registerActiveVoice casts the engine callback to the core's type, so each record the core passes
// must have the engine struct's size.
static_assert(sizeof(MediaVoiceActive) == sizeof(VokVoiceActiveInfo),
              "active-voice records are passed through unchanged");

int MediaCoreOperations::init(const std::string& baseFolder)
{
    VOK_INFO("Call %s Start, time=%ld..", "InitMediaCore", static_cast<long>(tsk_time_now_ms()));
    // Clears the whole record, including the P2P block and share window, before the core starts.
    m_record.reset();
    MediaCoreInitParam param{0, baseFolder.c_str()};
    const int result = InitMediaCore(&param);
    m_record.initialised = true;
    VOK_INFO("Call %s End,time=%ld..", "InitMediaCore", static_cast<long>(tsk_time_now_ms()));
    // Any nonzero core result becomes -1.
    return result == 0 ? 0 : -1;
}

int MediaCoreOperations::uninit()
{
    // Guards against calling UnInitMediaCore without a matching init, or twice in a row.
    if (!m_record.initialised) {
        VOK_INFO("media stream has not been initialized.");
        return -1;
    }
    UnInitMediaCore();
    m_record.initialised = false;
    return 0;
}

int MediaCoreOperations::streamInit(const StreamSetup& setup)
{
    // Marks the stored P2P block pending again, as readP2PAddress does on a change, and turns the
    // camera-off flag back off for the new talk.
    m_record.p2pPending = true;
    m_record.cameraOff = false;
    MediaMulTalkParam param{};
    param.audioEnable = 1;
    param.loopback = 0;
    param.shareOnlyVideo = setup.forScreenProj ? 1 : 0;
    param.userId = m_record.userId;
    param.aecEnable = setup.audio.opt1;
    param.agcEnable = setup.audio.opt2;
    param.audioMode = setup.audio.opt3;
    // Fixed video set-up: 640x360 at 20 fps, 100 to 800 kbps, with a 1000 ms RTP timeout; audio is
    // always on and loopback off.
    param.videoWidth = 640;
    param.videoHeight = 360;
    param.videoMaxKbps = 800;
    param.videoMinKbps = 100;
    param.rtpTimeoutMs = 1000;
    param.videoFps = 20;
    param.render = setup.render;
    return MediaCoreMulTalkInit(&param);
}

int MediaCoreOperations::talkStart()
{
    return MediaCoreMulTalkStart();
}

int MediaCoreOperations::talkStop()
{
    VOK_INFO("Call %s Start, time=%ld..", "MediaCoreMulTalkStop",
             static_cast<long>(tsk_time_now_ms()));
    const int result = MediaCoreMulTalkStop();
    VOK_INFO("Call %s End,time=%ld..", "MediaCoreMulTalkStop",
             static_cast<long>(tsk_time_now_ms()));
    return result;
}

int MediaCoreOperations::addRecvStream(int termId, int mediaType)
{
    VOK_INFO("%s: stream_id=%d,media_type=%d", __func__, termId, mediaType);
    return MediaCoreMulTalkAddRecStream(termId, mediaType, 0, 0);
}

int MediaCoreOperations::removeRecvStream(int termId, int mediaType)
{
    VOK_INFO("%s: stream_id=%d,media_type=%d", __func__, termId, mediaType);
    return MediacoreMulTalkRemoveRecStream(termId, mediaType);
}

int MediaCoreOperations::shareSendStart(int termId, const ShareSendOptions& options)
{
    // The window comes from the record. threeChannels picks 3 channels, else 1, and the last
    // argument is 0 when screen devices are supported, 1 otherwise.
    return MediaCoreMulTalkStartDataShareSend(termId, m_record.shareWindow,
                                              options.threeChannels ? 3 : 1,
                                              options.screenDevSupport ? 0 : 1);
}

int MediaCoreOperations::shareSendStop(int termId)
{
    // Cleared before the stop, so the next shareSendStart uses window 0 unless it is set again.
    m_record.shareWindow = 0;
    return MediaCoreMulTalkStopDataShareSend(termId);
}

int MediaCoreOperations::shareRecvStart(int termId)
{
    return MediaCoreMulTalkStartDataShareReceive(termId, 0);
}

int MediaCoreOperations::shareRecvStop(int termId)
{
    return MediaCoreMulTalkStopDataShareReceive(termId);
}

int MediaCoreOperations::setSendVideo(int stream, bool on)
{
    return MediaCoreMulTalkSetSendVideo(stream, on ? 1 : 0);
}

int MediaCoreOperations::setSendAudio(bool on)
{
    return MediaCoreMulTalkSetSendAudio(on ? 1 : 0);
}

int MediaCoreOperations::setRemoteAddress(int channel, const char* rtcpIp, int rtcpPort,
                                          const char* rtpIp, int rtpPort)
{
    return MediaCoreMulTalkSetRemoteAddress(channel, rtcpIp, rtcpPort, rtpIp, rtpPort);
}

const char** MediaCoreOperations::audioCaptureDevices()
{
    return MediaCoreGetAudioCaptureDevices();
}
const char** MediaCoreOperations::audioOutputDevices()
{
    return MediaCoreGetAudioOutputDevices();
}
const char** MediaCoreOperations::cameraDevices()
{
    return MediaCoreGetVideoDevices();
}
const char* MediaCoreOperations::currentCaptureDevice()
{
    return MediaCoreGetCurrentAudioCaptureDev();
}
const char* MediaCoreOperations::currentCamera()
{
    return MediaCoreGetCurrentVideoDev();
}
int MediaCoreOperations::setCaptureDevice(const char* name)
{
    return MediaCoreSetAudioCaptureDev(name);
}

int MediaCoreOperations::setOutputDevice(const char* name)
{
    MediaCoreSetAudioOutputDev(name);
    // The core call gives no result, so this always reports 0.
    return 0;
}

int MediaCoreOperations::setCamera(const char* name)
{
    VOK_INFO("Set Camera name=%s.", name != nullptr ? name : "");
    return MediaCoreSetVideoDev(name);
}

int MediaCoreOperations::runningChangeCaptureDevice(const char* name)
{
    return MediaCoreMulTalkRunningChgAudioRecordDev(name);
}

int MediaCoreOperations::runningChangeOutputDevice(const char* name)
{
    return MediaCoreMulTalkRunningChgAudioPlayoutDev(name);
}

void MediaCoreOperations::setSpeakerLevel(int level)
{
    SetSpeakerLevel(level);
}
int MediaCoreOperations::speakerLevel()
{
    return GetSpeakerLevel();
}

int MediaCoreOperations::micTestStart(const char* device, int* level, int* peak, void* context)
{
    VOK_INFO("Start Mic Test!.");
    return TestMicStart(device, level, peak, context);
}

int MediaCoreOperations::micTestStop()
{
    VOK_INFO("Stop Mic Test!.");
    return TestMicStop();
}

int MediaCoreOperations::speakerTestStart(const char* device, const char* file, int loop)
{
    VOK_INFO("Start Speaker Test!.");
    return TestSpeakerStart(device, file, loop);
}

int MediaCoreOperations::speakerTestStop()
{
    VOK_INFO("Stop Speaker Test!.");
    return TestSpeakerStop();
}

int MediaCoreOperations::previewStart(const char* device, void* window)
{
    return MediaCoreStartVideoPre1(device, window);
}

int MediaCoreOperations::previewStop()
{
    return MediaCoreStopVideoPre1();
}

void MediaCoreOperations::registerActiveVoice(VokActiveVoiceCallBack callback)
{
    // Only the function pointer's type changes; the static_assert above keeps the record sizes
    // equal.
    MediaCoreMulTalkRegisterActiveVoiceCallBack(
        reinterpret_cast<MediaCoreActiveVoiceCallback>(callback));
}

int MediaCoreOperations::talkStatus(_StreamInfo* info)
{
    MediaTalkStatus status{};
    const int result = MediaCoreMulTalkGetStatus(&status);
    // status starts zeroed, so even when the core call fails, info holds just the codec names and
    // no streams.
    std::memset(info, 0, sizeof *info);
    std::strcpy(info->audioCodec, "opus");
    std::strcpy(info->videoCodec, "h264");
    // Clamped to the core's array: a negative count reads nothing and a larger one reads only
    // MEDIA_STATUS_MAX_STREAMS streams.
    const int count = status.recvCount < 0                          ? 0
                      : status.recvCount > MEDIA_STATUS_MAX_STREAMS ? MEDIA_STATUS_MAX_STREAMS
                                                                    : status.recvCount;
    for (int i = 0; i < count; ++i) {
        const MediaStreamStatus& stream = status.recv[i];
        // Any media type other than audio goes to the video list.
        const bool audio = stream.mediaType == MEDIA_TYPE_AUDIO;
        int32_t& used = audio ? info->audioCount : info->videoCount;
        _VokStreamEntry* entries = audio ? info->audio : info->video;
        // Each kind keeps at most as many entries as info->audio holds; further streams of that
        // kind are skipped.
        if (used >= static_cast<int32_t>(sizeof info->audio / sizeof info->audio[0]))
            continue;
        entries[used++] = _VokStreamEntry{stream.termId, stream.mediaType, stream.kbps};
    }
    // The core's result is returned as it was, and info is filled either way.
    return result;
}

int MediaCoreOperations::recvBitrate(int streamId, int mediaType)
{
    return MediaCoreMulTalkGetVideoRecvBitrateStatus(streamId, mediaType);
}

int MediaCoreOperations::setP2PAvailable(bool on)
{
    return SetP2pAvailable(on ? 1 : 0);
}

int MediaCoreOperations::readP2PAddress()
{
    MediaP2pAddress address{};
    // When the core call fails, the stored block is left as it was; the result is still 1.
    if (GetP2pAddress(&address) != 0)
        return 1;
    P2PAddressBlock block;
    block.natType = address.natType;
    block.mapped = EngineNetAddr{address.mapped.ip, address.mapped.port};
    // Clamped so a count outside 0 to kMaxLocals never reads past the locals array.
    block.count = address.count < 0                             ? 0
                  : address.count > P2PAddressBlock::kMaxLocals ? P2PAddressBlock::kMaxLocals
                                                                : address.count;
    for (int i = 0; i < block.count; ++i)
        block.locals[i] = EngineNetAddr{address.locals[i].ip, address.locals[i].port};
    // Only a change marks the block pending, so repeated polls with the same addresses leave the
    // mark as it is.
    if (block != m_record.p2p) {
        m_record.p2p = block;
        m_record.p2pPending = true;
    }
    return 1;
}

int MediaCoreOperations::setPeerP2PAddress(const P2PAddressBlock& peer)
{
    MediaP2pAddress address{};
    address.natType = peer.natType;
    address.mapped = MediaNetAddr{peer.mapped.ip, peer.mapped.port};
    address.count = peer.count;
    // At most MEDIA_P2P_MAX_LOCALS local addresses are copied into the core's struct.
    for (int i = 0; i < peer.count && i < MEDIA_P2P_MAX_LOCALS; ++i)
        address.locals[i] = MediaNetAddr{peer.locals[i].ip, peer.locals[i].port};
    return SetPeerP2pAddress(&address);
}

int MediaCoreOperations::setP2PStateCallback(P2PStateCallBack callback)
{
    return SetP2pStateCallback(callback);
}

int MediaCoreOperations::requestKeyFrame(int peerId)
{
    return MediaCoreRequestKeyFrame(peerId);
}
int MediaCoreOperations::relayEnable(bool on)
{
    return SetRelayEnable(on ? 1 : 0);
}
int MediaCoreOperations::relayServerAddress(const char* address)
{
    return SetRelayServerAddress(address);
}

int MediaCoreOperations::sendVideoStreamsEnable(int level)
{
    // Levels are cumulative: 1 sends stream 1, 2 adds stream 2 and 3 adds stream 3. Any other
    // level, such as 0 or 4, turns all three off.
    const bool low = level >= 1 && level <= 3;
    const bool middle = level == 2 || level == 3;
    const bool high = level == 3;
    MediaCoreMulTalkSetSendVideo(1, low ? 1 : 0);
    MediaCoreMulTalkSetSendVideo(2, middle ? 1 : 0);
    MediaCoreMulTalkSetSendVideo(3, high ? 1 : 0);
    VOK_INFO("Sending VideoStream Status: low=%d,middle=%d,high=%d", low, middle, high);
    // The three core results are ignored.
    return 0;
}

int MediaCoreOperations::requestSendVideo(int level)
{
    return SetReqSendVideo(level);
}

int MediaCoreOperations::playFileAsMic(const char* file)
{
    // Uses the terminal id from the record.
    return MediaCoreMulTalkStartPlayingFileAsMicrophone(m_record.termId, file);
}

int MediaCoreOperations::stopPlayFileAsMic()
{
    return MediaCoreMulTalkStopPlayingFileAsMicrophone(m_record.termId);
}

void MediaCoreOperations::rawVideoInput(int streamType, int format, int width, int height,
                                        const unsigned char* data, int length)
{
    MediaCoreInRawVideo(streamType, format, width, height, data, length);
}

void MediaCoreOperations::speakerMode(int mode)
{
    MediaCoreMultalkSetSpeakerMode(mode);
}
void MediaCoreOperations::resetAudioDevice()
{
    MediaCoreResetAudioDevice();
}
